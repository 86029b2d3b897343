#include "portions.h"

#include <cctype>

#include <algorithm>
#include <iterator>

#include "csv.h"
#include "naming.h"

namespace portionrules {

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> out;
  std::string piece;
  for (char ch : std::string(text) + separator) {
    if (ch != separator) {
      piece.push_back(ch);
      continue;
    }
    piece = csv::Trim(piece);
    if (!piece.empty()) out.push_back(piece);
    piece.clear();
  }
  return out;
}

// "1/2" -> 500, "3" -> 3000, ".5" -> 500, in thousandths.
std::optional<int64_t> AmountThousandths(std::string_view amount) {
  const size_t slash = amount.find('/');
  if (slash == std::string_view::npos) return usda::Thousandths(amount);
  const auto numerator = usda::Thousandths(amount.substr(0, slash));
  const auto denominator = usda::Thousandths(amount.substr(slash + 1));
  if (!numerator || !denominator || *denominator == 0) return std::nullopt;
  return *numerator * 1000 / *denominator;
}

constexpr int64_t kOunceMilligrams = 28350;

// "1/16" as a numerator and denominator in thousandths; none for a text
// that is no amount.
std::optional<std::pair<int64_t, int64_t>> Fraction(std::string_view amount) {
  const size_t slash = amount.find('/');
  const auto numerator = usda::Thousandths(amount.substr(0, slash));
  const auto denominator = slash == std::string_view::npos ? std::optional<int64_t>(1000)
                                                           : usda::Thousandths(amount.substr(slash + 1));
  if (!numerator || !denominator || *denominator == 0) return std::nullopt;
  return std::make_pair(*numerator, *denominator);
}

// The unit of a listed measure, after its amount: "tbsp" of "2
// tablespoons" and of "2 tbsp (1 NLEA serving)", a note of the serving
// saying nothing about the unit; "cup, sliced" stays what it is.
std::string UnitText(const usda::Portion& portion) {
  std::string text = MeasureText(portion);
  text = text.substr(std::min(text.size(), text.find(' ') + 1));
  const size_t note = text.find(" (");
  if (note != std::string::npos && text.back() == ')' && text.find("serving", note) != std::string::npos)
    text.erase(note);
  return text;
}

// "1 tbsp = 1/16 cup": the wanted measure, where USDA lists the food in
// the other unit only, from the first such measure by the ratio, its
// weight to 0.1 g rounded half up.
std::optional<usda::Portion> Converted(const std::vector<usda::Portion>& sorted, std::string_view wanted,
                                       std::string_view from) {
  const size_t wantedBlank = wanted.find(' ');
  const size_t fromBlank = from.find(' ');
  const auto amount = usda::Thousandths(wanted.substr(0, wantedBlank));
  const auto ratio = Fraction(from.substr(0, fromBlank));
  if (!amount || !ratio || wantedBlank == std::string_view::npos || fromBlank == std::string_view::npos)
    return std::nullopt;
  const std::string_view unit = wanted.substr(wantedBlank + 1);
  const std::string_view fromUnit = from.substr(fromBlank + 1);
  for (const auto& p : sorted) {
    const auto listedAmount = usda::Thousandths(p.amount);
    const auto grams = usda::Thousandths(p.grams);
    if (!listedAmount || !grams || *listedAmount == 0 || UnitText(p) != fromUnit) continue;
    // grams x wanted amount x ratio / listed amount, in tenths of a gram.
    const int64_t scale = *listedAmount * ratio->second * 100;
    const int64_t tenths = (*grams * *amount * ratio->first + scale / 2) / scale;
    usda::Portion converted = p;
    converted.amount = usda::FormatThousandths(*amount);
    converted.measure = std::string(unit);
    converted.grams = usda::FormatThousandths(tenths * 100);
    return converted;
  }
  return std::nullopt;
}

bool IsBoundary(char ch) { return ch == ',' || ch == ' ' || ch == '('; }

