// Which USDA household measure a delivered record is for.
//
// data/portions_rules.csv lists, per food group and pattern of the USDA
// description, the measures a person logs, in order of preference
// ("1 medium|1 cup, sliced"). The first rule that matches a food decides;
// the first of its measures that USDA lists for the food is taken. A
// measure "3 oz" may also be had from a listed "1 oz" by scaling its
// weight; "* nlea serving" takes any measure that says "nlea serving";
// "1 tbsp = 1/16 cup" is a listed tablespoon or else a sixteenth of a
// listed cup.
// Where no rule or none of its measures fits, the food's first
// USDA measure is taken, unless that is a bare "1 fl oz" or a weight and
// USDA lists another household measure.
#pragma once

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "usda.h"

namespace portionrules {

struct Rule {
  std::vector<std::string> groups;  // USDA group codes; empty: every group
  std::string pattern;              // as written in the table
  std::regex description;           // searched in the lower-case USDA description
  std::vector<std::string> measures;
  size_t line = 0;
};

// data/portions_rules.csv: food_group,description,measures[,why]
bool ParseRules(std::string_view text, std::vector<Rule>& rules, std::string& error);

// The first rule for the food, or none.
const Rule* FindRule(const std::vector<Rule>& rules, const usda::Food& food);

// "1 cup, sliced" in lower case: the amount as FormatAmount writes it and
// the measure in ASCII.
std::string MeasureText(const usda::Portion& portion);

// The portion of `listed` (the food's USDA measures, any order) that
// `wanted` names: one whose text starts with it, or failing that one of
// the same measure and another amount, scaled ("1 tbsp" of "2
// tablespoons"), or for "MEASURE = AMOUNT UNIT" that amount of a listed
// measure in the other unit, converted. Scaled portions carry the
// wanted amount and their weight to 0.1 g. Ounces are a weight: "3 oz" is
// had from any food, weighed by USDA or not (3 x 28.35 g).
std::optional<usda::Portion> FindMeasure(const std::vector<usda::Portion>& listed, std::string_view wanted);

// The portion a food's record is for (see above); none when USDA lists no
// measure and the rule asks for no ounces.
std::optional<usda::Portion> Choose(const std::vector<usda::Portion>& listed, const Rule* rule);

}  // namespace portionrules
