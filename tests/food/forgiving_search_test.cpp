// The forgiving search: the rewriting of the typed words, and what the
// search model and the pick list make of it over a small food file.
#include "food/forgiving_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "food/food_database.h"
#include "food/food_record.h"
#include "food/food_search.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;

bool HasForm(const std::string& word, const std::string& form) {
  const std::vector<std::string> forms = OtherWordForms(word);
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

TEST(WordFormsTest, SingularsPluralsAndIrregulars) {
  struct Case {
    const char* word;
    const char* form;
    bool wanted;
  };
  const Case cases[] = {
      {"EGGS", "EGG", true},         {"TACOS", "TACO", true},      {"TACO", "TACOS", true},
      {"POTATOES", "POTATO", true},  {"POTATO", "POTATOES", true}, {"BERRIES", "BERRY", true},
      {"BERRY", "BERRIES", true},    {"COOKIES", "COOKIE", true},  {"PEACHES", "PEACH", true},
      {"PEACH", "PEACHES", true},    {"DAY", "DAYS", true},        {"DAY", "DAIES", false},
      {"GLASS", "GLAS", false},      {"HUMMUS", "HUMMU", false},   {"EGGS", "EGGSES", false},
      // From the word table.
      {"LEAVES", "LEAF", true},      {"LEAF", "LEAVES", true},     {"KNIVES", "KNIFE", true},
      {"FEET", "FOOT", true},        {"GEESE", "GOOSE", true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasForm(c.word, c.form), c.wanted) << c.word << " -> " << c.form;
  EXPECT_FALSE(HasForm("EGG", "EGG"));
}

TEST(SplitSearchWordsTest, WholeUpperCaseWordsWithoutStopWords) {
  EXPECT_EQ(SplitSearchWords("Fat-free,  the milk with a Cookie"),
            (SearchWords{"FAT-FREE", "MILK", "COOKIE"}));
  EXPECT_EQ(SplitSearchWords("Strawberries"), (SearchWords{"STRAWBERRIES"}));  // not cut to a keyword
  EXPECT_TRUE(SplitSearchWords(" and, of ").empty());
}

bool Holds(const std::vector<SearchWords>& queries, const SearchWords& query) {
  return std::find(queries.begin(), queries.end(), query) != queries.end();
}

TEST(RewrittenQueriesTest, EachStepRewritesItsOwnWay) {
  const auto forms = RewrittenQueries(ForgivingStep::kWordForms, {"FRIED", "EGGS"});
  EXPECT_TRUE(Holds(forms, {"FRIED", "EGG"}));
  EXPECT_FALSE(Holds(forms, {"FRIED", "EGGS"}));  // the typed words were tried already

  // A phrase of the table is replaced where it stands, and matches in the
  // other form of its words; the words around it stay.
  const auto synonyms = RewrittenQueries(ForgivingStep::kSynonyms, {"DIET", "SOFT", "DRINKS"});
  ASSERT_FALSE(synonyms.empty());
  EXPECT_EQ(synonyms.front(), (SearchWords{"DIET", "COLA"}));  // the table's rows in their order
  EXPECT_TRUE(Holds(synonyms, {"DIET", "CARBONATED", "BEVERAGE"}));
  EXPECT_TRUE(Holds(RewrittenQueries(ForgivingStep::kSynonyms, {"GARBANZO"}), {"CHICKPEAS"}));
  EXPECT_TRUE(Holds(RewrittenQueries(ForgivingStep::kSynonyms, {"JELLO"}), {"GELATIN"}));
  EXPECT_TRUE(RewrittenQueries(ForgivingStep::kSynonyms, {"ZZZZ"}).empty());

  const auto joined = RewrittenQueries(ForgivingStep::kJoinedOrSplit, {"SOY", "MILK"});
  ASSERT_FALSE(joined.empty());
  EXPECT_EQ(joined.front(), (SearchWords{"SOYMILK"}));
  EXPECT_TRUE(Holds(RewrittenQueries(ForgivingStep::kJoinedOrSplit, {"HOTDOGS"}), {"HOT", "DOG"}));
}

TEST(RewrittenQueriesTest, ALongTextGivesABoundedList) {
  const SearchWords words(12, "BERRIES");
  for (ForgivingStep step : kForgivingSteps) EXPECT_LE(RewrittenQueries(step, words).size(), 200u);
}

TEST(LeavingOneOutTest, TwoToFourWordsLessOneOrTwoEarliestFirst) {
  using Queries = std::vector<SearchWords>;
  EXPECT_EQ(QueriesLeavingOut({"SLICED", "BANANA"}, 1), (Queries{{"BANANA"}, {"SLICED"}}));
  EXPECT_EQ(QueriesLeavingOut({"A", "B", "C"}, 1), (Queries{{"B", "C"}, {"A", "C"}, {"A", "B"}}));
  EXPECT_EQ(QueriesLeavingOut({"A", "B", "C", "D"}, 1),
            (Queries{{"B", "C", "D"}, {"A", "C", "D"}, {"A", "B", "D"}, {"A", "B", "C"}}));
  EXPECT_EQ(QueriesLeavingOut({"A", "B", "C", "D"}, 2),
            (Queries{{"C", "D"}, {"B", "D"}, {"B", "C"}, {"A", "D"}, {"A", "C"}, {"A", "B"}}));
  EXPECT_TRUE(QueriesLeavingOut({"BANANA"}, 1).empty());  // never the only word
  EXPECT_TRUE(QueriesLeavingOut({"A", "B", "C"}, 2).empty());  // two words always stay
  EXPECT_TRUE(QueriesLeavingOut({"A", "B", "C", "D", "E"}, 1).empty());
  EXPECT_TRUE(QueriesLeavingOut({"A", "B"}, 0).empty());
}

TEST(LeavingOneOutTest, TheHeadOfANameIsItsFirstWord) {
  struct Case {
    const char* name;
    SearchWords words;
    bool head;
  };
  const Case cases[] = {
      {"Bananas, raw", {"BANANA"}, true},          {"Banana", {"BANANAS"}, true},
      {"Apple juice", {"JUICE", "APPLE"}, true},   {"Babyfood, bananas", {"BANANA"}, false},
      {"Emu, fan fillet", {"FILLET"}, false},      {"Applesauce", {"APPLE"}, false},
      {"Cheese/crackers", {"CHEESE"}, true},       {"", {"BANANA"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameHeads(c.words).Begin(c.name), c.head) << c.name;
}

class ForgivingSearchTest : public FoodFileTest {
 protected:
  std::vector<std::string> Names(std::string_view typed) {
    std::vector<std::string> names;
    for (uint16_t n : SearchFoods(typed)) {
      FoodRecord record;
      EXPECT_EQ(ReadFoodRecord(foodDatabase.records, n, record), os::kOk);
      names.push_back(record.name);
    }
    return names;
  }
};

TEST_F(ForgivingSearchTest, TriedOnlyWhereTheExactWordsFindNothing) {
  MakeFoods({{"Chicken, roasted"},
             {"Egg, whole, fried"},
             {"Eggs, scrambled"},
             {"Taco, beef"},
             {"Chickpeas, boiled"},
             {"Beverages, carbonated, cola"},
             {"Cornflakes, cereal"},
             {"Ice cream, vanilla"},
             {"Soda bread"},
             {"Beef, Beef Stew"},
             {"Soymilk, choc."},
             {"Broccoli, frz., boiled"}});
  using Listing = std::vector<std::string>;
  struct Case {
    const char* typed;
    Listing found;
  };
  const Case cases[] = {
      // The exact rule as before, a record as often as its chain holds it.
      {"eggs", {"Eggs, scrambled"}},
      {"beef", {"Taco, beef", "Beef, Beef Stew", "Beef, Beef Stew"}},
      {"chicken zzzz", {"Chicken, roasted", "Chickpeas, boiled"}},
      // Word forms.
      {"fried eggs", {"Egg, whole, fried"}},
      {"tacos", {"Taco, beef"}},
      {"tacos beef", {"Taco, beef"}},
      // A word as the abbreviation a name uses: one it begins with, and one of the word table.
      {"chocolate soymilk", {"Soymilk, choc."}},
      {"frozen broccoli", {"Broccoli, frz., boiled"}},
      // Synonyms; a long word must be in the name, not only its key.
      {"soft drink", {"Beverages, carbonated, cola"}},
      {"garbanzo", {"Chickpeas, boiled"}},
      // Word forms come before synonyms: "soda" is a word of a name.
      {"sodas", {"Soda bread"}},
      // Joined and split words.
      {"corn flakes", {"Cornflakes, cereal"}},
      {"icecream", {"Ice cream, vanilla"}},
      // Still nothing.
      {"zzzz", {}},
      {"the", {}},
      {"taco zzzz cola", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.typed), c.found) << c.typed;
  for (const Posting* p = FindKey("BEEF")->postings; p != nullptr; p = p->next) EXPECT_EQ(p->mark, 0);
}

TEST_F(ForgivingSearchTest, LastAWordIsLeftOut) {
  MakeFoods({{"Bananas, raw"},
             {"Ham, sliced"},
             {"Cheese, sliced"},
             {"Pizza, cheese"},
             {"Peppers, sweet, green"},
             {"Emu, fan fillet"},
             {"Tilapia, cooked"},
             {"Chicken, fried"},
             {"Taco shell"},
             {"Tacos, beef"},
             {"Chicken, roasted"},
             {"Chicken breast"},
             {"Boneless pork loin"},
             {"Strawberries, raw"},
             {"Yogurt, strawb."},
             {"Strawberry ice cream"},
             {"Jam, preserves"}});
  using Listing = std::vector<std::string>;
  struct Case {
    const char* typed;
    Listing found;
  };
  const Case cases[] = {
      // The word left out is the one whose query's matches do not begin with a word kept.
      {"sliced banana", {"Bananas, raw"}},
      {"pizza slice", {"Pizza, cheese"}},
      {"tilapia fillet", {"Tilapia, cooked"}},
      // The share of lines headed by a kept word decides, a lone match
      // counting for less than many: chicken either way round.
      {"boneless chicken", {"Chicken, fried", "Chicken, roasted", "Chicken breast"}},
      {"chicken boneless", {"Chicken, fried", "Chicken, roasted", "Chicken breast"}},
      // A food that is all of a short list beats a long list the other
      // word heads only in part; the joined STRAWBERRYJAM is not "strawb.".
      {"strawberry jam", {"Jam, preserves"}},
      // A tie leaves out the earlier word (no head on either side); ham's
      // one line is headed, cheese's two only half, whichever comes first.
      {"sweet fillet", {"Emu, fan fillet"}},
      {"cheese ham", {"Ham, sliced"}},
      {"ham cheese", {"Ham, sliced"}},
      // Three words: two are kept, and searched with the earlier steps too (TACOS).
      {"fried chicken slice", {"Chicken, fried"}},
      {"sliced taco beef", {"Tacos, beef"}},
      // Leaving out any one word still finds nothing.
      {"sliced tilapia fillet", {}},
      // Found before this step, exactly or by a word form: unchanged
      // (leaving out BEEF would list "Taco shell").
      {"sliced ham", {"Ham, sliced"}},
      {"taco beef", {"Tacos, beef"}},
      // A word the foods do not know is no qualifier: nothing is left out.
      {"zzzz banana", {}},
      {"banana zzzz tilapia", {}},
      // Four words lose one, then two when one is not enough (cheese pizza,
      // sliced cheese and sliced ham tie: the earliest go); five are not shortened.
      {"sliced sweet green peppers", {"Peppers, sweet, green"}},
      {"sliced ham cheese pizza", {"Pizza, cheese"}},
      {"sliced ham cheese pizza tacos", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.typed), c.found) << c.typed;
}

TEST_F(ForgivingSearchTest, ThePickListShowsWhatTheForgivingSearchFound) {
  MakeFoods({{"Gelatin desserts, dry mix", 80, "1 package (85 g)"}, {"Jelly beans", 40, "10 small (11 g)"}});
  std::string firstLine;
  keys().OnBlock([&] {
    firstLine = Text(10, 5, 60);
    keys().Script(CharKey(13));
  });
  FoodRecord record;
  ASSERT_TRUE(FindFood("jello", record));
  pickListWindow.Done();
  EXPECT_EQ(record.name, "Gelatin desserts, dry mix");
  EXPECT_EQ(firstLine, "  Gelatin desserts, dry mix       80      1 package (85 ");

  std::string message;
  keys().OnBlock([&] {
    message = Text(19, 12, 25);
    keys().Script(CharKey(' '));
  });
  EXPECT_FALSE(FindFood("zzzz", record));
  EXPECT_EQ(message, "Food not found");
}

}  // namespace
