// The delivered food table (data/foods.csv): one row per delivered food
// record, in record order. It is made from the USDA files by
// make_food_table and turned into FOOD.NTX by food_table_to_ntx.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "food/food_record.h"

namespace foodtable {

// Columns in file order. The converter needs the ones marked *; the others
// are for the reader of the table and for make_food_table.
//   ndb_number        USDA food number (several when duplicates were merged: merged_ndb)
//   food_group        USDA food group
//   name *            delivered name, at most 30 characters
//   comment *         the portion the values are for, at most 30 characters
//   calories *        per portion, whole number 0 to 65535
//   sodium *          mg per portion, whole number 0 to 65535
//   cholesterol *     mg per portion, whole number 0 to 9999; empty when not available
//   fat *             g per portion, decimal number
//   source *          at most 10 characters
//   grams             weight of the portion
//   usda_description  the USDA name the delivered name was made from
//   merged_ndb        USDA numbers of exact duplicates folded into this row
//   name_rule         how the name was made: rules, override, or distinguished
struct Row {
  std::string ndbNumber;
  std::string foodGroup;
  std::string name;
  std::string comment;
  std::string calories;
  std::string sodium;
  std::string cholesterol;
  std::string fat;
  std::string source;
  std::string grams;
  std::string usdaDescription;
  std::string mergedNdb;
  std::string nameRule;
};

extern const std::vector<std::string> kColumns;

inline constexpr std::string_view kSource = "USDA SR";

std::string Format(const std::vector<Row>& rows);
// Fails on a missing column or a malformed file; the message names the line.
// `lines`, when given, receives the text line of each row.
bool Parse(std::string_view text, std::vector<Row>& rows, std::string& error, std::vector<size_t>* lines = nullptr);

// The record for a row. Refuses, with a message, texts longer than their
// field, values that are not whole numbers or do not fit 16 bits, a known
// cholesterol of 10000 or more (that would read as not available) and a fat
// value that is not a number of 0 or more.
bool MakeRecord(const Row& row, uint16_t recordNumber, FoodRecord& record, std::string& error);

// Every row as a Factory record with filePos = its record number. The
// message names the table line of the first refused row.
bool MakeRecords(std::string_view tableText, std::vector<FoodRecord>& records, std::string& error);

// Writes the records to a new file that replaces `path` only when complete.
os::Status WriteFoodFile(const std::string& path, const std::vector<FoodRecord>& records);

}  // namespace foodtable
