/*
 * Converts the keyword table of the food names to and from the bytes of two files, one holding the
 * keywords and the other the record numbers filed under them. BuildKeyTable makes the table from
 * the records, the two file encoders write it out, and DecodeKeyFiles rebuilds it. Nothing in
 * either file links a keyword to its chain except order: the first chain belongs to the first
 * keyword, and so on. Both files must therefore come from the same table.
 */
#include "food/key_files.h"

#include <algorithm>
#include <string>
#include <unordered_map>

static_assert(kKeyWordOffset + 1 + kKeywordLength <= kKeyEntrySize);
static_assert(kIndexEndFlagOffset + 1 <= kIndexEntrySize);

KeywordString KeywordString::From(std::string_view text) {
  KeywordString keyword;
  keyword.length = static_cast<uint8_t>(std::min(text.size(), kKeywordLength));
  std::copy_n(text.begin(), keyword.length, keyword.chars.begin());
  return keyword;
}

KeywordString DecodeKeyEntry(std::span<const uint8_t, kKeyEntrySize> bytes) {
  KeywordString keyword;
  // The stored length is capped because the fill below starts at that offset and would otherwise
  // run past the array.
  keyword.length = static_cast<uint8_t>(std::min<size_t>(bytes[kKeyWordOffset], kKeywordLength));
  for (size_t i = 0; i < kKeywordLength; ++i) keyword.chars[i] = static_cast<char>(bytes[kKeyWordOffset + 1 + i]);
  // Bytes after the length carry no meaning; keep them out of comparisons.
  std::fill(keyword.chars.begin() + keyword.length, keyword.chars.end(), '\0');
  return keyword;
}

void EncodeKeyEntry(const KeywordString& keyword, std::span<uint8_t, kKeyEntrySize> bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  const size_t length = std::min<size_t>(keyword.length, kKeywordLength);
  bytes[kKeyWordOffset] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) bytes[kKeyWordOffset + 1 + i] = static_cast<uint8_t>(keyword.chars[i]);
}

IndexEntry DecodeIndexEntry(std::span<const uint8_t, kIndexEntrySize> bytes) {
  IndexEntry entry;
  // Low byte first: bytes 0x34 0x12 give record 0x1234, which is 4660.
  entry.recordNumber =
      static_cast<uint16_t>(bytes[kIndexRecordOffset] | (bytes[kIndexRecordOffset + 1] << 8));
  entry.lastOfChain = bytes[kIndexEndFlagOffset] == 1;
  return entry;
}

void EncodeIndexEntry(const IndexEntry& entry, std::span<uint8_t, kIndexEntrySize> bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes[kIndexRecordOffset] = static_cast<uint8_t>(entry.recordNumber & 0xFFu);
  bytes[kIndexRecordOffset + 1] = static_cast<uint8_t>(entry.recordNumber >> 8);
  bytes[kIndexEndFlagOffset] = entry.lastOfChain ? 1 : 0;
}

// Record numbers are positions in `records`, so deleted records are skipped but still counted.
// Keywords stand in order of first appearance, and each chain ascends. With too many records it
// returns false and leaves the table empty.
bool BuildKeyTable(std::span<const FoodRecord> records, KeyTable& table) {
  table.clear();
  if (records.size() > kMaxKeyedRecords) return false;
  std::unordered_map<std::string, size_t> keyIndex;
  for (size_t n = 0; n < records.size(); ++n) {
    if (records[n].origin == Deleted) continue;
    for (const std::string& keyword : MakeKeywords(records[n].name)) {
      if (keyword.empty()) continue;
      // The size is read before the push, so a new keyword maps to the slot it is about to take.
      auto [where, added] = keyIndex.try_emplace(keyword, table.size());
      if (added) table.push_back({KeywordString::From(keyword), {}});
      table[where->second].records.push_back(static_cast<uint16_t>(n));
    }
  }
  return true;
}

std::vector<uint8_t> EncodeKeyFile(const KeyTable& table) {
  std::vector<uint8_t> bytes(table.size() * kKeyEntrySize);
  for (size_t k = 0; k < table.size(); ++k)
    EncodeKeyEntry(table[k].keyword, std::span<uint8_t, kKeyEntrySize>(bytes.data() + k * kKeyEntrySize, kKeyEntrySize));
  return bytes;
}

std::vector<uint8_t> EncodeIndexFile(const KeyTable& table) {
  std::vector<uint8_t> bytes(CountPostings(table) * kIndexEntrySize);
  size_t at = 0;
  for (const KeyChain& chain : table) {
    for (size_t i = 0; i < chain.records.size(); ++i, at += kIndexEntrySize) {
      // Only the last posting carries the end flag: records 4, 9, 12 get false, false, true. An
      // empty chain would write no entry at all and shift every later chain to the wrong keyword;
      // BuildKeyTable makes none.
      const IndexEntry entry{chain.records[i], i + 1 == chain.records.size()};
      EncodeIndexEntry(entry, std::span<uint8_t, kIndexEntrySize>(bytes.data() + at, kIndexEntrySize));
    }
  }
  return bytes;
}

// On false the table may be partly filled and must not be used.
bool DecodeKeyFiles(std::span<const uint8_t> keyBytes, std::span<const uint8_t> indexBytes, uint32_t recordCount,
                    KeyTable& table) {
  table.clear();
  const size_t keyCount = keyBytes.size() / kKeyEntrySize;
  if (keyBytes.empty()) return true;
  table.reserve(keyCount);
  for (size_t k = 0; k < keyCount; ++k)
    table.push_back({DecodeKeyEntry(keyBytes.subspan(k * kKeyEntrySize).first<kKeyEntrySize>()), {}});
  ChainTracker tracker(keyCount, recordCount);
  const size_t entryCount = indexBytes.size() / kIndexEntrySize;
  for (size_t i = 0; i < entryCount; ++i) {
    const IndexEntry entry = DecodeIndexEntry(indexBytes.subspan(i * kIndexEntrySize).first<kIndexEntrySize>());
    const std::optional<size_t> key = tracker.Take(entry);
    if (!key) return false;
    table[*key].records.push_back(entry.recordNumber);
  }
  // Catches an index that ends before every keyword has its chain.
  return tracker.AllKeysFilled();
}

size_t CountPostings(const KeyTable& table) {
  size_t count = 0;
  for (const KeyChain& chain : table) count += chain.records.size();
  return count;
}
