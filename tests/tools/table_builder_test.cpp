// The table builder on a small set of USDA rows: comments, values,
// missing values, duplicates, foods that share a name, and record order.
#include "table_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// The tests describe a few foods and portions with these helpers, let BuildTable turn them into
// rows, and look at the rows by food number or by place. Nutrient values are given per 100 g, in
// the order kcal, fat, sodium, cholesterol, and an empty string means the value is missing. The
// fixture holds the inputs, the rows and the counts in stats, so a test fills the inputs first,
// then builds, then checks. Later tests add portion rules, which choose the measure a row is given
// for, and the last two try those rules without a table.
usda::Food Food(const std::string& ndb, const std::string& group, const std::string& desc, const std::string& kcal,
                const std::string& fat, const std::string& sodium, const std::string& cholesterol) {
  return {ndb, group, "group " + group, desc, kcal, fat, sodium, cholesterol};
}

// The grams are the weight of the whole amount, not of one unit: "3", "oz", "85" means that three
// ounces weigh 85 g.
usda::Portion Portion(const std::string& ndb, int seq, const std::string& amount, const std::string& measure,
                      const std::string& grams) {
  return {ndb, seq, amount, measure, grams};
}

// GoogleTest makes a new fixture object for each test, so the inputs and stats start empty, and a
// test sets just the ones it needs before Build.
class TableBuilderTest : public ::testing::Test {
 protected:
  // No portion rules are passed here; a test that needs them calls BuildTable itself with a sixth
  // argument.
  void Build() { rows = foodtable::BuildTable(foods, portions, overrides, staples, stats); }
  // Gives the first row with this number, so a food's second portion has to be reached through
  // rows directly. The reference points into rows and does not outlive the next Build. For an
  // unknown number the test is marked as failed but goes on with an empty row.
  const foodtable::Row& RowOf(const std::string& ndb) {
    for (const auto& r : rows)
      if (r.ndbNumber == ndb) return r;
    ADD_FAILURE() << "no row for " << ndb;
    static foodtable::Row none;
    return none;
  }
  // The place is also the record number after conversion, as records are numbered by row. A number
  // that is not found gives rows.size(), one past the last row.
  size_t Place(const std::string& ndb) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].ndbNumber == ndb) return i;
    return rows.size();
  }

  std::vector<usda::Food> foods;
  std::vector<usda::Portion> portions;
  std::map<std::string, std::string> overrides;
  std::set<std::string> staples;
  foodtable::BuildStats stats;
  std::vector<foodtable::Row> rows;
};

TEST_F(TableBuilderTest, ValuesAreForTheFirstMeasure) {
  // Milk shows the scaling: 61 kcal per 100 g x 244 g / 100 = 148.84, rounded to 149. Whole
  // numbers are used for calories, sodium and cholesterol, while fat keeps two decimals. Salt has
  // a sodium value large enough to show that scaling by 18 g stays exact.
  foods = {Food("01077", "0100", "Milk, whole, 3.25% milkfat, with added vitamin D", "61", "3.25", "43", "10"),
           Food("35190", "3500", "Seal, bearded (Oogruk), meat, dried (Alaska Native)", "339", "3.6", "", ""),
           Food("02047", "0200", "Salt, table", "0", "0", "38758", "0")};
  // Seq 2 comes first in the file; the lowest seq is the first measure.
  portions = {Portion("01077", 2, "1", "quart", "976"), Portion("01077", 1, "1", "cup", "244"),
              Portion("02047", 1, "1", "tbsp", "18")};
  Build();
  ASSERT_EQ(rows.size(), 3u);
  const auto& milk = RowOf("01077");
  EXPECT_EQ(milk.name, "Milk, whole, 3.25% milkfat");
  EXPECT_EQ(milk.comment, "1 cup (244 g)");
  EXPECT_EQ(milk.calories, "149");  // 148.84
  EXPECT_EQ(milk.sodium, "105");    // 104.92
  EXPECT_EQ(milk.cholesterol, "24");
  EXPECT_EQ(milk.fat, "7.93");      // 7.93
  EXPECT_EQ(milk.grams, "244");
  EXPECT_EQ(milk.source, "USDA SR");
  // No measure: 100 g. No sodium: 0 and a note. No cholesterol: empty.
  const auto& seal = RowOf("35190");
  EXPECT_EQ(seal.comment, "100 g, sodium n/a");
  EXPECT_EQ(seal.sodium, "0");
  EXPECT_EQ(seal.cholesterol, "");
  EXPECT_EQ(seal.calories, "339");
  EXPECT_EQ(RowOf("02047").sodium, "6976");  // 6976.44
  // Only the seal has no portion, no sodium and no cholesterol, so each of these counts is 1.
  EXPECT_EQ(stats.noPortion, 1u);
  EXPECT_EQ(stats.sodiumMissing, 1u);
  EXPECT_EQ(stats.cholesterolMissing, 1u);
  // Every row converts to a record.
  std::vector<FoodRecord> records;
  std::string error;
  // The rows pass through the text form and the converter's own checks, so names, comments and
  // values must also keep to the limits of a record.
  ASSERT_TRUE(foodtable::MakeRecords(foodtable::Format(rows), records, error)) << error;
  EXPECT_EQ(records[Place("35190")].cholesterol, NotAvailable);
}

