#include "naming.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <set>

#include "csv.h"
#include "food/keywords.h"

namespace naming {

namespace {

// ---------------------------------------------------------------- texts

bool IsUpper(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsLowerChar(char ch) { return ch >= 'a' && ch <= 'z'; }
bool IsLetter(char ch) { return IsUpper(ch) || IsLowerChar(ch); }
char ToLowerChar(char ch) { return IsUpper(ch) ? static_cast<char>(ch - 'A' + 'a') : ch; }
char ToUpperChar(char ch) { return IsLowerChar(ch) ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::string Squeeze(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(ch);
  }
  return csv::Trim(out);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : text) {
    if (ch == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(ch);
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

std::string JoinWords(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out.push_back(' ');
    out += w;
  }
  return out;
}

// ---------------------------------------------------------------- case

// Short all-capital words that are ordinary words, not initials.
// Initials of four letters or more that stay in capitals.
const std::set<std::string> kInitials = {"USDA", "NLEA", "BBQ", "UHT"};

const std::set<std::string> kShortWords = {"AND", "OF", "THE", "WITH", "FOR", "NO", "FAT", "BAR", "OAT", "MIX", "TEA",
                                           "HOT", "RED", "BIG", "ONE", "PIE", "JOY", "KIT", "TOP", "OUR", "NUT", "BUN",
                                           "DIP", "CUP", "POP", "MAX", "OH", "IN", "ON", "TO", "OR", "BY", "MY", "GO",
                                           "ALL", "LOW", "OAT", "ICE", "FOR", "BITE", "NEW", "HAM", "EGG", "BOO", "MR.",
                                           "PUFF", "KAT", "OZ", "LS", "SUB", "DR.", "MINI", "CAP'N", "N'"};

// "KELLOGG'S" -> "Kellogg's", "MALT-O-MEAL" -> "Malt-O-Meal", "McDONALD'S" ->
// "McDonald's"; initials such as "KFC" and "BBQ" stay as they are.
std::string RecaseWord(const std::string& word) {
  int letters = 0;
  bool lower = false;
  for (char ch : word) {
    letters += IsLetter(ch) ? 1 : 0;
    lower = lower || IsLowerChar(ch);
  }
  if (StartsWith(word, "Mc") && word.size() > 3 && IsUpper(word[2])) {
    return "Mc" + RecaseWord(word.substr(2));
  }
  if (lower || letters < 2 || kInitials.count(word)) return word;
  if (letters <= 3 && kShortWords.count(word) == 0) return word;
  std::string out;
  char previous = ' ';
  for (char ch : word) {
    if (IsLetter(ch)) {
      const bool startsPiece = !IsLetter(previous) && previous != '\'';
      out.push_back(startsPiece ? ch : ToLowerChar(ch));
    } else {
      out.push_back(ch);
    }
    previous = ch;
  }
  return out;
}

std::string Recase(std::string_view text) {
  std::vector<std::string> words = Words(text);
  for (auto& w : words) w = RecaseWord(w);
  return JoinWords(words);
}

// ---------------------------------------------------------------- parts

// Splits at commas and semicolons outside parentheses.
std::vector<std::string> SplitParts(std::string_view text) {
  std::vector<std::string> parts;
  std::string part;
  int depth = 0;
  for (char ch : text) {
    if (ch == '(') ++depth;
    if (ch == ')' && depth > 0) --depth;
    if ((ch == ',' || ch == ';') && depth == 0) {
      parts.push_back(Squeeze(part));
      part.clear();
    } else {
      part.push_back(ch);
    }
  }
  parts.push_back(Squeeze(part));
  std::vector<std::string> out;
  for (auto& p : parts)
    if (!p.empty()) out.push_back(p);
  return out;
}

// Takes the notes in parentheses out of a part.
std::string TakeNotes(const std::string& part, std::vector<std::string>& notes) {
  std::string main;
  std::string note;
  int depth = 0;
  for (char ch : part) {
    if (ch == '(') {
      if (depth++ == 0) {
        note = "(";
        continue;
      }
    }
    if (depth > 0) {
      note.push_back(ch);
      if (ch == ')' && --depth == 0) notes.push_back(Squeeze(note));
      continue;
    }
    main.push_back(ch);
  }
  if (depth > 0) notes.push_back(Squeeze(note + ")"));
  return Squeeze(main);
}

// ---------------------------------------------------------------- rules

struct PartRule {
  std::string_view usda;  // lower case, the whole part
  std::string_view full;  // empty: the part as it stands
  std::string_view brief;
  int weight;
};

// Whole parts, compared in lower case.
constexpr PartRule kPartRules[] = {
    // The usual case: said only when two foods differ in it.
    {"broilers or fryers", "broiler", "", 4},
    {"broiler or fryers", "broiler", "", 4},
    {"broilers", "broiler", "", 4},
    {"meat only", "meat only", "meat", 4},
    {"flesh only", "flesh only", "flesh", 4},
    {"commercial", "commercial", "comm.", 4},
    {"commercially prepared", "commercial", "comm.", 4},
    {"mixed species", "mixed species", "mixed", 4},
    {"mature seeds", "mature seeds", "mature", 4},
    {"all grades", "all grades", "all gr.", 4},
    {"separable lean and fat", "lean & fat", "w/ fat", 4},
    {"lean and fat", "lean & fat", "w/ fat", 4},
    {"fresh", "fresh", "", 4},
    {"salad or cooking", "", "", 4},
    {"cooking or salad", "", "", 4},
    {"year round average", "", "", 4},
    {"solids and liquids", "", "", 4},
    {"regular", "regular", "reg.", 4},
    {"unprepared", "unprepared", "", 4},
    {"ready-to-eat", "ready-to-eat", "", 4},
    {"ready to eat", "ready-to-eat", "", 4},
    {"ready-to-serve", "ready-to-serve", "", 4},
    {"ready to serve", "ready-to-serve", "", 4},
    {"dry heat", "dry heat", "", 4},
    {"moist heat", "moist heat", "", 4},
    {"enriched", "enriched", "enr.", 4},
    {"fluid", "fluid", "", 4},
    {"imported", "imported", "", 4},
    {"domestic", "domestic", "dom.", 4},
    {"without salt", "no salt", "", 4},
    {"without added salt", "no salt", "", 4},
    {"drained", "drained", "", 4},
    {"unheated", "unheated", "", 4},
    {"variety meats and by-products", "", "", 4},
    {"all classes", "all classes", "", 4},
    {"retail parts", "retail parts", "", 4},
    {"from whole bird", "whole bird", "", 4},
    {"domesticated", "domesticated", "", 4},
    {"bone-in", "bone-in", "", 4},
    {"not fortified", "not fortified", "unfort.", 4},
    {"unfortified", "unfortified", "unfort.", 4},
    {"with added ascorbic acid", "+vit. C", "", 3},
    {"with added vitamin c", "+vit. C", "", 3},
    {"without added ascorbic acid", "no added vit. C", "no vit. C", 3},
    {"without added vitamin c", "no added vit. C", "no vit. C", 3},
    {"with added calcium", "+calcium", "+Ca", 3},
    {"without added calcium", "no added calcium", "", 3},
    {"with added vitamin a and vitamin d", "+vit. A & D", "+A&D", 4},
    {"with added vitamin d", "+vit. D", "+D", 4},
    {"with added vitamin a", "+vit. A", "+A", 4},
    {"with added vitamin a palmitate", "+vit. A", "+A", 4},
    {"nfs", "", "", 4},
    {"not further specified", "", "", 4},
    {"includes usda commodity", "", "", 4},
    {"usda commodity", "USDA commodity", "", 4},
    {"not reconstituted", "not diluted", "", 4},
    // A frozen concentrate as sold and as drunk differ fourfold: always said.
    {"undiluted", "undiluted", "", 1},
    {"diluted with 3 volume water", "diluted", "", 1},
    {"diluted with 3 volume water without added ascorbic acid", "diluted", "", 1},
    {"as purchased", "as bought", "", 4},
    {"home-prepared", "homemade", "", 2},
    // Details that tell similar foods apart.
    {"separable lean only", "lean", "", 3},
    {"lean only", "lean", "", 3},
    {"choice", "choice", "", 3},
    {"select", "select", "", 3},
    {"prime", "prime", "", 3},
    {"boneless", "boneless", "", 4},
    {"unenriched", "unenriched", "unenr.", 3},
    {"with salt", "salted", "", 3},
    {"with added salt", "salted", "", 3},
    {"with salt added", "salted", "", 3},
    {"salt added", "salted", "", 3},
    {"no salt added", "no salt", "", 3},
    {"low sodium", "low sodium", "low Na", 3},
    {"low-sodium", "low sodium", "low Na", 3},
    {"reduced-sodium", "less sodium", "less Na", 3},
    {"reduced sodium", "less sodium", "less Na", 3},
    {"lower sodium", "less sodium", "less Na", 3},
    {"fortified", "fortified", "fort.", 3},
    {"restaurant-prepared", "restaurant", "rest.", 3},
    {"new zealand", "NZ", "", 3},
    {"australian", "Australian", "", 3},
    {"pasteurized", "pasteurized", "past.", 3},
    {"with ara and dha", "+ARA & DHA", "+ARA/DHA", 3},
    {"with added solution", "+solution", "", 3},
    {"lip-on", "lip-on", "", 3},
    {"lip off", "lip off", "", 3},
    {"with iron", "with iron", "w/ iron", 3},
    {"with ca prop", "w/ preservative", "", 3},
    {"roasting", "roasting", "", 3},
    {"stewing", "stewing", "", 3},
    {"capons", "capon", "", 3},
    {"young hen", "young hen", "", 3},
    {"young tom", "young tom", "", 3},
    {"fryer-roasters", "fryer-roaster", "", 3},
    {"distilled", "distilled", "", 3},
    {"gluten free", "gluten-free", "", 2},
    {"reduced sugar", "reduced-sugar", "less sugar", 2},
    {"homemade", "homemade", "", 2},
    {"plain", "plain", "", 2},
    {"low iron", "low iron", "", 3},
    // Detail.
    {"meat and skin", "with skin", "w/ skin", 2},
    {"with skin", "with skin", "w/ skin", 2},
    {"without skin", "no skin", "", 2},
    {"skin only", "skin only", "skin", 2},
    {"separable fat", "fat only", "fat", 2},
    {"composite of trimmed retail cuts", "composite", "comp.", 2},
    {"prepared from recipe", "homemade", "", 2},
    {"prepared-from-recipe", "homemade", "", 2},
    {"prepared-by-recipe", "homemade", "", 2},
    {"prepared by recipe", "homemade", "", 2},
    {"low fat", "low-fat", "", 2},
    {"lowfat", "low-fat", "", 2},
    {"reduced fat", "reduced-fat", "red. fat", 2},
    {"fat free", "fat-free", "", 2},
    {"fat-free", "fat-free", "", 2},
    {"nonfat", "nonfat", "", 2},
    {"sugar free", "sugar-free", "", 2},
    {"sugar-free", "sugar-free", "", 2},
    {"no sugar added", "no sugar added", "no sugar", 2},
    {"reduced calorie", "low-cal", "", 2},
    {"low calorie", "low-cal", "", 2},
    {"dry mix", "dry mix", "", 1},
    {"dry form", "dry", "", 1},
    {"frozen concentrate", "frozen conc.", "", 1},
    {"ready-to-drink", "ready-to-drink", "bottled", 1},
    {"ready to feed", "ready-to-feed", "liquid", 1},
    {"ready-to-feed", "ready-to-feed", "liquid", 1},
    {"liquid concentrate", "liquid conc.", "", 1},
    {"powder", "powder", "", 1},
    {"carbonated", "carbonated", "", 2},
};

// Parts of kPartRules said after the food and its cooking, never among
// the first search words.
constexpr std::string_view kPartsSaidLast[] = {"new zealand", "australian", "boneless", "bone-in"};

// Where the first word says how the food is prepared or kept.
const std::set<std::string> kStateWords = {
    "raw",        "cooked",      "boiled",     "roasted",     "baked",       "broiled",     "braised",
    "grilled",    "fried",       "pan-fried",  "deep-fried",  "stir-fried",  "steamed",     "stewed",
    "simmered",   "microwaved",  "toasted",    "smoked",      "canned",      "frozen",      "dried",
    "dry",        "dehydrated",  "pan-broiled", "pan-broil",  "pan-browned", "scrambled",   "poached",
    "hard-boiled", "heated",     "rotisserie", "barbecued",   "breaded",     "batter-dipped", "flour-coated",
    "prepared",   "reconstituted", "unheated", "uncooked",    "blanched",    "kippered",    "salted",
    "pickled",    "cured",       "fermented",  "refrigerated", "freeze-dried", "oven-heated", "fried,",
    "instant",    "stuffed",     "sauteed",    "pan-seared",  "glazed",      "candied",     "sweetened",
    "unsweetened", "brewed",     "toaster",    "fully",       "sun-dried",   "oil-roasted", "dry-roasted"};

// Ways of cooking that make a plain "cooked" before them say nothing.
const std::set<std::string> kCookingWords = {
    "boiled",   "roasted",    "baked",      "broiled",     "braised",     "grilled",    "fried",
    "pan-fried", "deep-fried", "stir-fried", "steamed",     "stewed",      "simmered",   "microwaved",
    "smoked",   "pan-broiled", "pan-broil", "pan-browned", "scrambled",   "poached",    "hard-boiled",
    "breaded",  "batter-dipped", "flour-coated", "rotisserie", "sauteed", "pan-seared", "heated", "blanched"};

// Words that say only that the food was cooked, not how.
constexpr std::string_view kVagueCookingWords[] = {"cooked", "heated", "prepared"};

// First parts that only name a kind of food: left out, the next part
// names the food. The tail, when given, is added as a detail.
struct HeadRule {
  std::string_view usda;
  std::string_view tail;
};
constexpr HeadRule kDroppedHeads[] = {
    {"beverages", ""},      {"beverage", ""},           {"alcoholic beverage", ""}, {"alcoholic beverages", ""},
    {"spices", ""},         {"nuts", ""},               {"seeds", ""},              {"fast foods", ""},
    {"fast food", ""},      {"game meat", ""},          {"mollusks", ""},           {"crustaceans", ""},
    {"fish", ""},           {"snacks", ""},             {"snack", ""},              {"candies", ""},
    {"restaurant", ""},     {"formulated bar", "bar"},  {"cereals ready-to-eat", "cereal"},
    {"cereals", "cereal"},  {"cereal", "cereal"},       {"usda commodity", ""},     {"usda commodity food", ""},
    {"school lunch", "school lunch"}, {"sweeteners", "sweetener"}, {"sweetener", "sweetener"},         {"frozen novelties", ""},
    {"leavening agents", ""}, {"toppings", "topping"}, {"desserts", ""},
    {"pie fillings", "pie filling"}, {"fruit", ""},      {"pasta mix", ""}};

// First parts that become the last word of the next part: "Soup, onion"
// -> "Onion soup". Not added when the food says it already: "kidney bean"
// says "beans".
struct SuffixHead {
  std::string_view usda;
  std::string_view saidBy;
};
constexpr SuffixHead kSuffixHeads[] = {{"soup", "soup"}, {"sauce", "sauce"}, {"gravy", "gravy"},
                                       {"oil", "oil"},   {"cheese", "cheese"}, {"beans", "bean"},
                                       {"vegetables", "vegetable"}, {"salad dressing", "dressing"}};

// First parts that only describe the food named after them.
const std::set<std::string> kDescribingHeads = {"canned", "frozen", "dried", "raw", "cooked", "dry", "tabletop"};

constexpr std::string_view kBabyFoodHeads[] = {"babyfood", "baby food"};

// After "Pork, cured": the part that says what the food is.
constexpr std::string_view kCuredPorkFoods[] = {"ham", "bacon"};

// Kinds of baby food that the next part says plainly enough.
const std::set<std::string> kBabyKinds = {"fruit", "vegetables", "vegetable", "dinner", "meat", "dessert", "snack",
                                          "fruit dessert", "dinner (with meat)"};

// Cuts of meat that a more exact cut after them makes unnecessary.
const std::set<std::string> kPrimalCuts = {"chuck", "loin", "short loin", "round", "rib", "plate", "shoulder",
                                           "leg", "brisket", "sirloin", "flank", "shank", "breast"};

// Words of a cut more exact than a primal one ("t-bone steak").
constexpr std::string_view kExactCutWords[] = {"steak", "roast", "chop", "tenderloin", "ribs", "round", "eye"};

// Pieces of a carcass: what a meat food is when one is named.
const std::set<std::string> kMeatPieces = {
    "giblets", "skin", "skin only", "fat only", "liver", "heart", "gizzard", "neck", "back", "wing", "wings",
    "leg", "thigh", "drumstick", "breast", "kidneys", "tongue", "brain", "brains", "tail", "feet", "spleen",
    "lungs", "pancreas", "thymus", "tripe", "ears", "jowl", "gizzards", "hearts", "livers"};

// Restaurant cuisines: a detail, said after the dish.
const std::set<std::string> kCuisines = {"chinese", "mexican", "latino", "italian", "family style", "japanese",
                                         "thai", "korean"};

// First parts known to people by another name; the USDA name follows as a
// detail.
struct RenamedHead {
  std::string_view group;  // empty: every group
  std::string_view usda;
  std::string_view name;
  std::string_view tail;
};
constexpr RenamedHead kRenamedHeads[] = {
    {"", "catsup", "Ketchup", "catsup"},
    {"", "frankfurter", "Hot dog", "frankfurter"},
    {"0800", "oats", "Oatmeal", ""},
    {"", "yambean", "Jicama", "yambean"},
    {"", "broadbeans", "Fava beans", "broadbeans"},
    {"", "balsam-pear", "Bitter gourd", "balsam-pear"},
    {"", "jellies", "Jelly", ""},
    // One bar is eaten; "bar" and "bars" are different keys.
    {"", "granola bars", "Granola bar", ""},
    {"", "milk shakes", "Milkshake", ""},
    {"", "cream substitute", "Coffee creamer", ""},
};

// Meats whose ground form is asked for as "ground beef".
const std::set<std::string> kGroundMeats = {"beef", "pork", "lamb", "veal", "chicken", "turkey"};

// Makers and chains: said last, as a detail. Compared in lower case with
// the start of a part; a part may name a maker and a product line.
const std::vector<std::string> kBrands = {
    "abbott nutrition", "abbott", "andrea's", "applebee's", "arby's", "archway", "archway home style cookies",
    "austin", "banquet", "barbara dee", "barbara's", "bear naked", "betty crocker", "bimbo", "bolthouse farms",
    "breyers", "burger king", "campbell's", "campbell's chunky", "campbell's chunky soups",
    "campbell's chunky microwavable bowls", "campbell's red and white",
    "campbell's red and white - microwaveable bowls", "campbell's soup on the go", "campbell's healthy request",
    "campbell's homestyle", "campbell's homestyle microwaveable bowls", "campbell's select harvest", "campbell's well yes!", "carrabba's italian grill",
    "cascadian farm", "chick-fil-a", "chobani", "continental mills", "cracker barrel", "crunchmaster", "cytosport",
    "dannon", "denny's", "digiorno", "domino's", "famous amos", "farley", "farley candy", "franco-american",
    "friday's", "fritolay", "gamesa", "general mills", "george weston bakeries", "gerber", "girl scouts",
    "glutino", "goya", "hain celestial group", "health valley", "healthy request", "heinz", "hershey",
    "hershey's", "hersheys", "hormel", "hormel always tender", "house foods", "hungry man", "interstate brands corp",
    "jackson's", "jimmy dean", "kashi", "keebler", "kellogg", "kellogg's", "kellog's", "kfc", "kraft",
    "kraft foods", "kretschmer", "krusteaz", "la moderna", "la ricura", "lifeway", "little caesars", "loma linda",
    "malt-o-meal", "mars snackfood us", "martha white foods", "mckee baking", "mcdonald's", "mead johnson",
    "mission", "mission foods", "prego pasta", "mom's best", "morningstar farms", "mother's", "murray", "nabisco", "naked juice",
    "nature's path", "nestle", "newman's own", "ocean spray", "odwalla", "old el paso", "olive garden",
    "on the border", "oscar mayer", "pace", "papa john's", "pbm products", "pepperidge farm", "pepsico quaker",
    "pillsbury", "pizza hut", "planters", "popeyes", "post", "prego", "quaker", "rudi's", "schar", "schiff",
    "silk", "smart soup", "smucker's", "subway", "sun country", "sunkist", "sunshine", "swanson", "t.g.i. friday's",
    "taco bell", "the coca-cola company", "udi's", "unilever", "van's", "vitasoy usa", "wend'ys", "wendy's",
    "worthington", "m&m mars", "hormel", "healthy choice", "gardenburger", "lipton", "stove top", "uncle ben's",
    "uncle bens", "kraft breakstone's", "kraft breakstone's free", "pepsico", "nfsmi", "usda commodity"};

// Words that cannot end a part that was cut short.
const std::set<std::string> kDanglingWords = {"&",  "w/",    "w/o",  "with", "without", "and", "of",  "or",
                                              "in", "from",  "for",  "to",   "added",   "the", "a",   "made",
                                              "on", "style", "type", "plus", "+",       "by",  "lip", "no"};

// Words shortened when a part is shown briefly.
const std::map<std::string, std::string> kAbbreviations = {
    {"with", "w/"},          {"without", "w/o"},     {"and", "&"},          {"chocolate", "choc."},
    {"vanilla", "van."},     {"package", "pkg."},    {"prepared", "prep."}, {"concentrate", "conc."},
    {"condensed", "cond."},  {"reduced", "red."},    {"sodium", "Na"},      {"calorie", "cal."},
    {"calories", "cal."},    {"fortified", "fort."}, {"enriched", "enr."},  {"unenriched", "unenr."},
    {"vegetable", "veg."},   {"vegetables", "veg."}, {"regular", "reg."},   {"medium", "med."},
    {"large", "lg."},        {"small", "sm."},       {"original", "orig."},
    {"flavored", "flav."},   {"unsweetened", "unsweet."}, {"sweetened", "sweet."}, {"ounce", "oz"},
    {"ounces", "oz"},        {"tablespoon", "tbsp"}, {"teaspoon", "tsp"},   {"pieces", "pcs."},
    {"including", "incl."},  {"dehydrated", "dehydr."}, {"refrigerated", "refrig."}, {"powder", "powd."},     {"powdered", "powd."},  {"approximately", "approx."}, {"imitation", "imit."},
    {"vitamin", "vit."},     {"substitute", "subst."}, {"shredded", "shred."},
    {"chopped", "chop."},    {"assorted", "asst."},  {"traditional", "trad."}, {"pasteurized", "past."},
    {"processed", "proc."},  {"process", "proc."},   {"mozzarella", "mozz."}, {"parmesan", "parm."},
    {"frozen", "frz."},      {"concentrated", "conc."}, {"sandwich", "sandw."},
    {"container", "cont."}, {"strawberry", "strawb."}, {"unprepared", "unprep."},
    {"mixture", "mix"}, {"especially", "esp."}, {"industrial", "ind."}, {"hydrogenated", "hydrog."}, {"partially", "part."}, {"homestyle", "home-style"}};

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (auto& ch : out) ch = ToLowerChar(ch);
  return out;
}

// The search keys a name by its first three words, five letters each, and
// "choc." makes the key CHOC., not the CHOCO of chocolate: a food shortened
// there is not found by the word people type. Tells whether `word` (as it
// stands in a name, with a trailing comma) is such an abbreviation.
bool ChangesItsKey(std::string_view word) {
  while (!word.empty() && word.back() == ',') word.remove_suffix(1);
  if (word.size() < 3 || word.back() != '.') return false;
  const std::string lower = Lowered(word);
  for (const auto& [full, abbreviation] : kAbbreviations)
    if (abbreviation == lower) return lower.size() - 1 < 5 || full.substr(0, 5) != lower.substr(0, 5);
  return false;
}

// The word of `full` that `abbreviation` shortens, capitalised as the
// abbreviation is; empty when there is none.
std::string WrittenOut(std::string_view abbreviation, std::string_view full) {
  std::string_view core = abbreviation;
  std::string trail;
  while (!core.empty() && core.back() == ',') {
    trail.push_back(',');
    core.remove_suffix(1);
  }
  const std::string lower = Lowered(core);
  for (std::string word : Words(full)) {
    while (!word.empty() && (word.back() == ',' || word.back() == ')')) word.pop_back();
    const auto it = kAbbreviations.find(Lowered(word));
    if (it == kAbbreviations.end() || it->second != lower) continue;
    if (!core.empty() && IsUpper(core[0])) word[0] = ToUpperChar(word[0]);
    return word + trail;
  }
  return {};
}

// Whether a word counts among the three the search keys a name by: the
// search's own rule, which passes over short and stop words.
bool IsKeyWord(std::string_view word) { return !MakeKeywords(word)[0].empty(); }

std::string Abbreviate(std::string_view text) {
  std::vector<std::string> words = Words(text);
  for (auto& w : words) {
    std::string core = w;
    std::string trail;
    while (!core.empty() && (core.back() == ',' || core.back() == ')')) {
      trail.insert(trail.begin(), core.back());
      core.pop_back();
    }
    auto it = kAbbreviations.find(Lowered(core));
    if (it != kAbbreviations.end()) {
      std::string abbreviation = it->second;
      if (!core.empty() && IsUpper(core[0]) && !abbreviation.empty()) abbreviation[0] = ToUpperChar(abbreviation[0]);
      w = abbreviation + trail;
    }
  }
  // "w/ x" reads as well as "with x"; keep the blank so that "w/" stays a
  // word of its own.
  return JoinWords(words);
}

const PartRule* FindPartRule(const std::string& lower) {
  for (const auto& rule : kPartRules)
    if (rule.usda == lower) return &rule;
  return nullptr;
}

std::string FirstWord(const std::string& lower) {
  const size_t blank = lower.find(' ');
  return blank == std::string::npos ? lower : lower.substr(0, blank);
}

// "85% lean meat / 15% fat" -> "85% lean".
bool LeanShare(const std::string& lower, std::string& out) {
  const size_t percent = lower.find("% lean");
  if (percent == std::string::npos || percent == 0) return false;
  size_t start = percent;
  while (start > 0 && (std::isdigit(static_cast<unsigned char>(lower[start - 1])) || lower[start - 1] == '.'))
    --start;
  if (start == percent) return false;
  out = lower.substr(start, percent - start) + "% lean";
  return true;
}

// 'trimmed to 1/8" fat' -> '1/8" trim'.
bool TrimLevel(const std::string& lower, std::string& full, std::string& brief) {
  if (!StartsWith(lower, "trimmed to ")) return false;
  std::string rest = lower.substr(11);
  const size_t quote = rest.find('"');
  if (quote == std::string::npos) return false;
  // The inch sign reads badly in a name: 'trimmed to 1/8" fat' -> "1/8 in trim".
  brief = rest.substr(0, quote) + " in";
  full = brief + " trim";
  return true;
}

bool MatchesBrand(const std::string& lower, size_t& length) {
  length = 0;
  for (const auto& brand : kBrands) {
    if (brand.size() <= length) continue;
    if (lower == brand || (StartsWith(lower, brand) && lower.size() > brand.size() && lower[brand.size()] == ' '))
      length = brand.size();
  }
  return length > 0;
}

std::string CapitalizeFirst(std::string text) {
  for (auto& ch : text) {
    if (IsLetter(ch)) {
      ch = ToUpperChar(ch);
      break;
    }
    if (ch != '(' && ch != '"' && ch != '\'') break;
  }
  return text;
}


// ---------------------------------------------------------------- analysis

// Weights a part has besides the five of naming.h while it is analysed.
constexpr int kUnset = -1;  // no rule has weighed it yet
constexpr int kHidden = 5;  // never said

struct RawPart {
  std::string text;
  int weight = kUnset;
  std::string brief;
  bool brand = false;
  bool note = false;
  bool last = false;  // said after everything else (origin, cuisine)
  int follows = -1;   // said right after this part instead of in its place

  bool Unset() const { return weight < 0; }
  bool Plain() const { return !brand && !note; }
};

// A description on its way to parts; the passes below rework it in turn.
struct Draft {
  std::vector<RawPart> parts;
  std::string_view group;
  bool branded = false;
  size_t head = 0;   // the part that says what the food is
  std::string tail;  // a detail the USDA says in a dropped or renamed head

  bool Has(size_t i) const { return i < parts.size(); }
  std::string LowerText(size_t i) const { return Lowered(parts[i].text); }
  // The first part from `from` on that is not a maker or a note.
  size_t FirstPlain(size_t from) const {
    for (size_t i = from; i < parts.size(); ++i)
      if (parts[i].Plain()) return i;
    return parts.size();
  }
};

// Food groups whose foods are cut from a carcass.
constexpr std::string_view kPoultryGroup = "0500";
constexpr std::string_view kPorkGroup = "1000";
constexpr std::string_view kMeatGroups[] = {kPorkGroup, "1300", "1700"};

bool IsMeatGroup(std::string_view group) {
  return std::find(std::begin(kMeatGroups), std::end(kMeatGroups), group) != std::end(kMeatGroups);
}

template <size_t N>
bool IsOneOf(std::string_view text, const std::string_view (&words)[N]) {
  return std::find(std::begin(words), std::end(words), text) != std::end(words);
}

template <size_t N>
bool StartsWithOneOf(std::string_view text, const std::string_view (&prefixes)[N]) {
  return std::any_of(std::begin(prefixes), std::end(prefixes), [&](std::string_view p) { return StartsWith(text, p); });
}

// -------------------------------------------------- reading the parts

// "ham -- water added" is two parts: the dashes would become a word.
std::vector<std::string> SplitDescription(std::string_view longDesc) {
  std::string ascii = ToAscii(longDesc);
  for (size_t p = ascii.find(" -- "); p != std::string::npos; p = ascii.find(" -- ", p)) ascii.replace(p, 4, ", ");
  return SplitParts(ascii);
}

// A maker at the start of the part goes last; the rest of it stays.
void TakeBrands(std::string& main, Draft& draft) {
  size_t length = 0;
  while (!main.empty() && MatchesBrand(Lowered(main), length)) {
    RawPart brand;
    brand.text = main.substr(0, length);
    brand.brand = true;
    brand.weight = 3;
    draft.parts.push_back(brand);
    draft.branded = true;
    main = csv::Trim(main.substr(length));
    if (!main.empty() && main[0] == '-') main = csv::Trim(main.substr(1));
  }
}

// A size in inches before the food ('14" Cheese Pizza') would take the
// first search word: it follows the food as a detail ("14 in").
std::string TakeInchSize(std::string& main) {
  size_t digits = 0;
  while (digits < main.size() && main[digits] >= '0' && main[digits] <= '9') ++digits;
  if (digits == 0 || digits + 2 >= main.size() || main[digits] != '"' || main[digits + 1] != ' ') return "";
  std::string size = main.substr(0, digits) + " in";
  main = main.substr(digits + 2);
  return size;
}

void AddPart(const std::string& text, Draft& draft) {
  std::vector<std::string> notes;
  std::string main = TakeNotes(Recase(text), notes);
  if (StartsWith(Lowered(main), "and ")) main = main.substr(4);  // "meat and skin, and giblets"
  TakeBrands(main, draft);
  const std::string size = TakeInchSize(main);
  if (!main.empty()) {
    RawPart plain;
    plain.text = main;
    draft.parts.push_back(plain);
  }
  if (!size.empty()) {
    RawPart inches;
    inches.text = size;
    inches.weight = 2;
    draft.parts.push_back(inches);
  }
  for (const auto& note : notes) {
    RawPart n;
    n.text = note;
    n.note = true;
    n.weight = 4;
    draft.parts.push_back(n);
  }
}

Draft ReadParts(std::string_view longDesc, std::string_view groupCode) {
  Draft draft;
  draft.group = groupCode;
  for (const std::string& text : SplitDescription(longDesc)) AddPart(text, draft);
  draft.head = draft.FirstPlain(0);
  return draft;
}

// -------------------------------------------------- the head

// "Nuts, almonds": the next part names the food.
void DropKindHead(Draft& d) {
  if (!d.Has(d.head)) return;
  const std::string lower = d.LowerText(d.head);
  for (const auto& rule : kDroppedHeads) {
    if (lower == rule.usda && d.Has(d.FirstPlain(d.head + 1))) {
      d.parts[d.head].weight = kHidden;
      d.tail = rule.tail;
      d.head = d.FirstPlain(d.head + 1);
      return;
    }
  }
}

// A part that only describes ("Sugar free", "canned") is not what the
// food is, nor is a product line that the next part says again
// ("SpaghettiOs, SpaghettiOs with Meatballs").
void SkipDescribingHeads(Draft& d) {
  while (d.Has(d.head)) {
    const std::string lower = d.LowerText(d.head);
    const size_t next = d.FirstPlain(d.head + 1);
    if (!d.Has(next)) return;
    if (FindPartRule(lower) || kDescribingHeads.count(lower)) {
      d.parts[d.head].follows = static_cast<int>(next);
    } else if (StartsWith(d.LowerText(next), lower)) {
      d.parts[d.head].weight = kHidden;
    } else {
      return;
    }
    d.head = next;
  }
}

// `lower` is the head as the USDA spells it, before any of these renames.
void RenameByTable(Draft& d, const std::string& lower) {
  for (const auto& rename : kRenamedHeads) {
    if (lower == rename.usda && (rename.group.empty() || rename.group == d.group)) {
      d.parts[d.head].text = std::string(rename.name);
      d.tail = rename.tail;
    }
  }
}

void NameGroundMeat(Draft& d, const std::string& lower) {
  const size_t next = d.FirstPlain(d.head + 1);
  if (kGroundMeats.count(lower) && d.Has(next) && d.LowerText(next) == "ground") {
    d.parts[d.head].text = "Ground " + lower;
    d.parts[next].weight = kHidden;
  }
}

// Pork chops are asked for by that name.
void NamePorkChop(Draft& d, const std::string& lower) {
  if (d.group != kPorkGroup || lower != "pork") return;
  for (auto& p : d.parts) {
    if (p.note && Lowered(p.text) == "(chops)") {
      d.parts[d.head].text = "Pork chop";
      p.weight = kHidden;
    }
  }
}

void NameHead(Draft& d) {
  if (!d.Has(d.head)) return;
  const std::string lower = d.LowerText(d.head);
  RenameByTable(d, lower);
  NameGroundMeat(d, lower);
  NamePorkChop(d, lower);
}

// The food may come after parts that describe it: "Sauce, homemade,
// white" -> "White sauce, homemade".
bool MakeHeadASuffix(Draft& d) {
  const std::string lower = d.LowerText(d.head);
  const auto* suffix = std::find_if(std::begin(kSuffixHeads), std::end(kSuffixHeads),
                                    [&](const SuffixHead& rule) { return rule.usda == lower; });
  if (suffix == std::end(kSuffixHeads)) return false;
  const size_t next = d.FirstPlain(d.head + 1);
  size_t food = next;
  while (d.Has(food) && FindPartRule(d.LowerText(food))) food = d.FirstPlain(food + 1);
  if (!d.Has(food) || kStateWords.count(FirstWord(d.LowerText(food)))) return false;
  for (size_t j = next; j < food; j = d.FirstPlain(j + 1)) d.parts[j].follows = static_cast<int>(food);
  if (d.LowerText(food).find(suffix->saidBy) == std::string::npos) d.parts[food].text += " " + lower;
  d.parts[d.head].weight = kHidden;
  d.head = food;
  return true;
}

bool NameBabyFood(Draft& d) {
  if (!IsOneOf(d.LowerText(d.head), kBabyFoodHeads)) return false;
  d.parts[d.head].text = "Baby food";
  d.parts[d.head].weight = 0;
  const size_t next = d.FirstPlain(d.head + 1);
  if (d.Has(next) && kBabyKinds.count(d.LowerText(next)) && d.Has(d.FirstPlain(next + 1))) d.parts[next].weight = 4;
  return true;
}

// "Pork, cured, ham": the ham is what the food is.
bool NameCuredPork(Draft& d) {
  const size_t next = d.FirstPlain(d.head + 1);
  if (d.LowerText(d.head) != "pork" || !d.Has(next) || d.LowerText(next) != "cured") return false;
  const size_t after = d.FirstPlain(next + 1);
  if (d.Has(after) && StartsWithOneOf(d.LowerText(after), kCuredPorkFoods)) {
    d.parts[d.head].weight = 4;
    d.parts[next].weight = 4;
    d.head = after;
  }
  return true;
}

// The first whose head it is reworks it.
constexpr bool (*kHeadRules[])(Draft&) = {MakeHeadASuffix, NameBabyFood, NameCuredPork};

void ReorderHead(Draft& d) {
  if (!d.Has(d.head)) return;
  for (auto rule : kHeadRules)
    if (rule(d)) return;
}

// -------------------------------------------------- each part's form

// Each returns whether the part is one it knows.
bool ApplyPartRule(RawPart& p, const std::string& lower, bool) {
  const PartRule* rule = FindPartRule(lower);
  if (rule == nullptr) return false;
  p.weight = std::max(p.weight, rule->weight);
  if (!rule->full.empty()) p.text = std::string(rule->full);
  if (!rule->brief.empty()) p.brief = std::string(rule->brief);
  if (rule->full.empty() && rule->weight == 4) p.text = "";
  if (IsOneOf(lower, kPartsSaidLast)) p.last = true;
  return true;
}

bool ApplyTrimLevel(RawPart& p, const std::string& lower, bool) {
  std::string full;
  std::string brief;
  if (!TrimLevel(lower, full, brief)) return false;
  p.text = full;
  p.brief = brief;
  if (p.Unset()) p.weight = 3;
  return true;
}

bool ApplyLeanShare(RawPart& p, const std::string& lower, bool) {
  std::string full;
  if (!LeanShare(lower, full)) return false;
  p.text = full;
  p.brief = full.substr(0, full.find(' '));
  if (p.Unset()) p.weight = 0;  // what ground meat is
  return true;
}

// "NS as to form": the USDA does not know, so neither does the name.
bool ApplyNotSpecified(RawPart& p, const std::string& lower, bool) {
  if (!StartsWith(lower, "ns as")) return false;
  p.weight = 4;
  return true;
}

bool ApplyPreparedWith(RawPart& p, const std::string& lower, bool) {
  if (!StartsWith(lower, "prepared with ")) return false;
  p.text = "made with " + p.text.substr(14);
  p.brief = "w/ " + p.text.substr(10);
  if (p.Unset()) p.weight = 2;
  return true;
}

bool ApplyCuisine(RawPart& p, const std::string& lower, bool) {
  if (!kCuisines.count(lower)) return false;
  p.weight = 3;
  p.last = true;
  return true;
}

bool ApplyStateWord(RawPart& p, const std::string& lower, bool isHead) {
  if (isHead || !kStateWords.count(FirstWord(lower))) return false;
  if (p.Unset()) p.weight = 1;
  return true;
}

// The first that knows a part decides its form and weight.
using FormRule = bool (*)(RawPart& part, const std::string& lower, bool isHead);
constexpr FormRule kFormRules[] = {ApplyPartRule,     ApplyTrimLevel, ApplyLeanShare, ApplyNotSpecified,
                                   ApplyPreparedWith, ApplyCuisine,   ApplyStateWord};

void ApplyFormRules(Draft& d) {
  for (size_t i = 0; i < d.parts.size(); ++i) {
    RawPart& p = d.parts[i];
    if (!p.Plain() || p.weight == kHidden) continue;
    const std::string lower = Lowered(p.text);
    // An Italian sausage is a kind of sausage, not a restaurant's dish.
    if (d.group == "0700" && kCuisines.count(lower)) continue;
    for (FormRule rule : kFormRules)
      if (rule(p, lower, i == d.head)) break;
  }
}

// -------------------------------------------------- cooking

// Whether a part after `i` says how the food was cooked; `plainCooked`:
// "cooked" alone counts too.
bool CookedLater(const Draft& d, size_t i, bool plainCooked) {
  for (size_t j = i + 1; j < d.parts.size(); ++j) {
    const std::string first = FirstWord(d.LowerText(j));
    if ((plainCooked && first == "cooked") || kCookingWords.count(first)) return true;
  }
  return false;
}

// A food cooked from raw is not raw ("Apples, raw, without skin, cooked").
void UnsayRawWhenCooked(Draft& d) {
  for (size_t i = 0; i < d.parts.size(); ++i)
    if (i != d.head && d.LowerText(i) == "raw" && CookedLater(d, i, true))
      d.parts[i].text = "";
}

// A dry mix made up with milk is no longer dry: say what it was made with.
void SayWhatDryMixWasMadeWith(Draft& d) {
  for (size_t i = 0; i < d.parts.size(); ++i) {
    if (d.LowerText(i) != "dry mix") continue;
    for (size_t j = i + 1; j < d.parts.size(); ++j) {
      if (!StartsWith(d.LowerText(j), "made with ")) continue;
      d.parts[i].text = "mix";
      d.parts[i].weight = 2;
      d.parts[j].weight = 1;
      break;
    }
  }
}

// "cooked" before the way it was cooked says nothing.
void DropVagueCooking(Draft& d) {
  for (size_t i = 0; i < d.parts.size(); ++i)
    if (IsOneOf(d.LowerText(i), kVagueCookingWords) && CookedLater(d, i, false))
      d.parts[i].weight = 4;
}

// -------------------------------------------------- what the food is

// "t-bone steak" after "short loin"; "steak" alone is not exact enough.
bool NamesExactCut(const std::string& lower, const std::string& primal) {
  bool cut = lower.find(primal) != std::string::npos;  // "loin", "top loin"
  for (auto c : kExactCutWords) cut = cut || lower.find(c) != std::string::npos;
  return cut && lower.find(' ') != std::string::npos;
}

// Meat: a primal cut is only a detail when a more exact cut follows.
void DemotePrimalCut(Draft& d) {
  if (!IsMeatGroup(d.group)) return;
  size_t second = d.FirstPlain(d.head + 1);
  while (d.Has(second) && !d.parts[second].Unset()) second = d.FirstPlain(second + 1);
  if (!d.Has(second) || !kPrimalCuts.count(d.LowerText(second))) return;
  RawPart& primal = d.parts[second];
  if (d.parts[d.head].text == "Pork chop" && d.Has(d.FirstPlain(second + 1))) primal.weight = 3;
  const std::string primalLower = Lowered(primal.text);
  for (size_t j = second + 1; j < d.parts.size() && primal.Unset(); ++j) {
    const RawPart& p = d.parts[j];
    if (!p.Plain() || !p.Unset()) continue;
    if (NamesExactCut(d.LowerText(j), primalLower)) primal.weight = 3;
  }
}

// The piece of the animal when one is named ("giblets", "skin only").
size_t FindCarcassPiece(const Draft& d) {
  if (!IsMeatGroup(d.group) && d.group != kPoultryGroup) return d.parts.size();
  for (size_t j = d.head + 1; j < d.parts.size(); ++j) {
    const RawPart& p = d.parts[j];
    if (!p.Plain() || p.weight == kHidden || p.weight == 1) continue;
    const std::string lower = d.LowerText(j);
    const std::string first = FirstWord(lower);
    if (kMeatPieces.count(lower) || (kMeatPieces.count(first) && (lower == first + " only" || lower == first + " meat")))
      return j;
  }
  return d.parts.size();
}

// What the food is: the head and the next part without a rule, or for
// meat the head and the piece of the animal.
void MarkWhatTheFoodIs(Draft& d) {
  if (!d.Has(d.head)) return;
  d.parts[d.head].weight = 0;
  if (const size_t piece = FindCarcassPiece(d); d.Has(piece)) {
    d.parts[piece].weight = 0;
    return;
  }
  for (size_t j = d.head + 1; j < d.parts.size(); ++j) {
    RawPart& p = d.parts[j];
    if (!p.Plain() || p.weight == kHidden) continue;
    if (p.Unset()) p.weight = 0;
    if (p.weight == 0) break;
    if (p.weight == 1) break;  // "Apples, raw, ...": the head says enough
  }
}

// Orders are ten apart so that a part said after another (+5) fits
// between; origins and cuisines come late (1000+), then the tail (1500),
// makers last (2000+).
Description Finish(const Draft& d) {
  Description description;
  description.branded = d.branded;
  for (size_t i = 0; i < d.parts.size(); ++i) {
    const RawPart& p = d.parts[i];
    if (p.weight == kHidden || csv::Trim(p.text).empty()) continue;
    const int order = 10 * static_cast<int>(i + 1);
    Part part;
    part.full = p.text;
    part.brief = p.brief.empty() ? Abbreviate(p.text) : p.brief;
    part.weight = p.Unset() ? 2 : p.weight;
    part.order = p.brand ? 2000 + order : (p.last ? 1000 + order : order);
    if (p.follows >= 0) part.order = 10 * (p.follows + 1) + 5;
    part.key = Lowered(p.text);
    description.parts.push_back(part);
  }
  if (!d.tail.empty()) {
    const auto says = [&](const Part& part) { return part.key.find(d.tail) != std::string::npos; };
    if (std::none_of(description.parts.begin(), description.parts.end(), says))
      description.parts.push_back({d.tail, d.tail, 3, 1500, d.tail});
  }
  return description;
}

// ---------------------------------------------------------------- names

// Where a part comes in a name, by its weight and mark: 0 what the food
// is; 1 forced state; 2 state; 3 other forced parts; 4 detail;
// 5 distinguishing detail; 6 demoted; 7 never.
constexpr int kNever = 7;
struct RankRow {
  int plain;
  int forced;
  int demoted;
};
// One row for each weight of naming.h; a usual-case part (4) only when forced.
constexpr RankRow kRanks[] = {{0, 0, 0}, {2, 1, 6}, {4, 3, 6}, {5, 3, 6}, {kNever, 3, kNever}};
constexpr RankRow kOtherWeightRank = {kNever, 3, 6};

// Parts up to this rank are said even when they must be shortened or cut.
constexpr int kMustSay = 3;
// Up to this rank a part may join the head words to make room.
constexpr int kMayJoinHead = 2;

// "Rice and" -> "Rice": the last word needs a next one.
std::string DropDanglingWords(std::string_view text) {
  std::vector<std::string> kept = Words(text);
  while (kept.size() > 1 && kDanglingWords.count(Lowered(kept.back()))) kept.pop_back();
  return JoinWords(kept);
}

// Cuts what the food is to `room` characters. A word cut short cannot be
// read: it is dropped when the part keeps a whole word; only a single
// long word is cut and marked.
std::string CutToRoom(const std::string& text, size_t room) {
  std::string cut = text.substr(0, room);
  const bool midWord = room < text.size() && text[room] != ' ' && text[room] != ',';
  if (!midWord) return DropDanglingWords(cut);
  cut.pop_back();
  const size_t blank = cut.rfind(' ');
  if (blank != std::string::npos) return DropDanglingWords(cut.substr(0, blank));
  while (!cut.empty() && (cut.back() == ',' || cut.back() == ' ' || cut.back() == '.')) cut.pop_back();
  return cut + ".";
}

class Composer {
 public:
  Composer(const Description& description, const std::vector<int>& marks, size_t limit)
      : parts_(description.parts), marks_(marks), limit_(limit) {}

  // A name whose key words are written out in full, unless that costs a
  // part the name could say with them shortened.
  std::string Compose(std::vector<std::string>* leftover) {
    Outcome best = Run(true);
    // Without an abbreviation to write out both ways give the same name.
    if (metKeyAbbreviation_) {
      Outcome shortened = Run(false);
      const bool keepsAll = std::all_of(shortened.said.begin(), shortened.said.end(), [&](const auto& part) {
        const auto it = best.said.find(part.first);
        return it != best.said.end() && it->second >= part.second;
      });
      if (!keepsAll) best = std::move(shortened);
    }
    if (leftover != nullptr) leftover->insert(leftover->end(), best.left.begin(), best.left.end());
    return best.name;
  }

 private:
  struct Chosen {
    size_t index;
    std::string text;
  };
  using Choice = std::vector<Chosen>;

  struct Outcome {
    std::string name;
    std::map<size_t, size_t> said;  // the parts in the name, with the words said of each
    std::vector<std::string> left;  // forced parts that did not fit
  };

  Outcome Run(bool writeOutKeyWords) {
    writeOutKeyWords_ = writeOutKeyWords;
    chosen_.clear();
    joinHead_ = false;
    std::vector<size_t> left;
    for (size_t i : Candidates())
      if (!Place(i) && Mark(i) == kForced) left.push_back(i);
    Outcome outcome;
    std::sort(left.begin(), left.end(), [&](size_t a, size_t b) { return parts_[a].order < parts_[b].order; });
    for (size_t i : left) outcome.left.push_back(parts_[i].brief.empty() ? parts_[i].full : parts_[i].brief);
    for (const Chosen& c : chosen_) outcome.said[c.index] = Words(c.text).size();
    outcome.name = CapitalizeFirst(Text(chosen_));
    return outcome;
  }

  int Mark(size_t i) const { return i < marks_.size() ? marks_[i] : kPlain; }

  int Rank(size_t i) const {
    const int weight = parts_[i].weight;
    const bool known = weight >= 0 && static_cast<size_t>(weight) < std::size(kRanks);
    const RankRow& row = known ? kRanks[weight] : kOtherWeightRank;
    if (Mark(i) == kForced) return row.forced;
    if (Mark(i) == kDemoted) return row.demoted;
    return row.plain;
  }

  // The parts that may be said, in the order they are tried.
  std::vector<size_t> Candidates() const {
    std::vector<size_t> candidates;
    for (size_t i = 0; i < parts_.size(); ++i)
      if (Rank(i) < kNever) candidates.push_back(i);
    std::stable_sort(candidates.begin(), candidates.end(), [&](size_t a, size_t b) {
      if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
      return parts_[a].order < parts_[b].order;
    });
    return candidates;
  }

  std::string Text(const Choice& choice) const {
    std::vector<const Chosen*> sorted;
    for (const auto& c : choice) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Chosen* a, const Chosen* b) { return parts_[a->index].order < parts_[b->index].order; });
    std::string out;
    for (size_t k = 0; k < sorted.size(); ++k) {
      const Chosen* c = sorted[k];
      if (c->text.empty()) continue;
      if (!out.empty()) {
        const bool join = joinHead_ && k == 1 && parts_[sorted[0]->index].weight == 0 && parts_[c->index].weight == 0;
        out += join ? " " : ", ";
      }
      out += c->text;
    }
    return out;
  }

