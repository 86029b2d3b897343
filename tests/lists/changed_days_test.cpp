// Meals added or deleted on an earlier day, and weights entered, refresh
// that day's entry at the next save, and only the days that changed.
#include <gtest/gtest.h>

#include "food/food_record.h"
#include "lists/list_fixture.h"
#include "lists/meal_entry.h"
#include "lists/weight_entry.h"
#include "log/totals.h"

namespace {

using console::CharKey;

class ChangedDaysTest : public ListScreenTest {
 protected:
  void SetUp() override {
    ListScreenTest::SetUp();
    ForgetChangedDays();
    views.meals.DrawScreen(false);
    views.meals.Reset();
    views.meals.ShowList(&mealLists[0]);
  }
  static LogRecord* DayEntry(DayNumber date, uint16_t calories, Real6 weight = Real6()) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals.date = date;
    day->totals.calories = calories;
    day->totals.weight = weight;
    InsertDayEntry(day);
    return day;
  }
  static FoodRecord Food(uint16_t calories) {
    FoodRecord food;
    food.name = "Rice, white, cooked";
    food.calories = calories;
    food.fat = Real6(0.4);
    return food;
  }
};

// F9 to an earlier day, a food added, F9 back to today, F2: the earlier
// day's line shows the meal.
TEST_F(ChangedDaysTest, AMealAddedOnAnEarlierDayRefreshesThatDayAtTheSave) {
  const DayNumber earlier = dietLog.today - 2;
  LogRecord* earlierDay = DayEntry(earlier, 500, Real6(70));
  LogRecord* untouched = DayEntry(dietLog.today - 4, 333);  // stale on purpose: not changed, so kept
  LogRecord* old = DayEntry(dietLog.today - 30, 1800);

  dietLog.workingDate = earlier;
  views.meals.ShowList(&mealLists[2]);
  ASSERT_TRUE(AddMealEntry(Food(205), Real6(1)));
  dietLog.workingDate = dietLog.today;

  ASSERT_TRUE(UpdateDayEntry().ok());  // the save's step
  EXPECT_EQ(earlierDay->totals.calories, 205);
  EXPECT_EQ(earlierDay->totals.weight, Real6(70));  // the weight stays
  EXPECT_EQ(untouched->totals.calories, 333);
  EXPECT_EQ(old->totals.calories, 1800);
  ASSERT_NE(FindDayEntry(), nullptr);  // the working date's entry, as before

  // Deleted again: the day's line goes back to no calories, its weight kept.
  views.meals.ShowList(&mealLists[2]);
  views.meals.current = mealLists[2].next;
  views.meals.range = 1;
  views.meals.DeleteMarked();
  ASSERT_TRUE(UpdateDayEntry().ok());
  EXPECT_EQ(earlierDay->totals.calories, 0);
  EXPECT_EQ(earlierDay->totals.weight, Real6(70));
  EXPECT_EQ(CountEntries(dayList), 4);
}

// A weight entered on an earlier working date refreshes that day's totals
// from its meals too.
TEST_F(ChangedDaysTest, AWeightEnteredMarksItsDay) {
  const DayNumber earlier = dietLog.today - 1;
  LogRecord* day = DayEntry(earlier, 999);
  LogRecord* meal = NewLogRecord();
  meal->kind = kMealEntry;
  meal->meal.date = earlier;
  meal->meal.calories = 120;
  ASSERT_TRUE(LinkMealEntry(meal));

  dietLog.workingDate = earlier;
  keys().ScriptText("81.5");
  keys().Script(CharKey('\r'));
  EnterWeight(0);
  dietLog.workingDate = dietLog.today;
  ASSERT_TRUE(UpdateDayEntry().ok());
  EXPECT_EQ(day->totals.weight, Real6(81.5));
  EXPECT_EQ(day->totals.calories, 120);
}

}  // namespace
