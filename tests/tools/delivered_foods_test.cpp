// The delivered food table (data/foods.csv) as a whole: every row makes a
// record, names are unique where they must be, and everyday words find
// sensible foods on the first screen of the pick list.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "csv.h"
#include "food/food_database.h"
#include "food/food_keys.h"
#include "food/food_record.h"
#include "food/food_search.h"
#include "food/keywords.h"
#include "food_table.h"

namespace {

constexpr size_t kUsdaFoods = 8789;  // foods in USDA SR28
constexpr size_t kUsdaGroups = 25;
constexpr size_t kPickListLines = 15;

class DeliveredFoods : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto text = csv::ReadFile(ZELVORA_FOOD_TABLE);
    ASSERT_TRUE(text) << "cannot read " << ZELVORA_FOOD_TABLE;
    std::string error;
    ASSERT_TRUE(foodtable::Parse(*text, rows_, error)) << error;
    ASSERT_TRUE(foodtable::MakeRecords(*text, records_, error)) << error;
    // The key list as the program holds it after loading the delivered
    // key files: postings in record order.
    FreeKeys();
    for (const FoodRecord& record : records_) ASSERT_TRUE(AddRecordKeys(record));
    // The program's search reads names from the food file too.
    foodFilePath_ = (std::filesystem::temp_directory_path() / ("delivered-" + std::to_string(getpid()) + ".ntx")).string();
    ASSERT_TRUE(foodtable::WriteFoodFile(foodFilePath_, records_).ok());
    ASSERT_TRUE(OpenFoodFile(foodDatabase.records, foodFilePath_).ok());
  }
  static void TearDownTestSuite() {
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    std::filesystem::remove(foodFilePath_);
  }
  static inline std::string foodFilePath_;

  // The matches of a typed text in pick-list order, found by the program's
  // own search.
  static std::vector<uint16_t> Search(const std::string& typed) {
    FoodKey* key = SearchKeys(MakeKeywords(typed));
    if (key == nullptr) return {};
    std::vector<uint16_t> matches;
    for (const Posting* p = key->postings; p != nullptr; p = p->next)
      if (p->mark != 0) matches.push_back(p->recordNumber);
    ClearMarks(*key);
    return matches;
  }

  static std::string FirstScreen(const std::vector<uint16_t>& matches) {
    std::string out;
    for (size_t i = 0; i < matches.size() && i < kPickListLines; ++i)
      out += "\n  " + records_[matches[i]].name + " | " + records_[matches[i]].comments;
    return out;
  }

  static std::vector<foodtable::Row> rows_;
  static std::vector<FoodRecord> records_;
};

std::vector<foodtable::Row> DeliveredFoods::rows_;
std::vector<FoodRecord> DeliveredFoods::records_;

TEST_F(DeliveredFoods, EveryUsdaFoodIsDeliveredOrMergedOnce) {
  std::set<std::string> numbers;
  size_t merged = 0;
  size_t seconds = 0;
  for (size_t r = 0; r < rows_.size(); ++r) {
    const auto& row = rows_[r];
    // A staple's second portion comes right after its first, under the
    // same name, for another measure.
    if (row.nameRule == "second portion") {
      ASSERT_GT(r, 0u);
      EXPECT_EQ(row.ndbNumber, rows_[r - 1].ndbNumber);
      EXPECT_EQ(row.name, rows_[r - 1].name);
      EXPECT_NE(row.comment, rows_[r - 1].comment);
      EXPECT_TRUE(row.mergedNdb.empty());
      ++seconds;
      continue;
    }
    EXPECT_TRUE(numbers.insert(row.ndbNumber).second) << row.ndbNumber;
    std::string n;
    for (char ch : row.mergedNdb + " ") {
      if (ch != ' ') {
        n.push_back(ch);
      } else if (!n.empty()) {
        EXPECT_TRUE(numbers.insert(n).second) << n;
        ++merged;
        n.clear();
      }
    }
  }
  EXPECT_EQ(numbers.size(), kUsdaFoods);
  EXPECT_EQ(rows_.size() - seconds + merged, kUsdaFoods);
  EXPECT_GT(seconds, 0u);
  EXPECT_EQ(records_.size(), rows_.size());
  // Duplicates are the exception.
  EXPECT_LT(merged, 50u);
}

TEST_F(DeliveredFoods, EveryFoodGroupIsPresent) {
  std::set<std::string> groups;
  for (const auto& row : rows_) groups.insert(row.foodGroup);
  EXPECT_EQ(groups.size(), kUsdaGroups);
}

TEST_F(DeliveredFoods, RecordsFitAndAreFactoryRecords) {
  for (size_t n = 0; n < records_.size(); ++n) {
    const FoodRecord& r = records_[n];
    EXPECT_FALSE(r.name.empty()) << n;
    EXPECT_LE(r.name.size(), kFoodNameLength) << r.name;
    EXPECT_LE(r.comments.size(), kFoodCommentLength) << r.comments;
    EXPECT_EQ(r.origin, Factory);
    EXPECT_EQ(r.filePos, n);
    EXPECT_EQ(r.source, "USDA SR");
    // Texts are plain printable ASCII.
    for (char ch : r.name + r.comments) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << r.name;
    // A name whose keywords are all stop words could never be found.
    EXPECT_FALSE(MakeKeywords(r.name)[0].empty()) << r.name;
    if (r.comments.find("sodium n/a") != std::string::npos) {
      EXPECT_EQ(r.sodium, 0) << r.name;
    }
  }
}