TEST_F(TableBuilderTest, MergesOnlyExactDuplicates) {
  // The first two foods come out with the same name, since neither "enriched" nor "unenriched" is
  // said in it, and no portions are given, so both are for 100 g.
  foods = {
      // Same name, comment and values; they differ only in being enriched.
      Food("20581", "2000", "Wheat flour, white (industrial), 9% protein, bleached, enriched", "362", "1.4", "2", "0"),
      Food("20481", "2000", "Wheat flour, white (industrial), 9% protein, bleached, unenriched", "362", "1.4", "2",
           "0"),
      // Same values, but a different food: kept apart.
      Food("03116", "0300", "Babyfood, fruit, applesauce, strained", "41", "0.2", "0", "0"),
      Food("03142", "0300", "Babyfood, fruit, applesauce and apricots, strained", "41", "0.2", "0", "0"),
  };
  Build();
  EXPECT_EQ(stats.merged, 1u);
  ASSERT_EQ(rows.size(), 3u);
  // The row that stays carries the number of the food merged into it, so that number is not lost.
  EXPECT_EQ(RowOf("20581").mergedNdb, "20481");
  // Name and comment are compared as one text because the difference may be in either of them.
  EXPECT_NE(RowOf("03116").name + " | " + RowOf("03116").comment, RowOf("03142").name + " | " + RowOf("03142").comment);
}

TEST_F(TableBuilderTest, TellsApartFoodsThatWouldShareAName) {
  foods = {
      Food("05064", "0500", "Chicken, broilers or fryers, breast, meat only, cooked, roasted", "165", "3.57", "74", "85"),
      Food("05060", "0500", "Chicken, broilers or fryers, breast, meat and skin, cooked, roasted", "197", "7.78", "71",
           "84"),
      Food("13439", "1300",
           "Beef, loin, tenderloin steak, boneless, separable lean and fat, trimmed to 0\" fat, choice, cooked, grilled",
           "216", "9.71", "58", "93"),
      Food("13440", "1300",
           "Beef, loin, tenderloin steak, boneless, separable lean and fat, trimmed to 0\" fat, select, cooked, grilled",
           "202", "7.71", "54", "93"),
      // In another group the same name is told apart as well.
      Food("99999", "2200", "Chicken, breast, roasted", "160", "3", "70", "80"),
      // The name has no room for what tells these apart: the word only one
      // of them has follows the portion, not a number.
      Food("11372", "1100", "Potatoes, scalloped, home-prepared with butter", "88", "3.68", "328", "12"),
      Food("11373", "1100", "Potatoes, scalloped, home-prepared with margarine", "88", "3.68", "331", "4"),
  };
  // All foods get the same portion, so the comments start out equal and any difference in them was
  // added to tell foods apart.
  for (const auto& f : foods) portions.push_back(Portion(f.ndbNumber, 1, "3", "oz", "85"));
  Build();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(RowOf("05064").name, "Chicken, breast, meat, roasted");  // told from the food of group 2200
  EXPECT_NE(RowOf("99999").name + RowOf("99999").comment, RowOf("05064").name + RowOf("05064").comment);
  // The skin did not fit in the name: it follows the portion.
  EXPECT_EQ(RowOf("05060").name, "Chicken, breast, roasted");
  EXPECT_EQ(RowOf("05060").comment, "3 oz (85 g), w/ skin");
  EXPECT_EQ(RowOf("05060").nameRule, "distinguished");
  // The beef name already fills all 30 characters, so the grade has to go in the comment. A set is
  // compared because the order of the two rows does not matter here.
  std::set<std::string> beef = {RowOf("13439").name + " / " + RowOf("13439").comment,
                                RowOf("13440").name + " / " + RowOf("13440").comment};
  EXPECT_EQ(beef, (std::set<std::string>{"Beef tenderloin steak, grilled / 3 oz (85 g), choice",
                                         "Beef tenderloin steak, grilled / 3 oz (85 g), select"}));
  // "Potatoes, scalloped, with margarine" would take 35 characters, but the comment has room: "3
  // oz (85 g), with margarine" takes 27. One marked row is enough to tell the pair apart, so the
  // other keeps its plain comment.
  std::set<std::string> potatoes = {RowOf("11372").name + " / " + RowOf("11372").comment,
                                    RowOf("11373").name + " / " + RowOf("11373").comment};
  EXPECT_EQ(potatoes, (std::set<std::string>{"Potatoes, scalloped / 3 oz (85 g)",
                                             "Potatoes, scalloped / 3 oz (85 g), with margarine"}));
  // A number is the last resort, and none of these foods needed one.
  EXPECT_EQ(stats.numbered, 0u);
}