  // Keeps `trial` when its name fits. When writing out key words, the
  // abbreviations among its three key words are written out, and a trial
  // where that does not fit is refused, so that another way to fit is tried.
  bool Accept(const Choice& trial) {
    if (!writeOutKeyWords_) {
      if (Text(trial).size() > limit_) return false;
      chosen_ = trial;
      return true;
    }
    Choice written = trial;
    if (!WriteOutKeyAbbreviations(written) || Text(written).size() > limit_) return false;
    chosen_ = std::move(written);
    return true;
  }

  // False when an abbreviation among the key words has no word to stand for.
  bool WriteOutKeyAbbreviations(Choice& choice) {
    std::vector<Chosen*> sorted;
    for (auto& c : choice) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Chosen* a, const Chosen* b) { return parts_[a->index].order < parts_[b->index].order; });
    size_t keyWords = 0;
    for (Chosen* c : sorted) {
      if (keyWords >= 3) break;
      std::vector<std::string> words = Words(c->text);
      bool changed = false;
      for (std::string& word : words) {
        if (keyWords >= 3) break;
        if (!IsKeyWord(word)) continue;
        ++keyWords;
        if (!ChangesItsKey(word)) continue;
        metKeyAbbreviation_ = true;
        std::string full = WrittenOut(word, parts_[c->index].full);
        if (full.empty()) return false;
        word = std::move(full);
        changed = true;
      }
      if (changed) c->text = JoinWords(words);
    }
    return true;
  }

  // "Beef, tenderloin steak" may become "Beef tenderloin steak" to make room.
  bool AcceptJoiningHead(const Choice& trial, size_t i) {
    if (Rank(i) > kMayJoinHead || joinHead_) return false;
    joinHead_ = true;
    if (Accept(trial)) return true;
    joinHead_ = false;
    return false;
  }

  // Whether part `i` found room, whole, brief, or cut.
  bool Place(size_t i) {
    const Part& part = parts_[i];
    Choice trial = chosen_;
    trial.push_back({i, part.full});
    if (Accept(trial)) return true;
    trial.back().text = part.brief;
    if (Accept(trial)) return true;
    if (Rank(i) > kMustSay) return false;
    ShortenOthers(trial, i);
    if (Accept(trial) || AcceptJoiningHead(trial, i)) return true;
    if (CutAfterWord(trial, i)) return true;
    return Rank(i) == 0 && CutInsideWord(i);
  }

  // Shortens what is already there: details always, the food's own words
  // when part `i` must be said (the first of them only for another part
  // of what the food is).
  void ShortenOthers(Choice& trial, size_t i) const {
    const int rank = Rank(i);
    size_t first = parts_.size();
    for (const auto& c : trial)
      if (parts_[c.index].weight == 0 && (first == parts_.size() || parts_[c.index].order < parts_[first].order))
        first = c.index;
    for (auto& c : trial)
      if (parts_[c.index].weight != 0 || rank == 0 || (rank <= kMayJoinHead && c.index != first))
        c.text = parts_[c.index].brief;
  }

  // A cut part keeps at least two words, or all but one when it says what
  // the food is, and never ends on a word that needs the next. A note is
  // said whole or not at all.
  bool CutAfterWord(Choice& trial, size_t i) {
    const Part& part = parts_[i];
    std::vector<std::string> words = Words(part.brief);
    const size_t all = words.size();
    const size_t keep = part.weight == 0 ? std::max<size_t>(1, all > 0 ? all - 1 : 0) : 2;
    if (!part.full.empty() && part.full[0] == '(') words.clear();
    while (words.size() > keep) {
      words.pop_back();
      while (words.size() > keep && kDanglingWords.count(Lowered(words.back()))) words.pop_back();
      if (kDanglingWords.count(Lowered(words.back()))) return false;
      std::string cut = JoinWords(words);
      while (!cut.empty() && (cut.back() == ',' || cut.back() == '&')) cut.pop_back();
      trial.back().text = cut;
      if (Accept(trial) || AcceptJoiningHead(trial, i)) return true;
    }
    return false;
  }

  // What the food is must be said: the last resort cuts it inside a word.
  bool CutInsideWord(size_t i) {
    const size_t used = chosen_.empty() ? 0 : Text(chosen_).size() + 2;
    if (used + 5 > limit_) return false;
    chosen_.push_back({i, CutToRoom(parts_[i].brief, limit_ - used)});
    return true;
  }

  const std::vector<Part>& parts_;
  const std::vector<int>& marks_;
  const size_t limit_;
  Choice chosen_;
  bool joinHead_ = false;
  bool writeOutKeyWords_ = true;
  bool metKeyAbbreviation_ = false;  // a trial had one to write out
};

}  // namespace

