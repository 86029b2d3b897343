// Food files and key tables for tests: a FOOD.NTX image made from records,
// and key tables written out as text that a failure message can show.
#pragma once

#include <string>
#include <vector>

#include "food/food_record.h"
#include "food/key_files.h"

// The records as FOOD.NTX bytes, record n with filePos n.
std::string FoodFileImage(const std::vector<FoodRecord>& records);
// "BEEF:3,3 STEW:3,260": keys in order with their chains.
std::string DescribeKeys(const KeyTable& table);
// The in-memory key list as a table.
KeyTable KeyListAsTable();