TEST_F(TableBuilderTest, NumbersWhatCannotBeToldApart) {
  // The descriptions are the same word for word, so there is no part left to tell them apart by.
  // The calories, 37 and 38, differ, so they are not duplicates to merge either.
  foods = {Food("1", "1100", "Squash, winter, all varieties, cooked, baked, with salt", "37", "0.35", "236", "0"),
           Food("2", "1100", "Squash, winter, all varieties, cooked, baked, with salt", "38", "0.35", "236", "0")};
  Build();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Squash, winter, baked, salted");
  // The number takes the place of the last detail.
  EXPECT_EQ(rows[1].name, "Squash, winter, baked (2)");
  // The first food keeps its name without a number, so only the second is counted.
  EXPECT_EQ(stats.numbered, 1u);
}

TEST_F(TableBuilderTest, HandMadeNamesWin) {
  foods = {Food("08121", "0800",
                "Cereals, oats, regular and quick, unenriched, cooked with water (includes boiling and microwaving), "
                "without salt",
                "71", "1.52", "4", "0")};
  // The first override belongs to the food above; the second names a number that is not in foods.
  overrides = {{"08121", "Oatmeal, cooked with water"}, {"00000", "Nothing"}};
  Build();
  EXPECT_EQ(rows[0].name, "Oatmeal, cooked with water");
  EXPECT_EQ(rows[0].nameRule, "override");
  EXPECT_EQ(stats.handNamed, 1u);
  // An override for a food that is not there is reported.
  ASSERT_EQ(stats.problems.size(), 1u);
  EXPECT_NE(stats.problems[0].find("00000"), std::string::npos);
}

TEST_F(TableBuilderTest, PlainFoodsComeFirst) {
  // The foods are listed far from the expected order, with baby food first, so the order must come
  // from the builder and not from the input.
  foods = {
      Food("03000", "0300", "Babyfood, fruit, applesauce, strained", "41", "0.2", "0", "0"),
      Food("21000", "2100", "Fast foods, apple pie", "300", "14", "200", "0"),
      Food("18000", "1800", "KEEBLER, Apple Cookies", "400", "15", "200", "0"),
      Food("09001", "0900", "Apples, canned, sweetened, sliced, drained, heated", "67", "0.4", "3", "0"),
      Food("09003", "0900", "Apples, raw, with skin", "52", "0.17", "1", "0"),
      Food("18001", "1800", "Pie, apple, commercially prepared", "237", "11", "201", "0"),
      Food("11000", "1100", "Applesauce peppers, raw", "20", "0", "0", "0"),
      Food("19000", "1900", "Apple butter", "173", "0.3", "17", "0"),
  };
  // Without this entry the food would be placed by its group, 1900; as a staple it goes ahead of
  // even the plain fruit.
  staples = {"19000"};
  Build();
  std::vector<std::string> order;
  for (const auto& r : rows) order.push_back(r.ndbNumber);
  EXPECT_EQ(order, (std::vector<std::string>{
                       "19000",  // a staple
                       "09003",  // fruit, plain
                       "09001",  // fruit, processed
                       "11000",  // vegetables
                       "18001",  // baked
                       "18000",  // a maker's product
                       "21000",  // fast food
                       "03000",  // baby food
                   }));
}

}  // namespace

