// make_food_table USDA_DIR DATA_DIR
//
// Reads USDA_DIR/foods.csv and USDA_DIR/portions.csv (the SR28 extract) and
// DATA_DIR/name_overrides.csv, DATA_DIR/staples.csv and
// DATA_DIR/portions_rules.csv, and writes DATA_DIR/foods.csv, the table that
// FOOD.NTX is built from. Run by hand (target food-table); the output is
// committed.
#include <cstdio>
#include <set>
#include <string>

#include "csv.h"
#include "naming.h"
#include "portions.h"
#include "table_builder.h"
#include "usda.h"

namespace {

// Returns the exit status as well, so that main can print and leave in one statement; 1 is a
// failed run, 2 a wrong call.
int Fail(const std::string& message) {
  std::fprintf(stderr, "make_food_table: %s\n", message.c_str());
  return 1;
}

}  // namespace

// Runs in a fixed order: read all inputs, parse them, build the rows, test the resulting text,
// then write it. A read, parse or check that fails returns through Fail before the write, so an
// existing foods.csv stays untouched until the new table has passed the conversion check.
int main(int argc, char** argv) {
  // make_food_table --explain GROUP "USDA description": the parts and name.
  if (argc == 4 && std::string(argv[1]) == "--explain") {
    // Analyse and MakeName take the description first and the group second, the reverse of the
    // command line. This branch returns before the input files are read.
    const auto d = naming::Analyse(argv[3], argv[2]);
    for (const auto& part : d.parts)
      std::printf("  weight %d  order %4d  \"%s\"  brief \"%s\"\n", part.weight, part.order, part.full.c_str(),
                  part.brief.c_str());
    std::printf("%s\n", naming::MakeName(argv[3], argv[2]).c_str());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_food_table USDA_DIR DATA_DIR\n       make_food_table --explain GROUP DESCRIPTION\n");
    return 2;
  }
  const std::string usdaDir = argv[1];
  const std::string dataDir = argv[2];
  const auto foodsText = csv::ReadFile(usdaDir + "/foods.csv");
  const auto portionsText = csv::ReadFile(usdaDir + "/portions.csv");
  const auto overridesText = csv::ReadFile(dataDir + "/name_overrides.csv");
  const auto staplesText = csv::ReadFile(dataDir + "/staples.csv");
  const auto rulesText = csv::ReadFile(dataDir + "/portions_rules.csv");
  // The two USDA files share one message, which names their folder; the others are named one by
  // one.
  if (!foodsText || !portionsText) return Fail("cannot read the USDA files in " + usdaDir);
  if (!overridesText) return Fail("cannot read " + dataDir + "/name_overrides.csv");
  if (!staplesText) return Fail("cannot read " + dataDir + "/staples.csv");
  if (!rulesText) return Fail("cannot read " + dataDir + "/portions_rules.csv");

  std::string error;
  std::vector<usda::Food> foods;
  std::vector<usda::Portion> portions;
  std::map<std::string, std::string> overrides;
  std::set<std::string> staples;
  if (!usda::ParseFoods(*foodsText, foods, error)) return Fail("foods.csv: " + error);
  if (!usda::ParsePortions(*portionsText, portions, error)) return Fail("portions.csv: " + error);
  if (!foodtable::ParseOverrides(*overridesText, overrides, error)) return Fail("name_overrides.csv: " + error);
  // Filled from two files: ParseStaples supplies the second measures and the staple order,
  // ParseRules the portion rules. Both must run before BuildTable, which receives the whole set.
  foodtable::BuildRules buildRules;
  if (!foodtable::ParseStaples(*staplesText, staples, error, &buildRules.secondMeasures, &buildRules.stapleOrder))
    return Fail("staples.csv: " + error);
  if (!portionrules::ParseRules(*rulesText, buildRules.rules, error)) return Fail("portions_rules.csv: " + error);

  foodtable::BuildStats stats;
  const auto rows = foodtable::BuildTable(foods, portions, overrides, staples, stats, buildRules);
  // Problems do not stop the run: the table is still checked and written, and the exit status at
  // the end reports them.
  for (const auto& problem : stats.problems) std::fprintf(stderr, "make_food_table: %s\n", problem.c_str());

  // The table must convert: check it the way the converter will.
  const std::string table = foodtable::Format(rows);
  // Filled only to prove that every row converts, then left unused. The check reads the formatted
  // text, the same string that is written, so it covers quoting and headings as well as values.
  std::vector<FoodRecord> records;
  if (!foodtable::MakeRecords(table, records, error)) return Fail("the table would not convert: " + error);
  if (!csv::WriteFile(dataDir + "/foods.csv", table)) return Fail("cannot write " + dataDir + "/foods.csv");

  std::printf("%zu USDA foods -> %zu records\n", stats.foods, stats.rows);
  std::printf("  merged exact duplicates: %zu\n", stats.merged);
  std::printf("  hand-made names: %zu\n", stats.handNamed);
  std::printf("  everyday staples ranked first: %zu\n", stats.staples);
  std::printf("  names with extra parts to tell foods apart: %zu\n", stats.distinguished);
  std::printf("  names numbered: %zu\n", stats.numbered);
  std::printf("  without household measure (100 g): %zu\n", stats.noPortion);
  std::printf("  portions chosen by the portion rules: %zu\n", stats.byRule);
  std::printf("  staples' second portions: %zu\n", stats.secondPortions);
  std::printf("  sodium not reported (0, noted in the comment): %zu\n", stats.sodiumMissing);
  std::printf("  cholesterol not reported (not available): %zu\n", stats.cholesterolMissing);
  // Status 1 here comes with a freshly written foods.csv, unlike the failures above, which return
  // without a completed write.
  return stats.problems.empty() ? 0 : 1;
}