std::string ToAscii(std::string_view text) {
  // The few letters with accents in the USDA texts.
  static const std::pair<std::string_view, std::string_view> kLetters[] = {
      {"\xC3\xA9", "e"}, {"\xC3\xA8", "e"}, {"\xC3\xAA", "e"}, {"\xC3\xA1", "a"}, {"\xC3\xA0", "a"},
      {"\xC3\xB1", "n"}, {"\xC3\xB3", "o"}, {"\xC3\xB6", "o"}, {"\xC3\xBC", "u"}, {"\xC3\xAD", "i"},
      {"\xC3\xA7", "c"}, {"\xC3\x89", "E"}, {"\xE2\x80\x99", "'"}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch < 0x80) {
      out.push_back(ch >= 0x20 ? static_cast<char>(ch) : ' ');
      ++i;
      continue;
    }
    bool found = false;
    for (const auto& [utf8, ascii] : kLetters) {
      if (text.substr(i, utf8.size()) == utf8) {
        out += ascii;
        i += utf8.size();
        found = true;
        break;
      }
    }
    if (!found) ++i;  // any other byte of a multi-byte letter is left out
  }
  return out;
}

std::string Lower(std::string_view text) { return Lowered(text); }

Description Analyse(std::string_view longDesc, std::string_view groupCode) {
  Draft draft = ReadParts(longDesc, groupCode);
  // Each pass relies on the head and the weights the ones before it settled.
  DropKindHead(draft);
  SkipDescribingHeads(draft);
  NameHead(draft);
  ReorderHead(draft);
  ApplyFormRules(draft);
  UnsayRawWhenCooked(draft);
  SayWhatDryMixWasMadeWith(draft);
  DropVagueCooking(draft);
  DemotePrimalCut(draft);
  MarkWhatTheFoodIs(draft);
  return Finish(draft);
}

std::string Compose(const Description& description, const std::vector<int>& marks,
                    std::vector<std::string>* leftover, size_t limit) {
  return Composer(description, marks, limit).Compose(leftover);
}

std::string MakeName(std::string_view longDesc, std::string_view groupCode) {
  return Compose(Analyse(longDesc, groupCode), {}, nullptr);
}

}  // namespace naming
