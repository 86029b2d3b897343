// The in-memory key list: for every keyword, the chain of food records
// whose names hold it. Loaded from FOOD.WRD and FOOD.IDX at start-up, kept
// up to date by the database editor and written back whole after each
// change. The keys lie in one array and the postings in blocks, all from
// the allocator facade (food_database.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "food/food_database.h"
#include "food/food_record.h"
#include "food/key_files.h"
#include "food/keywords.h"

// How a load of the key files came out. A failed load leaves the key list empty.
enum class [[nodiscard]] KeyLoadResult : uint8_t {
  kLoaded,
  kCannotOpen,   // a file of the pair is missing or cannot be opened
  kDamaged,      // a read error, or a pair that does not fit together
  kOutOfMemory,  // no room for the buffers or the nodes
};

// Builds foodDatabase.keys from the key files in the current directory,
// after completing a save of the pair that was cut short (key_commit.h). Record
// numbers must be below `recordCount`; the first form checks against the
// records of foodDatabase.records.
KeyLoadResult LoadKeys();
KeyLoadResult LoadKeys(uint32_t recordCount);

// The first key with that keyword, or nullptr.
FoodKey* FindKey(std::string_view keyword);

// One posting for record.filePos per keyword of record.name. Every node is
// had first: without memory (os::kNotEnoughMemory) the list is unchanged.
os::Status AddRecordKeys(const FoodRecord& record);
// For each non-empty keyword, the first posting of the record is removed;
// a key left without postings leaves the list.
void RemoveRecordKeys(const Keywords& keywords, uint16_t recordNumber);

// What went wrong with each file of a save; each failure has its own
// message in the database editor.
enum class KeyFileFailure : uint8_t {
  kNone,
  kNotSaved,          // not created, not written whole, or not put in place
  kNoPieceBuffer,     // not even a buffer for one piece
  kPieceNotWritten,   // a piece failed after the whole buffer was refused
};
enum class IndexFileFailure : uint8_t {
  kNone,
  kNotSaved,       // not created, not written, or not put in place
  kNoPieceBuffer,  // not even a buffer for one piece
};
struct [[nodiscard]] KeySaveResult {
  KeyFileFailure keyFile = KeyFileFailure::kNone;
  IndexFileFailure indexFile = IndexFileFailure::kNone;

  bool ok() const { return keyFile == KeyFileFailure::kNone && indexFile == IndexFileFailure::kNone; }
  explicit operator bool() const { return ok(); }
};

// Rewrites FOOD.WRD and FOOD.IDX in the current directory from the key list.
// Both go to temporary files that replace the old pair as one
// (key_commit.h), and only when both were written whole. The index is written even after the key file failed, so
// the result tells about both; ok() when the new pair is in place.
KeySaveResult SaveKeys();

void ClearMarks(FoodKey& key);

// Empties the key list, giving its memory back.
void FreeKeys();

// Counts over the key list.
size_t KeyCount();
size_t PostingCount();

// Piece sizes of a save when no buffer for a whole file can be had.
inline constexpr size_t kKeyPieceEntries = 100;
inline constexpr size_t kIndexPieceEntries = 500;