TEST_F(DeliveredFoods, NoTwoFoodsLookTheSame) {
  std::map<std::string, std::string> seen;
  for (const auto& row : rows_) {
    std::string lower = row.name + "|" + row.comment;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    auto [it, fresh] = seen.emplace(lower, row.ndbNumber);
    EXPECT_TRUE(fresh) << row.name << " / " << row.comment << ": USDA " << it->second << " and " << row.ndbNumber;
  }
}

TEST_F(DeliveredFoods, CommentsStartWithTheHouseholdMeasure) {
  // A detail that tells foods apart follows the measure; it never takes
  // its place, and a bare weight is said only where USDA has no measure.
  for (const auto& row : rows_) {
    const size_t number = row.comment.find_first_not_of("0123456789.");
    const bool bareFirst = number > 0 && number != std::string::npos && row.comment.compare(number, 2, " g") == 0 &&
                           (row.comment.size() == number + 2 || row.comment[number + 2] == ',');
    if (bareFirst) {
      EXPECT_EQ(row.grams, "100") << row.name << " / " << row.comment;
    }
    EXPECT_EQ(row.comment.find(" From "), std::string::npos) << row.comment;
  }
}

TEST_F(DeliveredFoods, MissingValuesAreMarked) {
  size_t noCholesterol = 0;
  size_t noSodium = 0;
  for (const auto& r : records_) {
    noCholesterol += r.cholesterol == NotAvailable ? 1 : 0;
    noSodium += r.comments.find("sodium n/a") != std::string::npos ? 1 : 0;
  }
  // USDA has no cholesterol for 410 foods and no sodium for 83; merging
  // may fold a few of them together.
  EXPECT_GE(noCholesterol, 400u);
  EXPECT_LE(noCholesterol, 410u);
  EXPECT_GE(noSodium, 80u);
  EXPECT_LE(noSodium, 83u);
}

struct EverydayQuery {
  const char* typed;
  const char* expected;  // part of the name of a sensible record
};

TEST_F(DeliveredFoods, EverydayWordsFindASensibleFoodOnTheFirstScreen) {
  const EverydayQuery queries[] = {
      // The list of the issue.
      {"apple", "Apples, raw"},
      {"banana", "Bananas, raw"},
      {"whole milk", "Milk, whole"},
      {"milk whole", "Milk, whole"},
      {"chicken breast", "Chicken, breast"},
      {"white bread", "Bread, white"},
      {"brown rice", "Rice, brown"},
      {"egg", "Egg, whole"},
      {"cheddar cheese", "Cheddar cheese"},
      {"peanut butter", "Peanut butter"},
      {"orange juice", "Orange juice"},
      {"salmon", "Salmon"},
      {"broccoli", "Broccoli, raw"},
      // More everyday words.
      {"potato", "Potatoes, baked"},
      {"carrot", "Carrots, raw"},
      {"tomato", "Tomatoes, red"},
      {"ground beef", "Ground beef"},
      {"bacon", "Bacon"},
      {"pork chop", "Pork chop"},
      {"tuna", "Tuna"},
      {"shrimp", "Shrimp"},
      {"yogurt", "Yogurt, plain"},
      {"butter", "Butter"},
      {"coffee", "Coffee, brewed"},
      {"tea", "Tea"},
      {"beer", "Beer"},
      {"wine", "Wine"},
      {"oatmeal", "Oatmeal"},
      {"spaghetti", "spaghetti"},
      {"rice", "Rice, white"},
      {"bread", "Bread, white"},
      {"hot dog", "Hot dog"},
      {"french fries", "French fries"},
      {"hamburger", "Hamburger"},
      {"pizza", "Pizza"},
      {"lettuce", "Lettuce"},
      {"onion", "Onions, raw"},
      {"strawberries", "Strawberries, raw"},
      {"black beans", "Black beans"},
      {"almonds", "Almonds"},
      {"cottage cheese", "Cottage cheese"},
      {"honey", "Honey"},
      {"olive oil", "Olive oil"},
      {"ketchup", "Ketchup"},
      {"ice cream", "Ice cream"},
      {"sugar", "Sugar"},
      {"avocado", "Avocados, raw"},
      {"grapes", "Grapes"},
      {"turkey", "Turkey"},
      {"steak", "steak"},
      {"skim milk", "Milk, skim"},
      {"chicken thigh", "Chicken, thigh"},
      {"sweet potato", "Sweet potato"},
      {"cola", "Cola"},
      {"bagel", "Bagels"},
      {"pancake", "Pancakes"},
      // Words people type for dishes, drinks and the other form of a word.
      {"hard boiled egg", "Egg, hard boiled"},
      {"boiled egg", "Egg, hard boiled"},
      {"scrambled eggs", "scrambled"},
      {"scrambled egg", "scrambled"},
      {"eggs", "Egg"},
      {"grilled chicken", "grilled"},
      {"cheeseburger", "Cheeseburger"},
      {"coke", "Cola soda, Coke"},
      {"diet soda", "Diet"},
      {"diet cola", "Diet"},
      {"diet coke", "Diet"},
      {"orange soda", "Orange soda"},
      {"iced tea", "Iced tea"},
      {"black coffee", "Coffee, brewed"},
      {"whole wheat bread", "Bread, whole wheat"},
      {"low fat milk", "Milk, low fat"},
      {"pear", "Pear, raw"},
      {"pears", "Pears, raw"},
      {"jam", "Jam"},
      {"donut", "donut"},
      {"chicken wings", "wing"},
      {"bell pepper", "Bell pepper"},
      {"mac and cheese", "Mac and cheese"},
      {"protein bar", "Protein bar"},
      {"green salad", "Green salad"},
      {"meatloaf", "Meatloaf"},
      {"salad", "Green salad"},
      {"beef", "Ground beef"},
  };
  for (const auto& q : queries) {
    const auto matches = Search(q.typed);
    bool found = false;
    for (size_t i = 0; i < matches.size() && i < kPickListLines; ++i)
      found = found || records_[matches[i]].name.find(q.expected) != std::string::npos;
    EXPECT_TRUE(found) << "\"" << q.typed << "\" should show \"" << q.expected << "\" on the first screen:"
                       << FirstScreen(matches);
  }
}

