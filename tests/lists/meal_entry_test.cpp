/*
 * Checks how typed text becomes a meal in the log. Two tests call ParsePortions and PortionsFit
 * directly; the others use the fixture's four foods and mostly drive FoodEntry with scripted keys:
 * a food name, Enter on the match, then the portions that AddMealEntry handles. Results are read
 * from mealLists, dietLog and the screen text. These are globals, so each test depends on the
 * fixture's reset.
 */
#include "lists/meal_entry.h"

#include <gtest/gtest.h>

#include "food/food_database.h"
#include "food/food_entry.h"
#include "food/food_search.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;

TEST(ParsePortions, FractionsAndNumbers) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // A fraction is one digit over at most two: 12/16 is rejected, while 1/125 reads as 1/12. Other
  // text must be a number to its last character, so a trailing space fails.
  const Case cases[] = {
      {"1/2", 0.5},   {"3/4", 0.75},     {"1/16", 0.0625},    {"1/125", 1.0 / 12}, {"2.5", 2.5},
      {"1e2", 100.0}, {"12/16", std::nullopt}, {"1/0", std::nullopt}, {"x/2", std::nullopt},
      {"1/", std::nullopt}, {"two", std::nullopt}, {"2.5 ", std::nullopt},
  };
  for (const auto& c : cases) {
    auto portions = ParsePortions(c.text);
    ASSERT_EQ(portions.has_value(), c.expected.has_value()) << c.text;
    if (portions) {
      // Rounding the expected double to Real6 first keeps values such as 1/12, inexact in both
      // formats, comparable.
      EXPECT_EQ(*portions, Real6(*c.expected)) << c.text;
    }
  }
}

class MealEntryTest : public FoodFileTest {
 protected:
  void SetUp() override {
    FoodFileTest::SetUp();
    dietLog.today = dietLog.workingDate = DayNumberOfDate(2026, 12, 30);
    views.mode = MEALS;
    dietLog.modified = false;
    views.meals.InitView(MEALS);
    views.days.InitView(DAYS);
    // The figures after the name are calories, then, past the portion text, cholesterol, fat and
    // sodium.
    MakeFoods({{"Bread, white, commercially prepared", 101, "1 slice (25 g)", 0, 1.2, 170},
               {"Egg, whole, raw", 72, "1 large (50 g)", kNotAvailable, 4.8, 71},
               {"Butter, salted", 102, "1 tbsp (14 g)", 31, 11.5, 91},
               {"Tea, brewed", 2, "1 cup (237 g)", 0, 0.0, 7}});
    views.meals.DrawScreen(false);
    views.meals.Reset();
    views.meals.ShowList(&mealLists[0]);
  }
  void TearDown() override {
    // The lists are global, so meals left here would be counted by the next test.
    ClearMealLists();
    FoodFileTest::TearDown();
  }
};

TEST_F(MealEntryTest, ScaledValuesOfANewMeal) {
  FoodRecord bread;
  ASSERT_EQ(ReadFoodRecord(foodDatabase.records, 0, bread), os::kOk);
  LogRecord* meal = MakeMealEntry(bread, Real6(2.5));
  ASSERT_NE(meal, nullptr);
  EXPECT_EQ(meal->meal.calories, 253);  // 252.5 rounds up
  EXPECT_EQ(meal->meal.sodium, 425);
  // Multiplying in Real6 gives the same rounding as the stored value; a double product might
  // differ in the last bits.
  EXPECT_EQ(meal->meal.fat, Real6(1.2) * Real6(2.5));
  EXPECT_EQ(meal->meal.foodName.View(), "Bread, white, commer");
  EXPECT_EQ(meal->meal.date, dietLog.workingDate);
  // This meal was never linked into a list, so ClearMealLists would not free it.
  FreeLogRecord(meal);

  FoodRecord egg;
  ASSERT_EQ(ReadFoodRecord(foodDatabase.records, 1, egg), os::kOk);
  meal = MakeMealEntry(egg, Real6(3));
  // The marker must pass through unscaled; three times it would look like a real figure.
  EXPECT_EQ(meal->meal.cholesterol, kNotAvailable);
  FreeLogRecord(meal);
}