bool IsSmallSize(const std::string& measureText) {
  for (std::string_view size : {"miniature", "fun size", "snack size", "bite size"})
    if (measureText.find(size) != std::string::npos) return true;
  // "mini" as a word: "1 croissant, mini" as well as "1 mini (1-1/4" dia)".
  for (size_t p = measureText.find("mini"); p != std::string::npos; p = measureText.find("mini", p + 1)) {
    const size_t end = p + 4;
    if (end == measureText.size() || !std::isalpha(static_cast<unsigned char>(measureText[end]))) return true;
  }
  return false;
}

// A bare fluid ounce or a weight says nothing about what was eaten.
bool SaysLittle(const usda::Portion& portion) {
  const std::string text = MeasureText(portion);
  const std::string measure = naming::Lower(csv::Trim(portion.measure));
  return text == "1 fl oz" || measure == "g" || measure == "grams" || measure == "gram";
}

std::vector<usda::Portion> BySeq(std::vector<usda::Portion> listed) {
  std::stable_sort(listed.begin(), listed.end(),
                   [](const usda::Portion& a, const usda::Portion& b) { return a.seq < b.seq; });
  return listed;
}

}  // namespace

bool ParseRules(std::string_view text, std::vector<Rule>& rules, std::string& error) {
  rules.clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  const auto group = table.Column("food_group");
  const auto description = table.Column("description");
  const auto measures = table.Column("measures");
  if (!group || !description || !measures) {
    error = "the portion rules need the columns food_group, description and measures";
    return false;
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    const std::string where = "line " + std::to_string(table.lines[r]) + ": ";
    if (row.size() != table.header.size()) {
      error = where + "wrong number of fields";
      return false;
    }
    Rule rule;
    rule.line = table.lines[r];
    if (row[*group] != "*") rule.groups = Split(row[*group], ' ');
    rule.pattern = row[*description];
    // std::regex reports a bad pattern by throwing; the table is checked
    // for the characters that make one instead.
    int depth = 0;
    bool plain = !rule.pattern.empty() && rule.pattern.find_first_of("[]{}") == std::string::npos;
    for (size_t i = 0; i < rule.pattern.size(); ++i) {
      const char ch = rule.pattern[i];
      depth += ch == '(' ? 1 : ch == ')' ? -1 : 0;
      plain = plain && depth >= 0 && (ch != '\\' || (i + 1 < rule.pattern.size() && rule.pattern[i + 1] == 'b'));
      if (ch == '\\') ++i;
    }
    if (!plain || depth != 0) {
      error = where + "the description pattern may hold words, | ^ $ . * + ? \\b and balanced ( )";
      return false;
    }
    rule.description = std::regex(rule.pattern, std::regex::ECMAScript | std::regex::optimize);
    rule.measures = Split(row[*measures], '|');
    if (rule.measures.empty()) {
      error = where + "no measure";
      return false;
    }
    for (const auto& m : rule.measures) {
      const size_t blank = m.find(' ');
      if (blank == std::string::npos || (m.substr(0, blank) != "*" && !AmountThousandths(m.substr(0, blank)))) {
        error = where + "measure \"" + m + "\" does not start with an amount";
        return false;
      }
      const size_t equals = m.find(" = ");
      const std::string from = equals == std::string::npos ? "" : m.substr(equals + 3);
      const size_t fromBlank = from.find(' ');
      if (equals != std::string::npos && (fromBlank == std::string::npos || !Fraction(from.substr(0, fromBlank)))) {
        error = where + "measure \"" + m + "\" must say \"= AMOUNT UNIT\" after the measure";
        return false;
      }
    }
    rules.push_back(std::move(rule));
  }
  return true;
}

const Rule* FindRule(const std::vector<Rule>& rules, const usda::Food& food) {
  const std::string lower = naming::Lower(naming::ToAscii(food.longDesc));
  for (const Rule& rule : rules) {
    if (!rule.groups.empty() && std::find(rule.groups.begin(), rule.groups.end(), food.groupCode) == rule.groups.end())
      continue;
    if (std::regex_search(lower, rule.description)) return &rule;
  }
  return nullptr;
}