// A week of real meals: what a person types, a pattern the first line of
// the pick list ("NAME | COMMENT") must match, and optionally one that some
// line of the first screen must match.
struct MealQuery {
  const char* typed;
  const char* firstLine;
  const char* firstScreen = nullptr;
};

const MealQuery kWeekOfMeals[] = {
    // Breakfast.
    {"banana", "^Bananas, raw \\| 1 medium"},
    {"apple", "^Apples, raw.* \\| 1 medium"},
    {"orange", "^Oranges, raw \\| 1 fruit"},
    {"egg", "^Egg, whole, raw \\| 1 large"},
    {"fried egg", "^Egg, whole, fried \\| 1 large"},
    {"boiled egg", "^Egg, hard boiled \\| 1 large"},
    {"scrambled egg", "^Egg, scrambled"},
    {"toast", "^Bread, .*toasted \\| 1 slice"},
    {"white bread", "^Bread, white \\| 1 slice"},
    {"whole wheat bread", "^Bread, whole wheat \\| 1 slice"},
    {"bagel", "^Bagels.* \\| 1 bagel"},
    {"pancake", "^Pancakes.* \\| 1 pancake"},
    {"oatmeal", "^Oatmeal, cooked"},
    {"bacon", "^Bacon.* \\| 1 slice"},
    {"sausage", "^Pork sausage"},
    {"ham", "^Ham, sliced \\| 1 slice"},
    {"butter", "^Butter, salted \\| 1 tbsp"},
    {"honey", "^Honey \\| 1 tbsp"},
    {"jam", "^Jam.* \\| 1 tbsp"},
    {"peanut butter", "^Peanut butter \\| |^Peanut butter, smooth.* \\| 2 tbsp"},
    {"yogurt", "^Yogurt, plain"},
    {"milk", "^Milk, whole.* \\| 1 cup"},
    {"coffee", "^Coffee, brewed.* \\| 1 cup"},
    {"tea", "^Tea, black, brewed \\| 1 cup"},
    {"orange juice", "^Orange juice.* \\| 1 cup"},
    {"sugar", "^Sugars?, granulated \\| 1 tsp"},
    // Lunch and dinner.
    {"cheese", "^Cheddar cheese \\| 1 oz"},
    {"cheddar", "^Cheddar cheese \\| 1 oz"},
    {"swiss cheese", "^Swiss cheese \\| 1 oz"},
    {"mozzarella", "^Mozzarella cheese.* \\| 1 oz"},
    {"cream cheese", "^Cream cheese \\| 1 (oz|tbsp)"},
    {"cottage cheese", "^Cottage cheese"},
    {"pizza", "^Pizza, cheese", "Pizza, cheese"},
    {"chicken breast", "^Chicken, breast, roasted \\| 3 oz"},
    {"chicken", "^Chicken, breast"},
    {"chicken thigh", "^Chicken, thigh, roasted \\| 3 oz"},
    {"chickpeas", "^Chickpeas, boiled \\| 1 cup"},
    {"ground beef", "^Ground beef.* \\| 3 oz"},
    {"pork chop", "^Pork chop.* \\| 3 oz"},
    {"salmon", "^Salmon.*cooked \\| 3 oz"},
    {"tuna", "^Tuna, light, canned"},
    {"shrimp", "^Shrimp, cooked \\| 3 oz"},
    {"turkey", "^Turkey.*roasted \\| 3 oz"},
    {"rice", "^Rice, white, cooked \\| 1 cup"},
    {"white rice", "^Rice, white, cooked \\| 1 cup"},
    {"brown rice", "^Rice, brown, cooked \\| 1 cup"},
    {"pasta", "^Pasta, spaghetti, cooked \\| 1 cup"},
    {"spaghetti", "^Pasta, spaghetti, cooked"},
    {"potato", "^Potatoes, baked.* \\| 1 potato medium"},
    {"sweet potato", "^Sweet potato.* \\| 1 medium"},
    {"broccoli", "^Broccoli, raw"},
    {"carrot", "^Carrots, raw \\| 1 medium"},
    {"tomato", "^Tomatoes, red.* \\| 1 medium"},
    {"onion", "^Onions, raw \\| 1 medium"},
    {"lettuce", "^Lettuce"},
    {"spinach", "^Spinach, raw"},
    {"cucumber", "^Cucumber"},
    {"avocado", "^Avocados, raw \\| 1 avocado"},
    {"black beans", "^Black beans, boiled \\| 1 cup"},
    {"lentils", "^Lentils, boiled \\| 1 cup"},
    {"olive oil", "^Olive oil \\| 1 (tbsp|tablespoon)"},
    {"ketchup", "^Ketchup.* \\| 1 tbsp"},
    {"mustard", "^Mustard"},
    {"hot dog", "^Hot dog.* \\| 1 frankfurter"},
    {"hamburger", "^Hamburger"},
    {"cheeseburger", "^Cheeseburger"},
    {"french fries", "^French fries"},
    {"chicken noodle soup", "^Chicken noodle soup"},
    // Fruit, snacks and drinks.
    {"grapes", "^Grapes.* \\| 1 cup"},
    {"strawberries", "^Strawberries, raw \\| 1 cup"},
    {"blueberries", "^Blueberries, raw \\| 1 cup"},
    {"peach", "^Peaches.* raw \\| 1 medium"},
    {"pear", "^Pears?, raw.* \\| 1 medium"},
    {"watermelon", "^Watermelon, raw \\| 1 cup"},
    {"almonds", "^Almonds \\| 1 oz"},
    {"cookie", "^Cookies, "},
    {"crackers", "^Crackers"},
    {"donut", "^Doughnut"},
    {"ice cream", "^Ice creams?, vanilla \\| .*1/2 cup"},
    {"chocolate", "^Chocolate, dark"},
    // The drink before the bar: both names hold both words.
    {"chocolate milk", "^Milk, chocolate, whole \\| 1 cup"},
    {"beer", "^Beer, regular \\| 1 can"},
    {"wine", "^Wine, table, red \\| 1 serving \\(5 fl oz\\)"},
    {"cola", "^Cola.* \\| 1 can"},
    {"diet cola", "^Diet cola.* \\| 1 can"},
    // A broad sweep of everyday words: the first line names the food.
    {"eggs", "^Eggs"},
    {"apples", "^Apples"},
    {"bananas", "^Bananas"},
    {"carrots", "^Carrots"},
    {"pancakes", "^Pancakes"},
    {"cereal", "[Cc]ereal"},
    {"granola bar", "^Granola bar, hard, plain \\| 1 bar"},
    {"turkey sandwich", "^Submarine sandwich"},
    {"english muffin", "^English muffins"},
    {"waffle", "^Waffles"},
    {"waffles", "^Waffles"},
    {"muffin", "^(English m|M)uffins"},
    {"blueberry muffin", "^Muffins"},
    {"croissant", "^Croissants"},
    {"doughnut", "^Doughnut"},
    // Cakes, pies and pastries by the piece, never by the ounce.
    {"cinnamon roll", "^Sweet rolls, cinnamon \\| 1 roll"},
    {"french toast", "^French toast.* \\| 1 (piece|slice)"},
    {"cheesecake", "^Cheesecake.* \\| 1 piece"},
    {"danish", "^Danish pastry.* \\| 1 pastry"},
    {"corn flakes", "^Ralston Corn Flakes"},
    {"cheerios", "^Cheerios"},
    {"granola", "^Granola"},
    {"grits", "^Corn grits"},
    {"hash browns", "^Potatoes"},
    {"scrambled eggs", "^Eggs"},
    {"french toast", "^French toast"},
    {"maple syrup", "^Syrups"},
    {"syrup", "^Syrups"},
    {"margarine", "^Margarine"},
    {"jelly", "^Jelly"},
    {"espresso", "^Coffee"},
    {"green tea", "^Tea"},
    {"iced tea", "^Iced tea"},
    {"skim milk", "^Milk"},
    {"2% milk", "^Milk"},
    {"almond milk", "^Almond milk"},
    {"apple juice", "^Apple juice.* \\| 1 cup"},
    {"cranberry juice", "^Cranberry juice"},
    {"tomato juice", "^Tomato juice, canned.* \\| 1 cup"},
    {"egg rolls", "^Egg rolls.* \\| 1 piece"},
    {"relish", "^Pickle relish, sweet \\| 1 tbsp"},
    // "bar" and "bars" are different keys: the bar is named as it is eaten.
    {"granola bars", "^Granola bar, hard, plain \\| 1 bar"},
    {"soda", "^Cola soda"},  // the soda most people mean
    {"pepsi", "^Cola soda, Coke, Pepsi"},  // by the synonym: no name starts with it
    {"coke", "^Cola"},
    {"sprite", "^Sprite"},
    {"ginger ale", "^Ginger ale"},
    {"root beer", "^Root beer"},
    {"light beer", "^Beer"},
    {"red wine", "^Wine"},
    {"white wine", "^Wine"},
    {"vodka", "^Vodka"},
    {"whiskey", "^Whiskey sour"},
    {"ham sandwich", "^Submarine sandwich"},
    {"pepperoni pizza", "^Pepperoni Pizza"},
    {"burrito", "^Burrito"},
    {"nachos", "^Tortilla chips"},
    {"quesadilla", "^Quesadilla"},
    {"chicken nuggets", "^Chicken"},
    {"fried chicken", "^Chicken"},
    {"chicken wings", "^Chicken wings"},
    {"chicken soup", "^Chicken noodle soup"},
    {"tomato soup", "^Tomato soup"},
    {"chili", "^Chili con carne"},
    // Stand-ins (veggie, imitation) come after the food.
    {"lasagna", "^Lasagna, "},
    {"macaroni and cheese", "^Macaroni and cheese.* \\| .*1 cup"},
    {"mac and cheese", "^Mac and cheese"},
    {"fried rice", "^Fried rice"},
    {"mashed potatoes", "^Potatoes"},
    {"baked potato", "^Potatoes"},
    {"tortilla chips", "^Tortilla chips"},
    {"popcorn", "^Popcorn"},
    {"pretzels", "^Pretzels"},
    {"cookies", "^Cookies"},
    {"chocolate chip cookie", "^Cookies"},
    {"cake", "^Cake"},
    {"chocolate cake", "^Cake"},
    {"pie", "^Pie, .* \\| 1 (piece|slice)"},
    {"apple pie", "^Pie"},
    {"frozen yogurt", "^Frozen yogurts.* \\| 1/2 cup"},
    {"candy bar", "^Mounds Candy Bar"},
    {"dark chocolate", "^Chocolate"},
    {"greek yogurt", "^Yogurt"},
    {"american cheese", "^American cheese, processed \\| 1 (oz|slice)"},
    {"parmesan", "^Parmesan cheese"},
    {"feta", "^Feta cheese"},
    {"sour cream", "^Cream"},
    {"whipped cream", "^(Whipped cream|Cream)"},
    {"half and half", "^Half and half"},
    {"cream", "^Half and half, cream \\| 1 tbsp"},
    {"raspberries", "^Raspberries"},
    {"cherries", "^Cherries"},
    {"mango", "^Mangos"},
    {"cantaloupe", "^Melons"},
    {"raisins", "^Raisins"},
    {"dates", "^Dates, deglet noor \\| 1 date"},
    {"cranberries", "^Cranberries"},
    {"cauliflower", "^Cauliflower"},
    {"kale", "^Kale"},
    {"cabbage", "^Cabbage"},
    {"celery", "^Celery"},
    {"tomatoes", "^Tomatoes"},
    {"onions", "^Onions"},
    {"garlic", "^Garlic"},
    {"peppers", "^Bell pepper"},
    {"bell pepper", "^Bell pepper"},
    {"green beans", "^Snap beans"},
    {"peas", "^Peas"},
    {"corn", "^Corn"},
    {"zucchini", "^Squash, summer, zucchini, raw"},  // the grown one before the baby one
    {"mushrooms", "^Mushrooms"},
    {"asparagus", "^Asparagus"},
    {"brussels sprouts", "^Brussels sprouts"},
    {"beets", "^Beets"},
    {"guacamole", "^Avocados"},
    {"salsa", "^Salsa sauce \\| 1 tbsp"},  // salsa itself, before the cheese dip made with it
    {"salsa verde", "^Salsa sauce, verde"},
    {"hummus", "^Hummus"},
    {"refried beans", "^Refried beans"},
    {"baked beans", "^Beans"},
    {"walnuts", "^Walnuts"},
    {"cashews", "^Cashew nuts"},
    {"pistachios", "^Pistachio nuts"},
    {"trail mix", "^Trail mix"},
    {"beef", "^Ground beef"},
    {"meatballs", "^Meatballs"},
    {"pork", "^Pork chop"},
    {"pork ribs", "^Pork"},
    {"ribs", "^Beef"},
    {"lamb", "^Ground lamb"},
    {"roast chicken", "^Chicken"},
    {"turkey breast", "^Turkey"},
    {"cod", "^Cod"},
    {"tilapia", "^Tilapia"},
    {"halibut", "^Halibut"},
    {"fish sticks", "^Fish sticks"},
    {"crab", "^Crab"},
    {"lobster", "^Lobster"},
    {"sardines", "^Sardine"},
    {"canned tuna", "^Tuna"},
    {"salami", "^Salami"},
    {"bologna", "^Bologna"},
    {"hot dogs", "^Hot dog"},
    {"mayonnaise", "^Mayonnaise"},
    {"mayo", "^Mayonnaise \\| 1 tbsp"},
    // "nectarines" holds "nectar": still a whole fruit, not a juice.
    {"nectarine", "^Nectarines, raw \\| 1 medium"},
    // Meat that USDA weighs in no household measure: 3 oz, not 100 g.
    {"ground beef 80%", "^Ground beef, 80% lean, broiled \\| 3 oz"},
    // A mix made up is the dish: it comes before the dry mix.
    {"stuffing", "^Bread stuffing, prepared \\| .*1/2 cup"},
    // A flavour of a food ranks after the food.
    {"ranch", "^Ranch dressing \\| 1 tablespoon"},
    // Candy by the full-size bar, gummies by the handful.
    {"milk chocolate", "^Milk", "^Milk chocolate \\| 1 bar \\(1.55 oz\\)"},
    {"gummy bears", "^Gumdrops.* \\| 10 gummy bears"},
    {"string cheese", "^Mozzarella cheese"},
    {"cupcake", "^Cake, snack cakes"},
    {"kool aid", "^Fruit punch drink"},
    {"cool whip", "^Dessert topping, semi solid \\| 1 tbsp"},
    {"licorice", "^Twizzlers"},
    {"red bull", "^Red Bull energy drink \\| 1 can"},
    {"cocoa", "^Cocoa mix, powder, w/ water"},
    {"marinara", "^Pasta sauce, marinara"},
    {"sandwich", "^Submarine sandwich"},
    {"blt", "^Submarine sandwich, bacon"},
    {"hot tea", "^Tea, black, brewed \\| 1 cup"},
    {"herbal tea", "^Tea, herbal, (chamomile|brewed) \\| 1 cup"},
    {"turkey burger", "^Ground turkey, cooked \\| 3 oz"},
    // The bottled milk coffee is named with its milk, so a latte finds it.
    {"latte", "^Coffee with milk, sweetened \\| 1 cup"},
    {"cappuccino", "^Coffee with milk"},
    {"venison", "^Deer, roasted \\| 3 oz"},
    // One spelling in the names; the other is found by splitting the word.
    {"corn bread", "^Corn bread, homemade \\| 1 piece"},
    {"cornbread", "^Corn bread, homemade \\| 1 piece"},
    {"iced coffee", "^Coffee, ready to drink"},
    {"pancake syrup", "^Syrups, table blends, pancake \\| 1 tbsp"},
    {"hot dog bun", "^Bun, hamburger or hot dog \\| 1 roll"},
    {"seltzer", "^Club soda"},
    // Meat is logged cooked: the raw cut comes after.
    {"prime rib", "^Beef, rib, .*(braised|roasted|broiled)"},
    {"bbq ribs", "^Pork, spareribs, (braised|roasted)"},
    // "flour" of a pie or tortilla says what it is made of: no by-product.
    {"apple pie", "^Pie, apple.* \\| 1 piece"},
    {"flour tortilla", "^Tortillas, flour \\| 1 tortilla"},
    {"sunflower seeds", "^Sunflower seed kernels"},
    {"grape juice", "^Grape juice, canned or bottled \\| 1 cup"},
    // Dressings are named by their kind, which the search reads first.
    {"ranch dressing", "^Ranch dressing"},
    {"italian dressing", "^Italian dressing"},
    {"blue cheese dressing", "^Blue cheese dressing \\| 1 tbsp"},
    {"vanilla milkshake", "^Milkshake, thick vanilla"},
    {"mixed vegetables", "^Mixed vegetables"},
    {"romaine", "^Lettuce, romaine"},
    {"bagels plain", "^Bagels, plain \\| 1 bagel"},
    {"baked chicken", "^Chicken.*roasted"},
    {"salad dressing", "dressing \\| 1 (tbsp|tablespoon)"},
    {"soy sauce", "^Soy sauce made from soy"},
    {"barbecue sauce", "^Barbecue sauce"},
    {"hot sauce", "^Hot chile sauce"},
    // Condiments by the tablespoon, had from USDA's cup where it weighs no
    // spoon; sauces eaten by the cup keep the quarter or half cup.
    {"cocktail sauce", "^Cocktail sauce \\| 1 tbsp \\(15 g\\)"},
    {"tartar sauce", "^Tartar sauce \\| 1 tbsp \\(15 g\\)"},
    {"chili sauce", "^Tomato chili sauce, bottled \\| 1 tbsp \\(17.1 g\\)"},
    {"whipped topping", "^Whipped topping, frozen \\| 1 tbsp"},
    {"gravy", "gravy.* \\| 1/4 cup"},
    {"spaghetti sauce", "^Pasta sauce.* \\| .*(1/4|1/2) cup"},
    {"cranberry sauce", "^Cranberry sauce.* \\| 1/4 cup"},
    {"vegetable oil", "^Vegetable oil"},
    {"wheat bread", "^Bread"},
    {"rye bread", "^Bread"},
    {"tortilla", "^Tortillas"},
    {"pita", "^Bread"},
    {"dinner roll", "^Rolls"},
    {"brown sugar", "^Sugars"},
    {"protein shake", "^Special K Protein Shake"},
    {"energy drink", "^Energy drink"},
    {"sports drink", "^Powerade Zero Ion4"},
    {"gatorade", "^Gatorade"},
    {"orange soda", "^Orange soda"},
    {"diet coke", "^Diet cola"},
    // USDA has no Oreo cookie of that name: a food that holds one comes first.
    {"oreo", "Oreo"},
    {"big mac", "^Big MAC"},
    // Short words are keys of their own; the fruit comes before what is made of it.
    {"lime", "^Lime, raw \\| 1 fruit"},
    {"lemon", "^Lemons, raw"},
    {"plum", "^Plum, raw \\| 1 fruit"},
    {"kiwi", "^Kiwi fruit, green, raw"},
    {"fig", "^Fig, raw"},
    {"pineapple", "^Pineapple, raw"},
    {"peanuts", "^Peanuts.* \\| 1 oz"},
    {"olives", "^Olives"},
    {"tofu", "^Tofu, firm"},
    {"water", "^Water, tap"},
    {"steak", "^Beef steak"},
    {"pudding", "^Puddings"},
    {"biscuit", "^Biscuits, plain or buttermilk"},
    {"noodles", "^Noodles, egg, cooked"},
    {"omelet", "^Egg omelet"},
    {"duck", "^Duck, roasted"},
    {"salt", "^Salt, table"},
    // Found by the forgiving search: plurals, synonyms, words joined.
    {"tacos", "^Taco w/ beef"},
    {"taco", "^Taco w/ beef"},
    {"pickles", "^Pickles, cucumber"},
    {"milkshake", "^Milkshake"},
    {"roast beef", "^Beef, .*roast, roasted"},
    {"hot chocolate", "^Milk, chocolate beverage"},
    {"corn on the cob", "^Corn, sweet.* \\| 1 ear"},
    {"yoghurt", "^Yogurt"},
    {"fries", "^French fries"},
    {"jello", "^Gelatin desserts, w/ water"},
    {"garbanzo", "^Chickpeas"},
    {"soy milk", "^Soymilk"},
    {"fried eggs", "^Egg.*fried"},
    {"soft drink", "^(Carbonated|Cola)"},
    // Foods the data does not have, as the nearest one it has.
    {"champagne", "^Wine, table, white"},
    {"scone", "^Biscuits"},
    // No food holds every word: the qualifier is left out.
    {"sliced banana", "^Bananas, raw \\| 1 medium"},
    {"pizza slice", "^Pizza, cheese"},
    {"tilapia fillet", "^Tilapia"},
    {"boneless chicken", "^Chicken"},
    {"broccoli florets", "^Broccoli, raw"},
    {"green apple", "^Apples, raw"},
    {"strawberry jam", "^Jam"},
    {"grape jelly", "^Jelly"},
    {"lean ground beef", "^Ground beef"},
    {"peaches and cream", "^Peaches"},
    // Found by the exact rules, with words people use.
    {"hot dog", "^Hot dog"},
    {"iced tea", "[Tt]ea"},
    {"fat free milk", "^Milk.*(nonfat|skim)"},
    {"sports drink", "(Powerade|Gatorade|[Ss]ports)"},
    {"potato chips", "^Potato chips"},
    // Mature beans cooked, before the sprouted, immature and raw ones.
    {"pinto beans", "^Pinto beans, boiled \\| 1 cup"},
    {"lentils", "^Lentils, boiled \\| 1 cup"},
    // The shellfish before the squash and mushrooms of its name; a fish
    // named after a plant after the plant.
    {"scallops", "^Scallop"},
    {"oysters", "^Oyster"},
    {"pumpkin", "^Pumpkin, raw"},
    // A soup and a meat stand-in follow the food they are named after.
    {"burger", "^Hamburger"},
    {"tomato", "^Tomatoes, red, ripe, raw"},
    // Named as people ask for it (USDA: cream substitute).
    {"coffee creamer", "^Coffee creamer"},
    // Cooked vegetables by the cup, restaurant dishes by the item.
    {"carrots boiled", "^Carrots, boiled \\| 1/2 cup"},
    {"cheese enchilada", "\\| 1 enchilada"},
    // A name that keeps the word people type in full.
    {"condensed milk", "^Milk, condensed, sweetened \\| 1 cup"},
    // Synonyms of general English: a way of cooking for the one USDA names,
    // another name or spelling of the food.
    {"steamed broccoli", "^Broccoli, boiled"},
    {"cooked carrots", "^Carrots, boiled"},
    {"grilled salmon", "^Salmon, .*cooked \\| 3 oz"},
    {"mandarin oranges", "^Tangerines, raw \\| 1 medium"},
    {"snow peas", "^Peas, edible-podded"},
    {"string beans", "^Snap beans"},
    {"lager", "^Beer, regular \\| 1 can"},
    {"steel cut oats", "^Oats \\| 1 cup"},
    {"belgian waffle", "^Waffles, plain"},
    {"dr pepper", "^Pepper-type"},
    {"tossed salad", "^Green salad"},
    {"home fries", "^Potatoes, hash brown"},
    {"chili dog", "^Hotdog, with chili"},
    {"nutella", "^Chocolate hazelnut spread"},
    {"vinaigrette", "^Italian dressing \\| 1 tbsp"},
    // A sweetener is named by what sweetens it, and says it is a sweetener.
    {"splenda", "^Sucralose, Splenda"},
    {"white sugar", "^Sugars, granulated \\| 1 tsp"},
    {"lemon lime soda", "^Lemon-lime soda.* \\| 12 fl oz"},
    // Words people search by keep the letters the search reads.
    {"chocolate donut", "^Doughnuts, chocolate"},
    {"glazed donut", "^Doughnuts, yeast, glazed"},
    {"vanilla ice cream", "^Ice creams?, vanilla"},
    {"chocolate shake", "^Milkshake.*chocolate"},
    // Italian is the kind of a sausage, said with it; sausages are logged cooked.
    {"italian sausage", "^Sausage, Italian, pork, cooked \\| 1 link"},
    {"coconut milk", "^Coconut milk.* \\| 1 cup"},
    // The plain food before the maker's of the same name.
    {"hamburger bun", "^Bun, hamburger or hot dog"},
    {"sourdough", "^Bread, french, sourdough"},
    // Glazed and candied snacks after the plain nut.
    {"walnuts", "^Walnuts, english \\| 1 oz"},
    // The plain croissant, apple pie and frosted cake as staples, a
    // croissant by the medium one rather than the mini.
    {"croissants", "^Croissants, butter \\| 1 croissant, medium"},
    {"pie", "^Pie, apple"},
    {"cake", "^Cake, chocolate \\| 1 piece"},
    // A drink made up from a powder or concentrate before the concentrate.
    {"lemonade", "^Lemonade, .*w/ water \\| 1 cup"},
    {"unsalted butter", "^Butter, unsalted \\| 1 tbsp"},
    {"corn chips", "^Corn chips, plain \\| 1 oz"},
};

