// The two key files of the food database, as bytes: FOOD.WRD holds one
// 18-byte entry per keyword, FOOD.IDX the 7-byte record numbers of every
// keyword's chain, chain after chain in key order, the last entry of a
// chain flagged. No headers, no counts. Nothing here touches a file or the
// screen, so the key-building tool, the main program and the tests share it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "food/food_record.h"
#include "food/keywords.h"

inline constexpr size_t kKeyEntrySize = 18;
inline constexpr size_t kKeyWordOffset = 8;  // length byte, then 5 characters
inline constexpr size_t kIndexEntrySize = 7;
inline constexpr size_t kIndexRecordOffset = 0;
inline constexpr size_t kIndexEndFlagOffset = 2;

inline constexpr std::string_view kKeyFileName = "food.wrd";
inline constexpr std::string_view kIndexFileName = "food.idx";

// Record numbers are 16-bit, so a food file holds at most this many.
inline constexpr uint32_t kMaxKeyedRecords = 65536;

// A keyword as the key file stores it: up to five characters.
struct KeywordString {
  uint8_t length = 0;
  std::array<char, kKeywordLength> chars{};

  // Longer texts are cut to five characters.
  static KeywordString From(std::string_view text);
  std::string_view View() const { return {chars.data(), length}; }
  friend bool operator==(const KeywordString& a, const KeywordString& b) { return a.View() == b.View(); }
};

struct IndexEntry {
  uint16_t recordNumber = 0;
  bool lastOfChain = false;
};

// A length byte above 5 reads as 5. Reserved bytes are ignored when read
// and written as 0.
KeywordString DecodeKeyEntry(std::span<const uint8_t, kKeyEntrySize> bytes);
void EncodeKeyEntry(const KeywordString& keyword, std::span<uint8_t, kKeyEntrySize> bytes);
// Only an end flag of 1 ends a chain.
IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize> bytes);
void EncodeIndexEntry(const IndexEntry& entry, std::span<uint8_t, kIndexEntrySize> bytes);

// Follows the index entries of a pair one by one and tells which key each
// belongs to, refusing what no sound pair holds: an entry after the last
// chain, or a record number outside the food file.
class ChainTracker {
 public:
  ChainTracker(size_t keyCount, uint32_t recordCount) : keyCount_(keyCount), recordCount_(recordCount) {}
  // The index of the entry's key, or nothing when the entry is damaged.
  // Inline: a load calls it for every entry of the index file.
  [[nodiscard]] std::optional<size_t> Take(const IndexEntry& entry) {
    if (currentKey_ >= keyCount_ || entry.recordNumber >= recordCount_) return std::nullopt;
    const size_t keyIndex = currentKey_;
    currentKey_ += entry.lastOfChain ? 1 : 0;
    currentHasEntries_ = !entry.lastOfChain;
    return keyIndex;
  }
  // True when every key got at least one entry. The last chain may lack
  // its end flag (its flagged entry was cut off).
  bool AllKeysFilled() const {
    return currentKey_ == keyCount_ || (currentKey_ + 1 == keyCount_ && currentHasEntries_);
  }

 private:
  size_t keyCount_;
  uint32_t recordCount_;
  size_t currentKey_ = 0;
  bool currentHasEntries_ = false;
};

// A whole pair held plainly, for building and checking.
struct KeyChain {
  KeywordString keyword;
  std::vector<uint16_t> records;  // in the order they were added
};
using KeyTable = std::vector<KeyChain>;

// The keys of a record set, record number = position in `records`. Keys
// come in the order their keywords first occur; each record adds its
// number to a key once per occurrence among its keywords; Deleted records
// add nothing. False when there are more records than 16-bit numbers.
bool BuildKeyTable(std::span<const FoodRecord> records, KeyTable& table);

// The file images of a table. Chains are never empty in a built table; an
// empty chain is written as no entries.
std::vector<uint8_t> EncodeKeyFile(const KeyTable& table);
std::vector<uint8_t> EncodeIndexFile(const KeyTable& table);

// Reads a pair of images. Partial last entries are ignored. An empty key
// image gives an empty table, whatever the index holds. False (the table
// then holds what was read so far) when the pair is damaged: an entry after
// the last chain, a key without entries, a record number not below
// `recordCount`.
bool DecodeKeyFiles(std::span<const uint8_t> keyBytes, std::span<const uint8_t> indexBytes, uint32_t recordCount,
                    KeyTable& table);

// How many postings a table holds.
size_t CountPostings(const KeyTable& table);