TEST_F(MealEntryTest, TypedFoodBecomesAMeal) {
  // Runs whenever the program waits for a key. The guard holds the checks back until the script is
  // empty and the field shows only the "b" passed to FoodEntry; the keys queued here then complete
  // "bread".
  keys().OnBlock([&] {
    if (keys().ScriptLeft() != 0 || Text(6, 19, 21) != "b  ") return;
    EXPECT_EQ(console::WhereX(), 2);  // the cursor follows the letter
    EXPECT_TRUE(console::CursorVisible());
    EXPECT_EQ(Text(4, 17, 19), "╔══");
    EXPECT_EQ(Text(5, 17, 45), "║Food                       ║");
    EXPECT_EQ(Text(7, 17, 45), "║Number of Portions         ║");
    EXPECT_EQ(Text(9, 17, 19), "╚══");
    EXPECT_EQ(Attr(15, 9), settings.colors.shadows);
    keys().ScriptText("read\r");
    keys().Script(CharKey(13));  // the only match
    keys().ScriptText("2.5\r");
  });
  FoodEntry('b', AddMealEntry);
  ASSERT_EQ(CountEntries(mealLists[0]), 1);
  EXPECT_TRUE(dietLog.modified);
  EXPECT_EQ(Text(11, 3, 28), "  2.5 Bread, white, commer");
  EXPECT_EQ(Text(25, 1, 39), "   Total:                           253");
  EXPECT_FALSE(foodEntryWindow.IsOpen());
  EXPECT_FALSE(pickListWindow.IsOpen());
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(MealEntryTest, PortionsOutOfRangeAddNothing) {
  struct Case {
    const char* portions;
    bool added;
  };
  // Tea's figures are small enough (7 mg sodium x 999.9 is under 7,000) that only the range of the
  // portions decides. Unreadable text is asked for again, so 1/0 can be followed by 1/2, or by Esc
  // to give up.
  const Case cases[] = {{"999.9\r", true}, {"1000\r", false}, {"0\r", false}, {"-1\r", false}, {"\r", false},
                        {"1/0\r1/2\r", true}, {"12/16\rx\r\x1b", false}};
  for (const auto& c : cases) {
    ClearMealLists();
    dietLog.modified = false;
    keys().ScriptText("ea\r");
    keys().Script(CharKey(13));
    keys().ScriptText(c.portions);
    int beeps = keys().Bells();
    FoodEntry('t', AddMealEntry);
    EXPECT_EQ(CountEntries(mealLists[0]) == 1, c.added) << c.portions;
    EXPECT_EQ(dietLog.modified, c.added) << c.portions;
    EXPECT_EQ(keys().ScriptLeft(), 0u) << c.portions;
    if (std::string_view(c.portions).find('/') != std::string_view::npos) {
      EXPECT_GT(keys().Bells(), beeps) << c.portions;
    }
  }
}

TEST(PortionsFit, FiguresMustFitTheirFields) {
  FoodRecord food;
  food.calories = 30000;
  food.sodium = 100;
  food.cholesterol = 5000;
  EXPECT_TRUE(PortionsFit(food, Real6(1.9)));
  EXPECT_FALSE(PortionsFit(food, Real6(2)));  // cholesterol 10,000 would read as not available
  food.cholesterol = NotAvailable;
  // The limit is the 16-bit maximum, 65,535. Cholesterol that is not available takes no part, or
  // the marker times 2.18 would be refused.
  EXPECT_TRUE(PortionsFit(food, Real6(2.18)));  // 65,400 calories
  EXPECT_FALSE(PortionsFit(food, Real6(2.19)));  // 65,700
  food.calories = 1;
  food.sodium = 70;
  EXPECT_FALSE(PortionsFit(food, Real6(999)));  // 69,930 mg sodium
}

TEST_F(MealEntryTest, PortionsThatOverflowAreAskedAgain) {
  MakeFoods({{"Oil, soybean, one gallon", 30000, "1 gallon (3.5 kg)", 0, 3400, 0}});
  // Three portions make 90,000 calories, which beeps once and asks again; two make 60,000, which
  // fits.
  keys().ScriptText("oil\r\r3\r2\r");
  int bells = keys().Bells();
  FoodEntry(0, AddMealEntry);
  EXPECT_EQ(keys().Bells(), bells + 1);
  ASSERT_EQ(CountEntries(mealLists[0]), 1);
  EXPECT_EQ(mealLists[0].next->meal.calories, 60000);
}

TEST_F(MealEntryTest, EmptyNameAndNotFoundLeaveTheScreenAsItWas) {
  ScreenImage before = Screen();
  keys().Script(CharKey(27));
  FoodEntry(0, AddMealEntry);
  EXPECT_EQ(Screen(), before);
  // The final space answers the wait after the failed search.
  keys().ScriptText("pizza\r ");
  FoodEntry(0, AddMealEntry);
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(CountEntries(mealLists[0]), 0);
  EXPECT_FALSE(dietLog.modified);
}

TEST_F(MealEntryTest, InAnotherViewTheMealIsAddedButNotDrawn) {
  views.mode = DAYS;
  views.days.DrawScreen(false);
  ScreenImage before = Screen();
  keys().ScriptText("egg\r\r1\r");
  FoodEntry(0, AddMealEntry);
  EXPECT_EQ(CountEntries(mealLists[0]), 1);
  EXPECT_EQ(Screen(), before);
  // A meal added while another view is up appears only once the list is shown again, in the same
  // order of calls as in SetUp.
  views.mode = MEALS;
  views.meals.DrawScreen(false);
  views.meals.Reset();
  views.meals.ShowList(&mealLists[0]);
  EXPECT_EQ(Text(11, 9, 23), "Egg, whole, raw");
  EXPECT_EQ(Text(11, 70, 71), "NA");
}

}  // namespace
