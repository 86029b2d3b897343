/*
 * Turns the CSV text of foods and portions into records, and a portion into the short text that
 * names it. Both parsers find their columns by header name and give up at the first row that does
 * not fit, with its line in the message. Amounts, weights and nutrient values stay text in the
 * records; Thousandths reads them as whole thousandths, so scaling and rounding run in integers,
 * and FormatThousandths writes such values out. PortionForms uses the measure helpers to list ever
 * shorter wordings within a length limit, with the bare gram weight last.
 */
#include "usda.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "csv.h"

namespace usda {

namespace {

// The positions come out in the order of names, so a caller reads row[c[0]], row[c[1]] in the
// order it asked for, wherever the columns stand in the file. After a failure, out holds only the
// columns before the missing one.
bool Columns(const csv::Table& table, const std::vector<std::string>& names, std::vector<size_t>& out,
             std::string& error) {
  out.clear();
  for (const auto& name : names) {
    auto column = table.Column(name);
    if (!column) {
      error = "no column \"" + name + "\"";
      return false;
    }
    out.push_back(*column);
  }
  return true;
}

// Has to pass before a row is indexed: the positions come from the header, and a shorter row would
// be read past its end.
bool RowWidth(const csv::Table& table, size_t r, std::string& error) {
  if (table.rows[r].size() == table.header.size()) return true;
  error = "line " + std::to_string(table.lines[r]) + ": wrong number of fields";
  return false;
}

// "( 3 oz )" -> "(3 oz)", runs of blanks -> one.
std::string TidyMeasure(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ' && (out.empty() || out.back() == ' ' || out.back() == '(')) continue;
    if (ch == ')' && !out.empty() && out.back() == ' ') out.pop_back();
    // Taking a note out of "cup (8 fl oz), sliced" leaves "cup , sliced"; this removes the blank
    // before the comma.
    if (ch == ',' && !out.empty() && out.back() == ' ') out.pop_back();
    out.push_back(ch);
  }
  return csv::Trim(out);
}

std::string WithoutParentheses(std::string_view text) {
  std::string out;
  // A depth, not a flag, so nested parentheses go as a whole. A stray ')' is dropped and leaves
  // the depth at 0; a '(' that is never closed drops everything after it.
  int depth = 0;
  for (char ch : text) {
    if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (depth > 0) --depth;
    } else if (depth == 0) {
      out.push_back(ch);
    }
  }
  return TidyMeasure(out);
}

bool IsNleaNote(std::string_view text) { return text.find("NLEA serving") != std::string_view::npos; }

// USDA's cross-references to another food ("1/2 cup From 19191") say
// nothing to a person: the measure ends before them.
std::string WithoutCrossReference(std::string_view measure) {
  std::string text(measure);
  for (size_t p = text.find(" From "); p != std::string::npos; p = text.find(" From ", p + 1)) {
    size_t digits = p + 6;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    // Only digits after " From " make a cross-reference: "cup From concentrate" stays whole.
    if (digits > p + 6) return TidyMeasure(text.substr(0, p));
  }
  return text;
}

// The measure without the notes that say nothing to a person weighing food.
std::string PlainMeasure(std::string_view measure) {
  std::string out;
  size_t p = 0;
  while (p < measure.size()) {
    if (measure[p] == '(') {
      size_t close = measure.find(')', p);
      // A note without its ')' runs to the end of the text; p then lands on measure.size() and the
      // loop ends.
      if (close == std::string_view::npos) close = measure.size() - 1;
      std::string_view note = measure.substr(p, close - p + 1);
      if (!IsNleaNote(note) && note.find("yield") == std::string_view::npos) out += std::string(note);
      p = close + 1;
    } else {
      out.push_back(measure[p++]);
    }
  }
  return TidyMeasure(out);
}

// A few USDA measures say their unit twice ("can can 12 fl oz", "1 cup
// cup"): a word that repeats the one before it is said once.
std::string WithoutRepeatedWords(std::string_view measure) {
  std::string out;
  std::string_view previous;
  size_t p = 0;
  while (p < measure.size()) {
    const size_t end = std::min(measure.find(' ', p), measure.size());
    const std::string_view word = measure.substr(p, end - p);
    p = end + 1;
    // A run of blanks gives empty words, skipped without changing previous, so a repeat is found
    // across them. Words must match exactly: "cup, cup" stays.
    if (word.empty() || word == previous) continue;
    if (!out.empty()) out += ' ';
    out += word;
    previous = word;
  }
  return out;
}

}  // namespace