std::string MeasureText(const usda::Portion& portion) {
  // "tablespoon" and "tbsp" are the same measure to a rule.
  std::string text = naming::Lower(usda::FormatAmount(portion.amount) + " " + csv::Trim(naming::ToAscii(portion.measure)));
  for (const auto& [word, unit] : {std::pair<std::string, std::string>{"tablespoon", "tbsp"}, {"teaspoon", "tsp"}}) {
    const size_t p = text.find(word);
    if (p != std::string::npos) text.replace(p, word.size() + (text.compare(p + word.size(), 1, "s") == 0 ? 1 : 0), unit);
  }
  return text;
}

std::optional<usda::Portion> FindMeasure(const std::vector<usda::Portion>& listed, std::string_view wanted) {
  const auto sorted = BySeq(listed);
  const std::string want = naming::Lower(wanted);
  if (const size_t equals = want.find(" = "); equals != std::string::npos) {
    const std::string measure = want.substr(0, equals);
    if (auto found = FindMeasure(listed, measure)) return found;
    return Converted(sorted, measure, want.substr(equals + 3));
  }
  // "* nlea serving": any amount of a measure that says it.
  if (want.compare(0, 2, "* ") == 0) {
    for (const auto& p : sorted)
      if (MeasureText(p).find(want.substr(2)) != std::string::npos) return p;
    return std::nullopt;
  }
  for (const auto& p : sorted)
    if (MeasureText(p) == want) return p;
  for (const auto& p : sorted) {
    const std::string text = MeasureText(p);
    if (text.size() > want.size() && text.compare(0, want.size(), want) == 0 && IsBoundary(text[want.size()])) return p;
  }
  // Another amount of the same measure: "3 oz" from "1 oz".
  const size_t blank = want.find(' ');
  const auto amount = AmountThousandths(want.substr(0, blank));
  const std::string unit = want.substr(blank + 1);
  for (const auto& p : sorted) {
    const auto listedAmount = usda::Thousandths(p.amount);
    const auto grams = usda::Thousandths(p.grams);
    if (!amount || !listedAmount || !grams || *listedAmount == 0) continue;
    if (UnitText(p) != unit) continue;
    usda::Portion scaled = p;
    scaled.amount = usda::FormatThousandths(*amount);
    scaled.measure = unit;  // "tbsp" of "2 tablespoons"
    // The weight to 0.1 g, rounded half up.
    const int64_t thousandths = (*grams * *amount + *listedAmount / 2) / *listedAmount;
    scaled.grams = usda::FormatThousandths((thousandths + 50) / 100 * 100);
    return scaled;
  }
  // An ounce is a weight: where USDA weighs the food in other measures
  // only, or not at all, "3 oz" is 3 x 28.35 g of it.
  if (amount && unit == "oz") {
    usda::Portion ounces = sorted.empty() ? usda::Portion{} : sorted.front();
    ounces.seq = 0;
    ounces.amount = usda::FormatThousandths(*amount);
    ounces.measure = "oz";
    ounces.grams = usda::FormatThousandths((*amount * kOunceMilligrams / 1000 + 50) / 100 * 100);
    return ounces;
  }
  return std::nullopt;
}

std::optional<usda::Portion> Choose(const std::vector<usda::Portion>& listed, const Rule* rule) {
  if (rule != nullptr) {
    // A miniature, fun-size or snack-size measure only where the rule
    // finds no full-size one: "1 bar" is the bar people buy.
    std::vector<usda::Portion> fullSize;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(fullSize),
                 [](const usda::Portion& p) { return !IsSmallSize(MeasureText(p)); });
    const std::vector<const std::vector<usda::Portion>*> passes = {&fullSize, &listed};
    for (const auto* measures : passes)
      for (const auto& wanted : rule->measures)
        if (auto found = FindMeasure(*measures, wanted)) return found;
  }
  if (listed.empty()) return std::nullopt;
  const auto sorted = BySeq(listed);
  for (const auto& p : sorted)
    if (!SaysLittle(p)) return p;
  return sorted.front();
}

}  // namespace portionrules
