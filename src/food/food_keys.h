// The in-memory key list: for every keyword, the chain of food records
// whose names hold it. Loaded from FOOD.WRD and FOOD.IDX at start-up, kept
// up to date by the database editor and written back whole after each
// change. Every node comes from the allocator facade.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "food/food_record.h"
#include "food/key_files.h"
#include "food/keywords.h"

struct Posting {
  uint16_t recordNumber = 0;
  uint8_t mark = 0;  // used by a search only; meaningless between searches
  Posting* next = nullptr;
};

struct FoodKey {
  FoodKey* next = nullptr;
  FoodKey* prev = nullptr;
  KeywordString keyword;
  Posting* postings = nullptr;  // never empty for a key in the list
};

// Circular and doubly linked through this head, which holds no keyword.
// Walk it as: for (FoodKey* k = keyList.next; k != &keyList; k = k->next).
extern FoodKey keyList;

// Builds keyList from the key files in the current directory. Ends the
// program on failure: "Can't open key files", "Key file error. Run
// idxbld" (a read error or a damaged pair; record numbers must be below
// `recordCount`), "Out of memory" (exit status 1). The first form checks
// against the records of foodFile.
void LoadKeys();
void LoadKeys(uint32_t recordCount);

// The first key with that keyword, or nullptr.
FoodKey* FindKey(std::string_view keyword);

// One posting for record.filePos per keyword of record.name. False (after
// "Out of memory" in the message box) when a node could not be had; the
// postings added before stay.
bool AddRecordKeys(const FoodRecord& record);
// For each non-empty keyword, the first posting of the record is removed;
// a key left without postings leaves the list.
void RemoveRecordKeys(const Keywords& keywords, uint16_t recordNumber);

// Rewrites FOOD.WRD and FOOD.IDX in the current directory from keyList.
// Both go to temporary files that replace the old pair only when both were
// written whole; every failure is reported in the message box and then
// waits for a key. True when the new pair is in place.
bool SaveKeys();

void ClearMarks(FoodKey& key);

// Empties keyList, giving every node back.
void FreeKeys();

// Counts over keyList.
size_t KeyCount();
size_t PostingCount();

// Piece sizes of a save when no buffer for a whole file can be had.
inline constexpr size_t kKeyPieceEntries = 100;
inline constexpr size_t kIndexPieceEntries = 500;