namespace {

// Parses rules that a test expects to be valid. EXPECT_TRUE is used because the ASSERT macros
// return without a value and cannot stand in a function that returns one; after a failure the test
// goes on with whatever was parsed.
std::vector<portionrules::Rule> Rules(const std::string& text) {
  std::vector<portionrules::Rule> rules;
  std::string error;
  EXPECT_TRUE(portionrules::ParseRules(text, rules, error)) << error;
  return rules;
}

}  // namespace

TEST_F(TableBuilderTest, PortionsAreTheOnesPeopleLog) {
  foods = {Food("09040", "0900", "Bananas, raw", "89", "0.33", "1", "0"),
           Food("14003", "1400", "Alcoholic beverage, beer, regular, all", "43", "0", "4", "0"),
           Food("13000", "1300", "Beef, roast, cooked", "200", "10", "50", "80"),
           Food("14209", "1400", "Beverages, coffee, brewed", "1", "0.02", "2", "0"),
           Food("09999", "0900", "Fruit without a rule", "50", "0", "1", "0")};
  // The banana's wanted measure has seq 5 and two cups come before it, so taking the lowest seq
  // would give the wrong row.
  portions = {Portion("09040", 1, "1", "cup, mashed", "225"), Portion("09040", 2, "1", "cup, sliced", "150"),
              Portion("09040", 5, "1", "medium (7\" to 7-7/8\" long)", "118"),
              Portion("14003", 1, "1", "fl oz", "29.7"),
              Portion("13000", 1, "1", "cup, diced", "140"),
              Portion("14209", 1, "1", "fl oz", "29.6"), Portion("14209", 2, "6", "fl oz", "178"),
              Portion("09999", 1, "1", "fl oz", "30"), Portion("09999", 2, "1", "piece", "40")};
  staples = {"09040"};
  foodtable::BuildRules choice;
  // In the measures column "|" separates choices in order of preference: a raw fruit is given as 1
  // medium where that is listed, else as 1 cup. The description is a pattern, so "." fits any
  // beef.
  choice.rules = Rules(
      "food_group,description,measures,why\n"
      "0900,raw,1 medium|1 cup,a whole fruit\n"
      "1400,beer,1 can|12 fl oz,a can\n"
      "1300,.,3 oz,3 oz cooked\n");
  // Maps a food number to the measure for its extra row.
  choice.secondMeasures = {{"09040", "1 cup, sliced"}};
  rows = foodtable::BuildTable(foods, portions, overrides, staples, stats, choice);
  // Five foods and one extra row for the banana.
  ASSERT_EQ(rows.size(), 6u);
  // The everyday measure first, the staple's second measure right after.
  EXPECT_EQ(rows[0].comment, "1 medium (118 g)");
  EXPECT_EQ(rows[0].calories, "105");  // 105.02
  EXPECT_EQ(rows[1].ndbNumber, "09040");
  EXPECT_EQ(rows[1].name, rows[0].name);
  EXPECT_EQ(rows[1].comment, "1 cup, sliced (150 g)");
  // 89 kcal x 150 g / 100 = 133.5, and the half goes up.
  EXPECT_EQ(rows[1].calories, "134");  // 133.5
  EXPECT_EQ(rows[1].nameRule, "second portion");
  EXPECT_EQ(stats.secondPortions, 1u);
  // A wanted amount of a listed measure is scaled: 12 x 29.7 g.
  EXPECT_EQ(RowOf("14003").comment, "12 fl oz (356.4 g)");
  EXPECT_EQ(RowOf("14003").calories, "153");  // 153.252
  // Ounces are a weight even where USDA lists none: 3 x 28.35 g.
  EXPECT_EQ(RowOf("13000").comment, "3 oz (85.1 g)");
  EXPECT_EQ(RowOf("13000").calories, "170");  // 85.1 g x 2
  // Without a rule a bare fluid ounce gives way to another measure.
  EXPECT_EQ(RowOf("14209").comment, "6 fl oz (178 g)");
  EXPECT_EQ(RowOf("09999").comment, "1 piece (40 g)");
}

