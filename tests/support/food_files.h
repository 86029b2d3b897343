// Food files and key tables for tests: a FOOD.NTX image made from records,
// and key tables written out as text that a failure message can show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "food/food_keys.h"
#include "food/food_record.h"
#include "food/key_files.h"

// The records as FOOD.NTX bytes, record n with filePos n.
std::string FoodFileImage(const std::vector<FoodRecord>& records);
// "BEEF:3,3 STEW:3,260": keys in order with their chains.
std::string DescribeKeys(const KeyTable& table);
// The in-memory key list as a table.
KeyTable KeyListAsTable();

// A key pair that does not load, and why: every way a load of the key
// files fails, for the load itself and for the start-up that reports it.
struct DamagedKeyPair {
  const char* what;
  std::optional<std::string> keyBytes;    // nullopt: no key file
  std::optional<std::string> indexBytes;  // nullopt: no index file
  uint32_t recordCount;                   // records of the food file
  std::optional<size_t> budget;           // the allocator's budget, if any
  KeyLoadResult result;
};
std::vector<DamagedKeyPair> DamagedKeyPairs();
