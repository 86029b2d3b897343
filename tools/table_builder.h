// Makes the delivered food table from the USDA foods and portions.
//
// Record order (the ranking of every pick list):
//   1. tier: -1 the everyday staples of data/staples.csv; 0 plain foods; 1 foods with a maker's name and the group
//      "Meals, Entrees, and Side Dishes"; 2 fast food and restaurant foods;
//      3 baby foods and American Indian/Alaska Native foods;
//      staples in the order of data/staples.csv;
//   2. foods made from another one (kByProductWords) after the plain ones;
//   3. food group, in the order of kGroupOrder (everyday groups first);
//   4. the number of words that mark a processed or unusual food
//      (kProcessingWords) in the USDA description, fewer first;
//   5. the length of the USDA description, shorter first;
//   6. the USDA number.
//
// Names come from naming::Compose, or from the hand-made table when it has
// the food. Foods of one group whose name and comment come out the same
// are exact duplicates when their four values agree too and the USDA
// descriptions differ only in details of weight 3 or 4 (added vitamins,
// enriched or not, maker, grade): they are merged into the first of them
// (merged_ndb lists the others). Otherwise the
// parts that tell them apart are forced into their names, round by round;
// foods that still share a name get " (2)", " (3)" in record order.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "food_table.h"
#include "portions.h"
#include "usda.h"

namespace foodtable {

extern const std::vector<std::string_view> kGroupOrder;
extern const std::vector<std::string_view> kProcessingWords;
// Words of a USDA description that mark a food made from another one
// (its sauce, oil, flour, organ meats): it follows the plain foods.
extern const std::vector<std::string_view> kByProductWords;

// data/name_overrides.csv: ndb_number,name[,why]
bool ParseOverrides(std::string_view text, std::map<std::string, std::string>& names, std::string& error);

struct BuildStats {
  size_t foods = 0;
  size_t rows = 0;
  size_t merged = 0;          // foods folded into another row
  size_t handNamed = 0;       // names from the override table
  size_t staples = 0;
  size_t distinguished = 0;   // names that needed extra parts
  size_t numbered = 0;        // names that needed " (n)"
  size_t noPortion = 0;       // comment "100 g"
  size_t byRule = 0;          // portions chosen by a rule of the portion table
  size_t secondPortions = 0;  // staples' second records
  size_t sodiumMissing = 0;
  size_t cholesterolMissing = 0;
  std::vector<std::string> problems;  // overrides that were not used or clash
};

// The comment's note where USDA has no sodium value; the record holds 0.
inline constexpr std::string_view kNoSodiumNote = ", sodium n/a";

// data/staples.csv: ndb_number[,food][,second_measure]. A staple with a
// second measure ("1 cup, sliced") gets a second record right after its
// first, for that measure.
bool ParseStaples(std::string_view text, std::set<std::string>& staples, std::string& error,
                  std::map<std::string, std::string>* secondMeasures = nullptr,
                  std::map<std::string, int>* stapleOrder = nullptr);

// The portion rules (data/portions_rules.csv), the staples' second
// measures and their places in data/staples.csv (the staples' order in
// the file: the more popular first).
struct BuildRules {
  std::vector<portionrules::Rule> rules;
  std::map<std::string, std::string> secondMeasures;
  std::map<std::string, int> stapleOrder;
};

// The name_rule of a staple's second record.
inline constexpr std::string_view kSecondPortionRule = "second portion";

std::vector<Row> BuildTable(const std::vector<usda::Food>& foods, const std::vector<usda::Portion>& portions,
                            const std::map<std::string, std::string>& overrides,
                            const std::set<std::string>& staples, BuildStats& stats,
                            const BuildRules& buildRules = {});

}  // namespace foodtable