// A wanted measure may end in "= AMOUNT UNIT", which says what one of its units is worth in
// another unit. It is used when the wanted unit itself is not listed.
TEST(PortionRules, TakeATablespoonFromTheCupWhereUsdaWeighsNoSpoon) {
  const std::vector<usda::Portion> cocktail = {Portion("1", 1, ".25", "cup", "60")};
  const std::vector<usda::Portion> chili = {Portion("2", 1, "1", "packet", "6.0"), Portion("2", 2, "1", "cup", "273")};
  const std::vector<usda::Portion> tartar = {Portion("3", 1, "2", "tablespoons", "30")};
  const std::vector<usda::Portion> dressing = {Portion("4", 1, "2", "tbsp (1 NLEA serving)", "34")};
  const std::vector<usda::Portion> barbecue = {Portion("5", 1, "1", "cup", "279"), Portion("5", 2, "1", "tbsp", "17")};
  const std::vector<usda::Portion> chopped = {Portion("6", 1, "1", "cup, chopped", "160")};
  const struct {
    const std::vector<usda::Portion>* listed;
    const char* wanted;
    const char* text;  // the measure found and its grams; empty: none
  } cases[] = {
      {&cocktail, "1 tbsp = 1/16 cup", "1 tbsp 15"},  // 60 g / 4
      {&chili, "1 tbsp = 1/16 cup", "1 tbsp 17.1"},   // 273 g / 16 = 17.06
      {&chili, "2 tbsp = 1/16 cup", "2 tbsp 34.1"},
      // A listed tablespoon wins; a cup "chopped" is another measure.
      {&barbecue, "1 tbsp = 1/16 cup", "1 tbsp 17"},
      {&chopped, "1 tbsp = 1/16 cup", ""},
      {&cocktail, "1 tbsp", ""},
      // Another amount of a listed spoon, however USDA spells it.
      {&tartar, "1 tbsp", "1 tbsp 15"},
      {&dressing, "1 tbsp", "1 tbsp 17"},
  };
  for (const auto& c : cases) {
    const auto found = portionrules::FindMeasure(*c.listed, c.wanted);
    // An empty result becomes an empty text, so a measure that is not found is compared like the
    // others.
    const std::string text = found ? portionrules::MeasureText(*found) + " " + found->grams : "";
    EXPECT_EQ(text, c.text) << c.wanted;
  }
  // In a rule, the other unit must be an amount and a unit.
  std::vector<portionrules::Rule> rules;
  std::string error;
  // "= cup" has a unit but no amount, so there is nothing to scale by.
  EXPECT_FALSE(portionrules::ParseRules("food_group,description,measures\n*,sauce,1 tbsp = cup\n", rules, error));
  EXPECT_NE(error.find("= AMOUNT UNIT"), std::string::npos) << error;
  EXPECT_TRUE(portionrules::ParseRules("food_group,description,measures\n*,sauce,1 tbsp|1 tbsp = 1/16 cup\n", rules,
                                       error))
      << error;
}

TEST(PortionRules, RefusesWhatTheyCannotRead) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"food_group,measures\n*,1 cup\n", "columns"},
      {"food_group,description,measures\n*,(raw,1 cup\n", "pattern"},
      {"food_group,description,measures\n*,[a-z],1 cup\n", "pattern"},
      {"food_group,description,measures\n*,raw,cup\n", "amount"},
      {"food_group,description,measures\n*,raw,\n", "no measure"},
  };
  for (const auto& c : cases) {
    std::vector<portionrules::Rule> rules;
    std::string error;
    EXPECT_FALSE(portionrules::ParseRules(c.text, rules, error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
  }
  // The first matching rule decides; a group list limits a rule.
  const auto rules = Rules("food_group,description,measures\n1400 0900,^beer,1 can\n*,.,1 cup\n");
  // Only the group and description are filled in, as the choice of a rule rests on these two.
  const usda::Food beer{"1", "1400", "", "Beer, regular", "", "", "", ""};
  const usda::Food beerBread{"2", "1800", "", "Beer bread", "", "", "", ""};
  ASSERT_NE(portionrules::FindRule(rules, beer), nullptr);
  EXPECT_EQ(portionrules::FindRule(rules, beer)->measures, std::vector<std::string>{"1 can"});
  // The bread's description also begins with "Beer", but group 1800 is not in the first rule's
  // list, so the search goes on to the general rule.
  EXPECT_EQ(portionrules::FindRule(rules, beerBread)->measures, std::vector<std::string>{"1 cup"});
}
