// The USDA SR28 extract (foods.csv, portions.csv) and the arithmetic that
// turns its values per 100 g into values per household portion.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace usda {

struct Food {
  std::string ndbNumber;
  std::string groupCode;
  std::string group;
  std::string longDesc;
  // Per 100 g, as USDA wrote them; empty when USDA has no value.
  std::string kcal;
  std::string fat;
  std::string sodium;
  std::string cholesterol;
};

struct Portion {
  std::string ndbNumber;
  int seq = 0;
  std::string amount;   // "1", ".5"
  std::string measure;  // "cup, chopped"
  std::string grams;    // weight of amount x measure
};

bool ParseFoods(std::string_view text, std::vector<Food>& foods, std::string& error);
bool ParsePortions(std::string_view text, std::vector<Portion>& portions, std::string& error);

// The first household measure (lowest seq) of each food.
std::map<std::string, Portion> FirstPortions(const std::vector<Portion>& portions);

// A decimal number without sign and with at most 3 decimals, in thousandths.
std::optional<int64_t> Thousandths(std::string_view text);

// value (per 100 g) x grams / 100, rounded half up to `decimals` places,
// as thousandths. Both texts must be valid for Thousandths.
std::optional<int64_t> PerPortion(std::string_view per100g, std::string_view grams, int decimals);

// Thousandths as a plain decimal text without trailing zeros: 1500 -> "1.5".
std::string FormatThousandths(int64_t value);

// "1", ".5" -> "1/2", ".333" -> "1/3", "1.5" -> "1.5", ".35" -> "0.35".
std::string FormatAmount(std::string_view amount);

// The comment for a portion: "1 cup, chopped (91 g)", cut to fit `limit`
// characters by leaving out the measure's notes in parentheses, then the
// part after its first comma, then words from its end; "91 g" when nothing
// of the measure fits. Without a portion: "100 g".
std::string PortionComment(const Portion* portion, size_t limit);
// Every form PortionComment tries that fits, longest measure first, ending
// with the weight alone.
std::vector<std::string> PortionForms(const Portion* portion, size_t limit);

}  // namespace usda
