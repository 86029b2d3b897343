// The food database of the main program: the food record file, open from
// start-up to shut-down, and the in-memory key list built from FOOD.WRD and
// FOOD.IDX (food_keys.h loads, changes and saves it).
#pragma once

#include <cstdint>
#include <vector>

#include "core/os.h"
#include "food/key_files.h"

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

struct FoodDatabase {
  FoodDatabase() = default;
  FoodDatabase(const FoodDatabase&) = delete;
  FoodDatabase& operator=(const FoodDatabase&) = delete;

  os::RecordFile records;
  // Circular and doubly linked through this head, which holds no keyword.
  // Walk it as: for (FoodKey* k = keys.next; k != &keys; k = k->next).
  FoodKey keys{&keys, &keys, {}, nullptr};
  // The same keys ordered by keyword, for a binary search; keys of the same
  // keyword (only a hand-made pair has them) stay in list order.
  std::vector<FoodKey*> keysByWord;
};

// The one instance.
extern FoodDatabase foodDatabase;
