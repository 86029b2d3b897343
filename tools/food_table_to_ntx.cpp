// food_table_to_ntx TABLE OUTPUT
//
// Turns the delivered food table (data/foods.csv) into the food record file
// FOOD.NTX: one Factory record per row, in row order, filePos = record
// number. A row that does not fit the record (a text too long, a value that
// does not fit 16 bits) stops the conversion with a message naming the
// line, and no file is written.
#include <cstdio>
#include <string>

#include "csv.h"
#include "food_table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: food_table_to_ntx TABLE OUTPUT\n");
    return 2;
  }
  const std::string tablePath = argv[1];
  const std::string outputPath = argv[2];
  const auto text = csv::ReadFile(tablePath);
  if (!text) {
    std::fprintf(stderr, "food_table_to_ntx: cannot read %s\n", tablePath.c_str());
    return 1;
  }
  std::vector<FoodRecord> records;
  std::string error;
  if (!foodtable::MakeRecords(*text, records, error)) {
    std::fprintf(stderr, "food_table_to_ntx: %s: %s\n", tablePath.c_str(), error.c_str());
    return 1;
  }
  if (os::Status code = foodtable::WriteFoodFile(outputPath, records); code != os::kOk) {
    std::fprintf(stderr, "food_table_to_ntx: cannot write %s (error %d)\n", outputPath.c_str(), code.code());
    return 1;
  }
  std::printf("food_table_to_ntx: %zu records -> %s\n", records.size(), outputPath.c_str());
  return 0;
}