bool ParseFoods(std::string_view text, std::vector<Food>& foods, std::string& error) {
  foods.clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  std::vector<size_t> c;
  if (!Columns(table,
               {"ndb_number", "food_group_code", "food_group", "long_desc", "kcal_100g", "fat_g_100g",
                "sodium_mg_100g", "cholesterol_mg_100g"},
               c, error))
    return false;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (!RowWidth(table, r, error)) return false;
    const auto& row = table.rows[r];
    // The values fill Food by position, so this order has to change together with the column list
    // above and with Food itself.
    foods.push_back({row[c[0]], row[c[1]], row[c[2]], row[c[3]], row[c[4]], row[c[5]], row[c[6]], row[c[7]]});
  }
  return true;
}

bool ParsePortions(std::string_view text, std::vector<Portion>& portions, std::string& error) {
  portions.clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  std::vector<size_t> c;
  if (!Columns(table, {"ndb_number", "seq", "amount", "measure_desc", "gram_weight"}, c, error)) return false;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (!RowWidth(table, r, error)) return false;
    const auto& row = table.rows[r];
    Portion p;
    p.ndbNumber = row[c[0]];
    const auto seq = Thousandths(row[c[1]]);
    // Amount and weight are kept as text, but must be readable here. An empty field, a sign or an
    // exponent rejects the whole text.
    if (!seq || !Thousandths(row[c[4]]) || !Thousandths(row[c[2]])) {
      error = "line " + std::to_string(table.lines[r]) + ": seq, amount or gram weight is not a number";
      return false;
    }
    p.seq = static_cast<int>(*seq / 1000);
    p.amount = row[c[2]];
    p.measure = WithoutRepeatedWords(row[c[3]]);
    p.grams = row[c[4]];
    portions.push_back(std::move(p));
  }
  return true;
}

std::map<std::string, Portion> FirstPortions(const std::vector<Portion>& portions) {
  std::map<std::string, Portion> first;
  for (const Portion& p : portions) {
    auto it = first.find(p.ndbNumber);
    // The lowest seq wins whatever the order of the rows; on a tie the earlier row stays. A food
    // without portions gets no entry.
    if (it == first.end() || p.seq < it->second.seq) first[p.ndbNumber] = p;
  }
  return first;
}

