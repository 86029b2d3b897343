#include "table_builder.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include "csv.h"
#include "naming.h"

namespace foodtable {

const std::vector<std::string_view> kGroupOrder = {
    "0900",  // Fruits and Fruit Juices
    // Before the vegetables: "scallop" squash and "oyster" mushrooms are
    // varieties, the shellfish of those names are the foods.
    "1500",  // Finfish and Shellfish Products
    "1100",  // Vegetables and Vegetable Products
    "0100",  // Dairy and Egg Products
    "0500",  // Poultry Products
    "1300",  // Beef Products
    "1000",  // Pork Products
    "2000",  // Cereal Grains and Pasta
    "0800",  // Breakfast Cereals
    "1600",  // Legumes and Legume Products
    "1200",  // Nut and Seed Products
    "0400",  // Fats and Oils
    "1400",  // Beverages
    "1800",  // Baked Products
    "0700",  // Sausages and Luncheon Meats
    "1700",  // Lamb, Veal, and Game Products
    "0600",  // Soups, Sauces, and Gravies
    "1900",  // Sweets
    "2500",  // Snacks
    "0200",  // Spices and Herbs
    "2200",  // Meals, Entrees, and Side Dishes
    "2100",  // Fast Foods
    "3600",  // Restaurant Foods
    "0300",  // Baby Foods
    "3500",  // American Indian/Alaska Native Foods
};

const std::vector<std::string_view> kProcessingWords = {
    "canned",     "frozen",     "dehydrated", "mix",         "prepared",     "imitation",  "low sodium",
    "reduced",    "fortified",  "imported",   "formulated",  "substitute",   "unenriched", "industrial",
    "special",    "stabilized", "human",      "goat",        "sheep",        "mechanically", "commodity",
    "school",     "concentrate", "powder",    "infant",      "toddler",      "nfs",        "ns as to",
    "restaurant", "variety meats", "new zealand", "australian", "alaska",   "composite",  "glucose",
    "low calorie", "with added", "aspartame", "sucralose",   "vitamin",      "dry",        "imitation",
    "lowfat",     "low fat",    "fat free",   "nonfat",      "light",        "diet",       "decaffeinated",
    "salted",     "with salt",  "fried",      "breaded",     "microwaved",   "buffalo",    "emu",
    "ostrich",    "wild",       "raw, frozen", "hydrogenated", "by-products", "organic",   "gluten",
    "sugar free", "fat-free", "no sugar",   "unsweetened", "creamed",    "sweetened",    "juice pack", "syrup pack",
    "heavy syrup", "light syrup", "water pack", "extra", "dried", "sprouted",
    // Baby vegetables follow the grown ones people mean (", baby": not Baby Ruth).
    ", baby",
    // Coated and candied snacks follow the plain nut or fruit.
    "glazed", "candied", "honey roasted", "yogurt covered"};

// Matched as whole words of the lower-case USDA description.
const std::vector<std::string_view> kByProductWords = {
    "sauce",   "oil",     "oils",    "mix",     "flour",    "meal",     "leaves",   "leaf",   "bran",
    "germ",    "starch",  "liver",   "giblets", "heart",    "kidneys",  "tongue",   "brain",  "gizzard",
    "fat only", "separable fat", "skin only", "grease", "spread", "gravy",   "seasoning", "extract", "dough",  "syrup",
    "babyfood", "flavored", "dressing", "filling", "patties", "meatless", "topping",  "flakes", "powder",
    "juice",   "nectar",  "peel",    "blend", "flavor", "puree", "seed butter", "nut butter",
    // Stand-ins for a food come after it.
    "veggie", "vegetarian", "imitation", "substitute",
    // Dips and salsas, the maker's too, rank with the sauces.
    "dip", "salsa",
    // A soup named after what is in it follows that food (burger: not a soup).
    "soup", "soups", "chowder"};
// Groups whose foods are logged cooked: the raw ones follow.
const std::vector<std::string_view> kMeatGroups = {"0500", "0700", "1000", "1300", "1500", "1700"};
// Sprouted and immature beans and peas (a vegetable in USDA's groups) are
// ranked with the legumes, after the mature ones people mean by the name.
const std::vector<std::string_view> kLegumeWords = {"beans", "peas", "cowpeas", "lentils", "soybeans", "chickpeas"};
const std::vector<std::string_view> kYoungLegumeWords = {"sprouted", "immature seeds"};
// A mix or powder made up ("prepared with water") is the dish itself.
const std::vector<std::string_view> kMadeUpFromWords = {"mix", "powder"};
// Said of what the food is only in the description's first two parts
// ("Wheat flour", "Seeds, sunflower seed flour"); later ("Pie, apple,
// commercially prepared, enriched flour") they say what it is made of.
const std::vector<std::string_view> kFirstPartWords = {"flour", "meal", "starch", "bran", "germ", "dip", "salsa"};

bool ParseOverrides(std::string_view text, std::map<std::string, std::string>& names, std::string& error) {
  names.clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  const auto ndb = table.Column("ndb_number");
  const auto name = table.Column("name");
  if (!ndb || !name) {
    error = "the override table needs the columns ndb_number and name";
    return false;
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    if (row.size() != table.header.size()) {
      error = "line " + std::to_string(table.lines[r]) + ": wrong number of fields";
      return false;
    }
    if (row[*name].empty() || row[*name].size() > naming::kNameLimit) {
      error = "line " + std::to_string(table.lines[r]) + ": the name must have 1 to 30 characters";
      return false;
    }
    if (!names.emplace(row[*ndb], row[*name]).second) {
      error = "line " + std::to_string(table.lines[r]) + ": USDA " + row[*ndb] + " is named twice";
      return false;
    }
  }
  return true;
}

bool ParseStaples(std::string_view text, std::set<std::string>& staples, std::string& error,
                  std::map<std::string, std::string>* secondMeasures, std::map<std::string, int>* stapleOrder) {
  staples.clear();
  if (secondMeasures != nullptr) secondMeasures->clear();
  if (stapleOrder != nullptr) stapleOrder->clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  const auto ndb = table.Column("ndb_number");
  if (!ndb) {
    error = "the staples table needs the column ndb_number";
    return false;
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    if (table.rows[r].size() != table.header.size()) {
      error = "line " + std::to_string(table.lines[r]) + ": wrong number of fields";
      return false;
    }
    if (!staples.insert(table.rows[r][*ndb]).second) {
      error = "line " + std::to_string(table.lines[r]) + ": USDA " + table.rows[r][*ndb] + " is listed twice";
      return false;
    }
    const auto second = table.Column("second_measure");
    if (second && secondMeasures != nullptr && !table.rows[r][*second].empty())
      (*secondMeasures)[table.rows[r][*ndb]] = table.rows[r][*second];
    if (stapleOrder != nullptr) (*stapleOrder)[table.rows[r][*ndb]] = static_cast<int>(r);
  }
  return true;
}

namespace {

struct Item {
  const usda::Food* food = nullptr;
  naming::Description description;
  std::vector<int> marks;  // naming::Mark of each part
  bool eager = false;  // also force the usual-case parts
  bool handNamed = false;
  bool distinguished = false;
  bool numbered = false;
  bool merged = false;
  std::string name;
  std::vector<std::string> portions;  // forms of the portion, with the sodium note
  std::string comment;  // the portion and what did not fit in the name
  std::string grams;
  // Values per portion, in thousandths; cholesterol < 0: not available.
  int64_t calories = 0;
  int64_t sodium = 0;
  int64_t cholesterol = -1;
  int64_t fat = 0;
  std::vector<std::string> mergedNdb;
  // Ranking.
  int tier = 0;
  int groupRank = 0;
  int processing = 0;
  int stapleOrder = 0;
  bool byProduct = false;
};

bool HasWord(const std::string& lower, std::string_view word) {
  auto isLetter = [](char ch) { return ch >= 'a' && ch <= 'z'; };
  for (size_t p = lower.find(word); p != std::string::npos; p = lower.find(word, p + 1)) {
    const size_t end = p + word.size();
    if ((p == 0 || !isLetter(lower[p - 1])) && (end == lower.size() || !isLetter(lower[end]))) return true;
  }
  return false;
}

std::string FirstPart(const std::string& lower) { return lower.substr(0, lower.find(',')); }

bool MadeUp(const std::string& lower) {
  return HasWord(lower, "prepared with water") || (HasWord(lower, "reconstituted") && !HasWord(lower, "not reconstituted")) ||
         HasWord(lower, "diluted");
}

// A concentrate, powder or mix made up with water is the drink itself:
// what it was made from does not count against it.
std::string MadeUpAsDrunk(const std::string& lower) {
  if (!MadeUp(lower)) return lower;
  std::string out = lower;
  for (std::string_view word : {"frozen concentrate", "concentrate", "powder", "dry mix", "mix", "prepared"})
    for (size_t p = out.find(word); p != std::string::npos; p = out.find(word)) out.erase(p, word.size());
  return out;
}

std::vector<std::string> Words(const std::string& lower) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : lower + " ") {
    if (ch >= 'a' && ch <= 'z') {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

std::string FirstWord(const std::string& lower) {
  const auto words = Words(lower);
  return words.empty() ? std::string() : words.front();
}

// "oranges" and "orange", "tomatoes" and "tomato" are one word here.
std::string Singular(std::string word) {
  if (word.size() > 4 && word.compare(word.size() - 3, 3, "oes") == 0) return word.substr(0, word.size() - 2);
  if (word.size() > 3 && word.back() == 's' && word[word.size() - 2] != 's') word.pop_back();
  return word;
}

// Makers of meat stand-ins only, whose descriptions seldom say so
// ("GARDENBURGER Flame Grilled Burger"): their foods follow the meat.
const std::vector<std::string_view> kStandInMakers = {"morningstar farms", "gardenburger", "loma linda",
                                                      "worthington"};

bool IsByProduct(const std::string& lower) {
  if (std::any_of(kStandInMakers.begin(), kStandInMakers.end(),
                  [&](std::string_view maker) { return lower.compare(0, maker.size(), maker) == 0; }))
    return true;
  const bool madeUp = HasWord(lower, "prepared") || HasWord(lower, "reconstituted");
  // The first two parts: a category head ("Seeds, sunflower seed flour")
  // may come before what the food is.
  const size_t firstComma = lower.find(',');
  const std::string firstPart =
      lower.substr(0, firstComma == std::string::npos ? firstComma : lower.find(',', firstComma + 1));
  return std::any_of(kByProductWords.begin(), kByProductWords.end(), [&](std::string_view word) {
    if (madeUp && std::find(kMadeUpFromWords.begin(), kMadeUpFromWords.end(), word) != kMadeUpFromWords.end())
      return false;
    if (std::find(kFirstPartWords.begin(), kFirstPartWords.end(), word) != kFirstPartWords.end())
      return HasWord(firstPart, word);
    return HasWord(lower, word);
  });
}

struct VitalWord {
  std::vector<std::string_view> usda;  // any of these in the USDA description
  std::vector<std::string_view> said;  // any of these in the name says it; the first is said
};
const std::vector<VitalWord> kVitalWords = {
    {{"concentrate", "concentrated"}, {"conc.", "concentrate"}},
    {{"dry mix"}, {"dry mix", "mix"}},
    {{"sugar-free", "sugar free"}, {"sugar-free", "sugar free"}},
    {{"low sodium", "low-sodium"}, {"low na", "low sodium"}},
    {{"fat free", "fat-free"}, {"fat-free", "fat free"}},
    {{"with skin", "meat and skin"}, {"w/ skin", "with skin"}},
    {{"drained"}, {"drained"}},
};
// "raw" first: it is said only where nothing after it says the food was cooked.
const std::vector<std::string_view> kStates = {"raw", "cooked", "roasted", "fried", "boiled", "baked", "broiled",
                                               "grilled", "braised", "stewed", "simmered", "steamed", "pan-fried",
                                               "microwaved", "toasted"};

int CountProcessingWords(const std::string& lower) {
  int n = 0;
  for (auto word : kProcessingWords)
    if (lower.find(word) != std::string::npos) ++n;
  return n;
}

// The portion followed by the details that tell the food from others of
// its name: the longest form of the measure that leaves room for all of
// them, else the form that leaves room for the most. The bare weight, the
// last form, is used only when no measure fits at all: a detail never
// takes the household measure's place.
std::string WithDetails(const std::vector<std::string>& portions, const std::vector<std::string>& details) {
  const size_t measures = portions.size() > 1 ? portions.size() - 1 : portions.size();
  std::string best;
  size_t bestCount = 0;
  for (size_t f = 0; f < measures; ++f) {
    std::string out = portions[f];
    size_t count = 0;
    for (const auto& d : details) {
      if (out.size() + 2 + d.size() <= kFoodCommentLength) {
        out += ", " + d;
        ++count;
      }
    }
    if (count == details.size()) return out;
    if (best.empty() || count > bestCount) {
      best = out;
      bestCount = count;
    }
  }
  return best;
}

std::string RoundedText(int64_t thousandths) { return usda::FormatThousandths(thousandths); }

bool SameValues(const Item& a, const Item& b) {
  return a.calories == b.calories && a.sodium == b.sodium && a.cholesterol == b.cholesterol && a.fat == b.fat;
}

// Two foods are the same food when what tells them apart is only detail
// (weight 3 or more: maker, grade, added vitamins, notes).
bool SameFood(const Item& a, const Item& b) {
  auto differsOnlyInDetail = [](const Item& x, const Item& y) {
    for (const auto& part : x.description.parts) {
      if (part.weight >= 3) continue;
      bool found = false;
      for (const auto& other : y.description.parts) found = found || other.key == part.key;
      if (!found) return false;
    }
    return true;
  };
  return differsOnlyInDetail(a, b) && differsOnlyInDetail(b, a);
}

// Two records never show the same name and comment, whatever their groups.
using NameKey = std::tuple<std::string, std::string, std::string>;  // "", name, comment in lower case

std::map<NameKey, std::vector<size_t>> Clashes(const std::vector<Item>& items) {
  std::map<NameKey, std::vector<size_t>> byName;
  for (size_t i = 0; i < items.size(); ++i)
    if (!items[i].merged) byName[{"", naming::Lower(items[i].name), naming::Lower(items[i].comment)}].push_back(i);
  for (auto it = byName.begin(); it != byName.end();) {
    if (it->second.size() < 2) {
      it = byName.erase(it);
    } else {
      ++it;
    }
  }
  return byName;
}

// The comment forms and the values of `item` for one portion of the food
// (none: 100 g).
void SetPortion(Item& item, const usda::Food& food, const usda::Portion* chosen) {
  usda::Portion measure;
  if (chosen != nullptr) {
    measure = *chosen;
    measure.measure = naming::ToAscii(measure.measure);
  }
  const usda::Portion* p = chosen == nullptr ? nullptr : &measure;
  const std::string grams = p == nullptr ? "100" : p->grams;
  item.grams = usda::FormatThousandths(usda::Thousandths(grams).value_or(0));
  const bool noSodium = food.sodium.empty();
  item.portions = usda::PortionForms(p, kFoodCommentLength - (noSodium ? kNoSodiumNote.size() : 0));
  if (noSodium)
    for (auto& form : item.portions) form += kNoSodiumNote;
  item.comment = item.portions.front();
  item.calories = usda::PerPortion(food.kcal.empty() ? "0" : food.kcal, grams, 0).value_or(0);
  item.sodium = noSodium ? 0 : usda::PerPortion(food.sodium, grams, 0).value_or(0);
  item.cholesterol = food.cholesterol.empty() ? -1 : usda::PerPortion(food.cholesterol, grams, 0).value_or(0);
  item.fat = usda::PerPortion(food.fat.empty() ? "0" : food.fat, grams, 2).value_or(0);
}

// What the name leaves out of the words that change the values is said at
// the start of the comment: "raw, 1 cup (140 g)".
std::string VitalWordsLeftOut(const Item& item) {
  const std::string desc = naming::Lower(naming::ToAscii(item.food->longDesc));
  // A detail that the builder already put after the portion counts as said.
  const std::string name = naming::Lower(item.name + " | " + item.comment);
  std::vector<std::string> out;
  for (const auto& vital : kVitalWords) {
    const bool inDesc = std::any_of(vital.usda.begin(), vital.usda.end(),
                                    [&](std::string_view w) { return HasWord(desc, w); });
    const bool inName = std::any_of(vital.said.begin(), vital.said.end(),
                                    [&](std::string_view w) { return name.find(w) != std::string::npos; });
    // Boiled vegetables are weighed drained: "boiled" says it.
    const bool usual = vital.said.front() == "drained" && HasWord(desc, "boiled") && HasWord(name, "boiled");
    if (inDesc && !inName && !usual) out.push_back(std::string(vital.said.front()));
  }
  // The state: the way it was cooked when the name says none.
  const bool stated = std::any_of(kStates.begin(), kStates.end(), [&](std::string_view w) { return HasWord(name, w); });
  if (!stated) {
    std::string_view last;
    size_t lastAt = 0;
    for (auto w : kStates)
      for (size_t p = desc.find(w); p != std::string::npos; p = desc.find(w, p + 1))
        if (HasWord(desc.substr(p, w.size()), w) && HasWord(desc, w) && (last.empty() || p >= lastAt)) {
          last = w;
          lastAt = p;
        }
    if (!last.empty() && !(last == "raw" && std::any_of(kStates.begin() + 1, kStates.end(), [&](std::string_view w) {
                             return HasWord(desc, w);
                           })))
      out.insert(out.begin(), std::string(last));
  }
  std::string text;
  for (const auto& w : out) text += w + ", ";
  return text;
}

// `prefix` before the comment, with a shorter form of the portion when
// the whole does not fit; the portion itself is never left out.
std::string WithPrefix(const std::string& prefix, const std::string& comment, const std::vector<std::string>& forms) {
  if (prefix.empty()) return comment;
  if (prefix.size() + comment.size() <= kFoodCommentLength) return prefix + comment;
  std::string details;
  for (const auto& form : forms)
    if (comment.compare(0, form.size(), form) == 0) {
      details = comment.substr(form.size());
      break;
    }
  // The details tell the food from another of its name: they stay, and
  // the prefix gives way when there is no room for both.
  for (const auto& form : forms)
    if (prefix.size() + form.size() + details.size() <= kFoodCommentLength) return prefix + form + details;
  return comment;
}

// The food's name cut to leave room for ", tag" at its end; empty when
// the tag is empty or leaves no room for what the food is.
std::string TaggedName(const Item& item, const std::string& tag) {
  constexpr size_t kLeastBase = 12;
  if (tag.empty() || tag.size() + 2 + kLeastBase > naming::kNameLimit) return {};
  std::vector<std::string> leftover;
  std::string base = naming::Compose(item.description, item.marks, &leftover, naming::kNameLimit - tag.size() - 2);
  while (!base.empty() && (base.back() == ' ' || base.back() == ',')) base.pop_back();
  if (base.size() < kLeastBase || naming::Lower(base).find(naming::Lower(tag)) != std::string::npos) return {};
  // What the food is (the first two parts of its name) and its fat level
  // stay, in the name or the comment.
  auto words = [](const std::string& text) {
    std::set<std::string> out;
    std::string word;
    for (char ch : naming::Lower(text) + " ") {
      if (ch == ' ' || ch == ',') {
        if (!word.empty()) out.insert(word);
        word.clear();
      } else {
        word.push_back(ch);
      }
    }
    return out;
  };
  // (How it is cooked comes back at the start of the comment when the
  // name loses it.)
  static const std::set<std::string> kStateWords = {"lean", "fat", "skin", "salted", "unsalted"};
  const size_t firstComma = item.name.find(',');
  const size_t secondComma = firstComma == std::string::npos ? firstComma : item.name.find(',', firstComma + 1);
  auto needed = words(item.name.substr(0, secondComma));
  for (const auto& word : words(item.name))
    if (kStateWords.count(word)) needed.insert(word);
  auto kept = words(base);
  kept.merge(words(item.comment));
  for (const auto& word : needed)
    if (!kept.count(word)) return {};
  return base + ", " + tag;
}

// The words of a USDA description, lower case, in order.
std::vector<std::string> DescriptionWords(const usda::Food& food) {
  std::vector<std::string> out;
  std::string word;
  for (char ch : naming::Lower(naming::ToAscii(food.longDesc)) + " ") {
    const bool inWord = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '%' || ch == '\'';
    if (inWord) {
      word.push_back(ch);
    } else if (!word.empty()) {
      out.push_back(word);
      word.clear();
    }
  }
  return out;
}

// The words of a description that can tell a food from another: words
// that say nothing alone are left out, and "no", "with" and the like are
// kept with the word that follows ("no salt", "with calcium").
std::vector<std::string> TellingWords(const usda::Food& food) {
  static const std::set<std::string> kEmpty = {"a",  "all", "and",  "been", "by",   "exposed", "for", "from", "have",
                                               "in", "is",  "may",  "of",   "on",   "or",      "the", "to",   "type",
                                               "using", "added", "made", "prepared", "includes", "product",
                                               "previously", "grades"};
  static const std::set<std::string> kJoined = {"no", "not", "without", "non", "with"};
  // A single letter belongs to the word before it ("vitamin d").
  std::vector<std::string> all;
  for (auto& word : DescriptionWords(food)) {
    if (word.size() == 1 && !all.empty() && std::isalpha(static_cast<unsigned char>(word[0]))) {
      all.back() += " " + word;
    } else {
      all.push_back(word);
    }
  }
  std::vector<std::string> out;
  for (size_t i = 0; i < all.size(); ++i) {
    if (kJoined.count(all[i])) {
      if (i + 1 < all.size() && !kEmpty.count(all[i + 1]) && !kJoined.count(all[i + 1])) {
        out.push_back(all[i] + " " + all[i + 1]);
        ++i;
      }
      continue;
    }
    if (kEmpty.count(all[i]) || all[i].find_first_not_of("0123456789-%") == std::string::npos) continue;
    out.push_back(all[i]);
  }
  return out;
}

// The telling words of the food that no other food of the clash has, in
// the order of its description.
std::vector<std::string> OwnWords(const Item& item, const std::vector<size_t>& members,
                                  const std::vector<Item>& items) {
  std::set<std::string> others;
  for (size_t m : members)
    if (&items[m] != &item)
      for (auto& word : TellingWords(*items[m].food)) others.insert(word);
  // As the description writes them, a maker in capitals in ordinary ones
  // ("CAMPBELL'S": "Campbell's").
  std::map<std::string, std::string> written;
  std::string token;
  for (char ch : naming::ToAscii(item.food->longDesc) + " ") {
    if (ch != ' ' && ch != ',' && ch != '(' && ch != ')') {
      token.push_back(ch);
      continue;
    }
    if (!token.empty() && token.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos && token.size() > 1)
      for (size_t i = 1; i < token.size(); ++i) token[i] = naming::Lower(std::string(1, token[i]))[0];
    if (!token.empty()) written.emplace(naming::Lower(token), token);
    token.clear();
  }
  auto asWritten = [&](const std::string& words) {
    std::string out, piece;
    for (char ch : words + " ") {
      if (ch != ' ') {
        piece.push_back(ch);
        continue;
      }
      const auto it = written.find(piece);
      out += (out.empty() ? "" : " ") + (it == written.end() ? piece : it->second);
      piece.clear();
    }
    return out;
  };
  std::vector<std::string> own;
  std::set<std::string> seen;
  for (auto& word : TellingWords(*item.food))
    if (!others.count(word) && seen.insert(word).second) own.push_back(asWritten(word));
  return own;
}

// The comment with what tells the food from the others of the clash after
// the portion: the brief tag where it fits, else as many as fit of the
// description's words that no other food of the clash has ("margarine",
// "without milk"). Empty when nothing fits.
std::string CommentTagged(const Item& item, const std::string& tag, const std::vector<size_t>& members,
                          const std::vector<Item>& items) {
  // The comment as it is, then with a shorter form of its measure
  // ("1 container (170 g)" for "1 container (6 oz) (170 g)"); never the
  // bare weight, the last form.
  std::vector<std::string> comments = {item.comment};
  const size_t measures = item.portions.size() > 1 ? item.portions.size() - 1 : 0;
  for (size_t f = 0; f < measures; ++f) {
    const size_t at = item.comment.find(item.portions[f]);
    if (at == std::string::npos) continue;
    const std::string before = item.comment.substr(0, at);
    const std::string after = item.comment.substr(at + item.portions[f].size());
    for (size_t g = f + 1; g < measures; ++g) comments.push_back(before + item.portions[g] + after);
    break;
  }
  auto appended = [&](const std::string& text) {
    for (const auto& comment : comments)
      if (comment.size() + 2 + text.size() <= kFoodCommentLength) return comment + ", " + text;
    return std::string();
  };
  if (!tag.empty() && naming::Lower(item.comment).find(naming::Lower(tag)) == std::string::npos)
    if (std::string tagged = appended(tag); !tagged.empty()) return tagged;
  std::string words;
  for (const auto& word : OwnWords(item, members, items)) {
    const std::string more = words.empty() ? word : words + " " + word;
    if (appended(more).empty()) break;
    words = more;
  }
  return words.empty() ? std::string() : appended(words);
}

Row MakeRow(const Item& item) {
  Row row;
  row.ndbNumber = item.food->ndbNumber;
  row.foodGroup = item.food->group;
  row.name = item.name;
  row.comment = item.comment;
  row.calories = RoundedText(item.calories);
  row.sodium = RoundedText(item.sodium);
  row.cholesterol = item.cholesterol < 0 ? "" : RoundedText(item.cholesterol);
  row.fat = RoundedText(item.fat);
  row.source = std::string(kSource);
  row.grams = item.grams;
  row.usdaDescription = naming::ToAscii(item.food->longDesc);
  for (const auto& n : item.mergedNdb) row.mergedNdb += (row.mergedNdb.empty() ? "" : " ") + n;
  row.nameRule = item.handNamed ? "override"
                 : item.numbered    ? "numbered"
                 : item.distinguished ? "distinguished"
                                      : "rules";
  return row;
}

}  // namespace

std::vector<Row> BuildTable(const std::vector<usda::Food>& foods, const std::vector<usda::Portion>& portions,
                            const std::map<std::string, std::string>& overrides,
                            const std::set<std::string>& staples, BuildStats& stats,
                            const BuildRules& buildRules) {
  stats = BuildStats{};
  stats.foods = foods.size();
  std::map<std::string, std::vector<usda::Portion>> listed;
  for (const auto& p : portions) listed[p.ndbNumber].push_back(p);
  static const std::vector<usda::Portion> kNone;
  auto listedFor = [&](const usda::Food& food) -> const std::vector<usda::Portion>& {
    const auto it = listed.find(food.ndbNumber);
    return it == listed.end() ? kNone : it->second;
  };

  // The first words of the fruits and vegetables: a fish or shellfish that
  // is a variety of that name ("roughy, orange", "sunfish, pumpkin seed")
  // keeps its place after them.
  std::set<std::string> plantHeads;
  for (const usda::Food& food : foods)
    if (food.groupCode == "0900" || food.groupCode == "1100") plantHeads.insert(Singular(FirstWord(naming::Lower(food.longDesc))));
  auto namedAfterPlant = [&](const std::string& lower) {
    size_t p = lower.find(',');
    if (p != std::string::npos) p = lower.find(',', p + 1);
    if (p == std::string::npos) return false;
    for (const std::string& word : Words(lower.substr(p)))
      if (plantHeads.count(Singular(word))) return true;
    return false;
  };

  std::vector<Item> items;
  items.reserve(foods.size());
  for (const usda::Food& food : foods) {
    Item item;
    item.food = &food;
    item.description = naming::Analyse(food.longDesc, food.groupCode);
    const portionrules::Rule* rule = portionrules::FindRule(buildRules.rules, food);
    const auto chosen = portionrules::Choose(listedFor(food), rule);
    if (!chosen) ++stats.noPortion;
    if (rule != nullptr && chosen) {
      for (const auto& wanted : rule->measures)
        if (portionrules::FindMeasure(listedFor(food), wanted)) {
          ++stats.byRule;
          break;
        }
    }
    SetPortion(item, food, chosen ? &*chosen : nullptr);
    if (food.sodium.empty()) ++stats.sodiumMissing;
    if (food.cholesterol.empty()) ++stats.cholesterolMissing;

    const std::string& g = food.groupCode;
    if (staples.count(food.ndbNumber)) {
      item.tier = -1;
      const auto place = buildRules.stapleOrder.find(food.ndbNumber);
      item.stapleOrder = place == buildRules.stapleOrder.end() ? 0 : place->second;
      ++stats.staples;
    } else if (g == "0300" || g == "3500") {
      item.tier = 3;
    } else if (g == "2100" || g == "3600") {
      item.tier = 2;
    } else if (g == "2200" || item.description.branded) {
      item.tier = 1;
    }
    const std::string lower = naming::Lower(food.longDesc);
    const bool legume = std::any_of(kLegumeWords.begin(), kLegumeWords.end(),
                                    [&](std::string_view w) { return HasWord(FirstPart(lower), w); });
    const bool young = std::any_of(kYoungLegumeWords.begin(), kYoungLegumeWords.end(),
                                   [&](std::string_view w) { return HasWord(lower, w); });
    std::string_view rankedGroup = g;
    if (g == "1100" && legume && young) rankedGroup = "1600";
    if (g == "1500" && namedAfterPlant(lower)) rankedGroup = "1000";
    const auto rank = std::find(kGroupOrder.begin(), kGroupOrder.end(), rankedGroup);
    item.groupRank = static_cast<int>(rank - kGroupOrder.begin());
    item.processing = CountProcessingWords(MadeUpAsDrunk(lower)) + (legume && young && HasWord(lower, "immature seeds") ? 1 : 0);
    // A concentrate is drunk diluted: the made-up drink first.
    if (HasWord(lower, "concentrate") && !MadeUp(lower)) ++item.processing;
    // Dry beans are eaten cooked: the raw seeds follow.
    if (g == "1600" && HasWord(lower, "mature seeds") && HasWord(lower, "raw")) ++item.processing;
    // Meat and fish are logged cooked: the raw cut follows the cooked ones.
    if (std::find(kMeatGroups.begin(), kMeatGroups.end(), g) != kMeatGroups.end() &&
        HasWord(naming::Lower(food.longDesc), "raw"))
      ++item.processing;
    item.byProduct = item.tier >= 0 && IsByProduct(naming::Lower(naming::ToAscii(food.longDesc)));
    items.push_back(std::move(item));
  }

  // What is made from a food follows every food of its kind, the makers'
  // and the restaurants' too; only baby foods and the American Indian and
  // Alaska Native foods come later.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::make_tuple(a.tier == 3, a.byProduct, a.tier, a.stapleOrder, a.groupRank, a.processing,
                           a.food->longDesc.size(), a.food->ndbNumber) <
           std::make_tuple(b.tier == 3, b.byProduct, b.tier, b.stapleOrder, b.groupRank, b.processing,
                           b.food->longDesc.size(), b.food->ndbNumber);
  });

  std::set<std::string> usedOverrides;
  for (Item& item : items) {
    const auto hand = overrides.find(item.food->ndbNumber);
    if (hand != overrides.end()) {
      item.name = hand->second;
      item.handNamed = true;
      usedOverrides.insert(hand->first);
    } else {
      item.marks.assign(item.description.parts.size(), naming::kPlain);
      item.name = naming::Compose(item.description, item.marks);
    }
  }
  for (const auto& [ndb, name] : overrides)
    if (!usedOverrides.count(ndb)) stats.problems.push_back("override for unknown USDA number " + ndb);
  if (stats.staples != staples.size()) stats.problems.push_back("the staples table names unknown USDA numbers");

  // Merge exact duplicates, then tell the rest apart.
  for (int round = 0; round < 12; ++round) {
    bool changed = false;
    for (auto& [key, members] : Clashes(items)) {
      // Exact duplicates: the later ones fold into the first.
      for (size_t a = 0; a < members.size(); ++a) {
        Item& first = items[members[a]];
        if (first.merged) continue;
        for (size_t b = a + 1; b < members.size(); ++b) {
          Item& other = items[members[b]];
          if (other.merged || !SameValues(first, other) || !SameFood(first, other)) continue;
          other.merged = true;
          first.mergedNdb.push_back(other.food->ndbNumber);
          for (const auto& n : other.mergedNdb) first.mergedNdb.push_back(n);
          other.mergedNdb.clear();
          changed = true;
        }
      }
      std::vector<size_t> left;
      for (size_t m : members)
        if (!items[m].merged) left.push_back(m);
      if (left.size() < 2) continue;
      // The parts that not every food of the clash has.
      std::map<std::string, size_t> holders;
      for (size_t m : left) {
        std::set<std::string> keys;
        for (const auto& part : items[m].description.parts) keys.insert(part.key);
        for (const auto& k : keys) ++holders[k];
      }
      bool forcedMore = false;
      for (size_t m : left) {
        Item& item = items[m];
        if (item.handNamed) continue;
        for (size_t i = 0; i < item.description.parts.size(); ++i) {
          const auto& part = item.description.parts[i];
          if (part.weight == 0 || item.marks[i] == naming::kForced) continue;
          if (holders[part.key] == left.size()) {
            // Said by all of them: it can make room for what is not. How
            // the food is cooked always stays.
            if (part.weight != 1) item.marks[i] = naming::kDemoted;
            continue;
          }
          if (part.weight == 4 && !item.eager) continue;
          item.marks[i] = naming::kForced;
          forcedMore = true;
        }
      }
      if (!forcedMore) {
        bool escalated = false;
        for (size_t m : left) {
          if (!items[m].eager) escalated = true;
          items[m].eager = true;
        }
        if (escalated) changed = true;
        continue;
      }
      for (size_t m : left) {
        Item& item = items[m];
        if (item.handNamed) continue;
        std::vector<std::string> leftover;
        const std::string name = naming::Compose(item.description, item.marks, &leftover);
        const std::string comment = WithDetails(item.portions, leftover);
        if (name != item.name || comment != item.comment) {
          item.name = name;
          item.comment = comment;
          item.distinguished = true;
          changed = true;
        }
      }
    }
    if (!changed) break;
  }

  // Whatever still clashes is numbered in record order, with the first
  // number that makes the name free in its group.
  std::set<NameKey> taken;
  for (const Item& item : items)
    if (!item.merged) taken.insert({"", naming::Lower(item.name), naming::Lower(item.comment)});
  for (auto& [key, members] : Clashes(items)) {
    // Before a number, what the food has that not every food of the clash
    // has ("select", "margarine", "bone-in") closes its name.
    std::map<std::string, size_t> holders;
    for (size_t m : members) {
      std::set<std::string> keys;
      for (const auto& part : items[m].description.parts) keys.insert(part.key);
      for (const auto& k : keys) ++holders[k];
    }
    int number = 2;
    for (size_t k = 1; k < members.size(); ++k) {
      Item& item = items[members[k]];
      if (!item.handNamed) {
        std::string tag;
        for (const auto& part : item.description.parts)
          if (holders[part.key] < members.size() && !part.brief.empty()) tag += (tag.empty() ? "" : ", ") + part.brief;
        const std::string tagged = TaggedName(item, tag);
        if (!tagged.empty()) {
          const NameKey named{"", naming::Lower(tagged), naming::Lower(item.comment)};
          if (!taken.count(named)) {
            item.name = tagged;
            item.distinguished = true;
            taken.insert(named);
            continue;
          }
        }
        // No room in the name: the comment says it after the portion.
        const std::string comment = CommentTagged(item, tag, members, items);
        if (!comment.empty()) {
          const NameKey commented{"", naming::Lower(item.name), naming::Lower(comment)};
          if (!taken.count(commented)) {
            item.comment = comment;
            item.distinguished = true;
            taken.insert(commented);
            continue;
          }
        }
        // Nor in the comment: the first word only this food has ends the
        // name, where the number would (a later one could mislead: "light"
        // of "ultraviolet light").
        if (const std::vector<std::string> own = OwnWords(item, members, items); !own.empty()) {
          const std::string named = TaggedName(item, own.front());
          const NameKey wordNamed{"", naming::Lower(named), naming::Lower(item.comment)};
          if (!named.empty() && !taken.count(wordNamed)) {
            item.name = named;
            item.distinguished = true;
            taken.insert(wordNamed);
            continue;
          }
        }
      }
      for (;; ++number) {
        const std::string suffix = " (" + std::to_string(number) + ")";
        std::string base = item.name;
        if (!item.handNamed) {
          std::vector<std::string> leftover;
          base = naming::Compose(item.description, item.marks, &leftover, naming::kNameLimit - suffix.size());
        }
        base = base.substr(0, std::min(base.size(), naming::kNameLimit - suffix.size()));
        while (!base.empty() && (base.back() == ' ' || base.back() == ',')) base.pop_back();
        const NameKey numbered{"", naming::Lower(base + suffix), naming::Lower(item.comment)};
        if (taken.count(numbered)) continue;
        item.name = base + suffix;
        item.numbered = true;
        taken.insert(numbered);
        ++stats.numbered;
        ++number;
        break;
      }
    }
  }
  for (const auto& [key, members] : Clashes(items))
    stats.problems.push_back("name still shared: " + std::get<1>(key) + " / " + std::get<2>(key));

  std::vector<Row> rows;
  std::vector<std::string> plainComments;  // each row's comment without the prefix
  for (const Item& item : items) {
    if (item.merged) {
      ++stats.merged;
      continue;
    }
    if (item.handNamed) ++stats.handNamed;
    if (item.distinguished) ++stats.distinguished;
    const std::string prefix = VitalWordsLeftOut(item);
    Row first = MakeRow(item);
    first.comment = WithPrefix(prefix, item.comment, item.portions);
    rows.push_back(std::move(first));
    plainComments.push_back(item.comment);
    const auto second = buildRules.secondMeasures.find(item.food->ndbNumber);
    if (second == buildRules.secondMeasures.end()) continue;
    const auto measure = portionrules::FindMeasure(listedFor(*item.food), second->second);
    if (!measure) {
      stats.problems.push_back("USDA " + item.food->ndbNumber + " lists no \"" + second->second + "\"");
      continue;
    }
    Item other = item;
    SetPortion(other, *item.food, &*measure);
    // The details that follow the first portion follow the second too.
    std::string details;
    for (const auto& form : item.portions)
      if (item.comment.compare(0, form.size(), form) == 0) {
        details = item.comment.substr(form.size());
        break;
      }
    for (const auto& form : other.portions)
      if (form.size() + details.size() <= kFoodCommentLength) {
        other.comment = form + details;
        break;
      }
    Row row = MakeRow(other);
    row.comment = WithPrefix(prefix, other.comment, other.portions);
    plainComments.push_back(other.comment);
    row.mergedNdb.clear();
    row.nameRule = std::string(kSecondPortionRule);
    rows.push_back(std::move(row));
    ++stats.secondPortions;
  }
  // A prefix must not make two records look the same: where it does, those
  // records keep the comments that told them apart.
  for (bool again = true; again;) {
    again = false;
    std::map<std::pair<std::string, std::string>, std::vector<size_t>> shown;
    for (size_t r = 0; r < rows.size(); ++r)
      shown[{naming::Lower(rows[r].name), naming::Lower(rows[r].comment)}].push_back(r);
    for (const auto& [key, members] : shown) {
      if (members.size() < 2) continue;
      for (size_t r : members) {
        if (rows[r].comment == plainComments[r]) continue;
        rows[r].comment = plainComments[r];
        again = true;
      }
    }
  }
  stats.rows = rows.size();
  return rows;
}

}  // namespace foodtable