TEST_F(DeliveredFoods, AWeekOfMealsFindsTheEverydayFoodFirst) {
  for (const auto& q : kWeekOfMeals) {
    const auto matches = SearchFoods(q.typed);  // the program's own search, forgiving included
    ASSERT_FALSE(matches.empty()) << "\"" << q.typed << "\" finds nothing";
    const FoodRecord& first = records_[matches.front()];
    EXPECT_TRUE(std::regex_search(first.name + " | " + first.comments, std::regex(q.firstLine)))
        << "\"" << q.typed << "\" should show /" << q.firstLine << "/ first:" << FirstScreen(matches);
    if (q.firstScreen == nullptr) continue;
    bool found = false;
    for (size_t i = 0; i < matches.size() && i < kPickListLines; ++i)
      found = found || std::regex_search(records_[matches[i]].name + " | " + records_[matches[i]].comments,
                                         std::regex(q.firstScreen));
    EXPECT_TRUE(found) << "\"" << q.typed << "\" should show /" << q.firstScreen << "/ on the first screen:"
                       << FirstScreen(matches);
  }
}

TEST_F(DeliveredFoods, NamesKeepWhatChangesTheValues) {
  // Each of these words of the USDA description is said in the name or
  // the comment, so that foods of different values never read alike.
  const std::pair<const char*, const char*> words[] = {
      {"concentrate", "conc"}, {"dry mix", "mix"},  {"sugar-free", "sugar"}, {"sugar free", "sugar"},
      {"low sodium", "low (na|sodium)"}, {"fat free", "fat.free"}, {"fat-free", "fat.free"},
      {"with skin", "skin"},   {"drained", "drained"}};
  size_t missing = 0;
  for (const auto& row : rows_) {
    std::string desc = row.usdaDescription;
    std::transform(desc.begin(), desc.end(), desc.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    std::string shown = row.name + " | " + row.comment;
    std::transform(shown.begin(), shown.end(), shown.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [word, said] : words) {
      if (desc.find(word) == std::string::npos || std::regex_search(shown, std::regex(said))) continue;
      // Boiled vegetables are weighed drained: "boiled" says it.
      if (std::string_view(word) == "drained" && shown.find("boiled") != std::string::npos) continue;
      ++missing;
      ADD_FAILURE() << row.name << " / " << row.comment << " does not say \"" << word << "\" of " << row.usdaDescription;
      if (missing > 20) return;
    }
  }
}

TEST_F(DeliveredFoods, SearchFollowsThePickListRules) {
  // Words of the name in any order find the same records, in the chain
  // order of the first word typed.
  auto sorted = [](std::vector<uint16_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(Search("chicken breast")), sorted(Search("breast chicken")));
  EXPECT_FALSE(Search("chicken breast").empty());
  // A later word without a key is ignored; a first word without one finds nothing.
  EXPECT_EQ(Search("chicken zzzz"), Search("chicken"));
  EXPECT_TRUE(Search("zzzz chicken").empty());
  EXPECT_TRUE(Search("the").empty());
  // Matches come in record order: plainer foods first.
  const auto apples = Search("apple");
  EXPECT_TRUE(std::is_sorted(apples.begin(), apples.end()));
}

}  // namespace