std::optional<int64_t> Thousandths(std::string_view text) {
  // Twelve digits times 1000 stay below 10^15, well within 64 bits.
  if (text.empty() || text.size() > 12) return std::nullopt;
  int64_t whole = 0;
  int64_t fraction = 0;
  int decimals = -1;  // -1 before the point
  bool digits = false;
  for (char ch : text) {
    if (ch == '.') {
      if (decimals >= 0) return std::nullopt;
      decimals = 0;
    } else if (ch >= '0' && ch <= '9') {
      digits = true;
      if (decimals < 0) {
        whole = whole * 10 + (ch - '0');
      } else {
        // A fourth decimal is refused even when it is a zero, never rounded.
        if (++decimals > 3) return std::nullopt;
        fraction = fraction * 10 + (ch - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  // Pads the fraction to three places: ".5" has one decimal, so 5 becomes 500. With no point at
  // all the fraction is 0 and stays so.
  for (int d = std::max(decimals, 0); d < 3; ++d) fraction *= 10;
  return whole * 1000 + fraction;
}

// The result is in thousandths, rounded to the wanted decimals with halves going up. For 12.5 per
// 100 g, 28 g and one decimal: 12500 * 28000 = 350000000, unit is 10000000, rounded is 35, and the
// result 3500 stands for 3.5.
std::optional<int64_t> PerPortion(std::string_view per100g, std::string_view grams, int decimals) {
  const auto v = Thousandths(per100g);
  const auto g = Thousandths(grams);
  if (!v || !g || decimals < 0 || decimals > 3) return std::nullopt;
  // v * g is in millionths of (unit x grams); / 100 g, then round at the
  // wanted decimal: the step is 10^(3 - decimals) thousandths.
  const int64_t product = *v * *g;  // millionths * 100 of the portion value
  int64_t step = 100000;            // one thousandth of the value, in product units
  int64_t unit = step;
  for (int d = decimals; d < 3; ++d) unit *= 10;
  const int64_t rounded = (product + unit / 2) / unit;
  return rounded * (unit / step);
}

std::string FormatThousandths(int64_t value) {
  std::string out = std::to_string(value / 1000);
  int64_t fraction = value % 1000;
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Puts back the zeros lost as a number: 1050 leaves 50, which becomes "050" and then "05",
    // giving "1.05". Expects values of zero or more.
    digits.insert(0, 3 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

std::string FormatAmount(std::string_view amount) {
  struct Fraction {
    std::string_view decimal;
    std::string_view text;
  };
  static constexpr Fraction kFractions[] = {
      {".5", "1/2"},   {".25", "1/4"},  {".75", "3/4"},   {".33", "1/3"},  {".333", "1/3"},
      {".67", "2/3"},  {".667", "2/3"}, {".666", "2/3"},  {".2", "1/5"},   {".167", "1/6"},
      {".125", "1/8"}, {".083", "1/12"}, {"0.5", "1/2"},  {"0.25", "1/4"}, {"0.75", "3/4"}};
  for (const auto& f : kFractions)
    if (amount == f.decimal) return std::string(f.text);
  std::string out(amount);
  if (!out.empty() && out[0] == '.') out.insert(0, "0");
  // Zeros are cut only behind a point, so "10" stays "10" while "2.0" becomes "2". The point also
  // stops the loop before the text runs empty.
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

std::vector<std::string> PortionForms(const Portion* portion, size_t limit) {
  if (portion == nullptr) return {"100 g"};
  const auto g = Thousandths(portion->grams);
  // Grams to one decimal, as USDA weighs portions.
  const std::string grams = FormatThousandths(g ? (*g + 50) / 100 * 100 : 0) + " g";
  const std::string amount = FormatAmount(portion->amount);
  const std::string full = WithoutCrossReference(TidyMeasure(portion->measure));
  std::vector<std::string> measures = {PlainMeasure(full), WithoutParentheses(full)};
  std::string cut = WithoutParentheses(full);
  if (auto comma = cut.find(','); comma != std::string::npos) cut = csv::Trim(cut.substr(0, comma));
  measures.push_back(cut);
  // Words that cannot end a measure cut short: "1 cup spaghetti not packed".
  static const std::set<std::string> kDangling = {"not", "with", "without", "and", "or", "of", "in", "from",
                                                  "for", "to", "a", "the", "per", "plus", "&", "x", "fl"};
  // Drops one word from the end per round. A cut that ends badly is skipped but stays shortened:
  // "cup spaghetti not packed" passes over "cup spaghetti not" and gives "cup spaghetti", then
  // "cup".
  while (cut.find(' ') != std::string::npos) {
    cut = csv::Trim(cut.substr(0, cut.rfind(' ')));
    while (!cut.empty() && (cut.back() == ',' || cut.back() == '-')) cut.pop_back();
    const size_t blank = cut.rfind(' ');
    const std::string last = blank == std::string::npos ? cut : cut.substr(blank + 1);
    // A number whose unit was cut off ("1 serving child 12") says nothing.
    if (kDangling.count(last) || last.find_first_not_of("0123456789./") == std::string::npos) continue;
    measures.push_back(cut);
  }
  std::vector<std::string> forms;
  // Without notes or commas the first three measures are equal, so duplicates are left out here.
  // The limit counts the whole text, amount and grams included.
  for (const std::string& m : measures) {
    if (m.empty()) continue;
    std::string text = amount + " " + m + " (" + grams + ")";
    if (text.size() <= limit && std::find(forms.begin(), forms.end(), text) == forms.end()) forms.push_back(text);
  }
  // Added whatever the limit, so the list is never empty and PortionComment can take its front.
  forms.push_back(grams);
  return forms;
}

std::string PortionComment(const Portion* portion, size_t limit) { return PortionForms(portion, limit).front(); }

}  // namespace usda
