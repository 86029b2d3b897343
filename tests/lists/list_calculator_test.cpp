// The list views redraw the screen under the calculator's display: it is
// taken off first and put back afterwards, so that both the display and
// the screen under it stay exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "list_fixture.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

using console::CharKey;
using console::ExtKey;

class ListCalculatorTest : public ListScreenTest {
 protected:
  static LogRecord* Meal(int n) {
    LogRecord* meal = NewLogRecord();
    meal->kind = kMealEntry;
    meal->meal.foodName.Assign("Food number " + std::to_string(n));
    meal->meal.portions = Real6(1);
    meal->meal.calories = static_cast<uint16_t>(100 + n);
    meal->meal.fat = Real6(n);
    meal->meal.sodium = static_cast<uint16_t>(n);
    meal->meal.cholesterol = static_cast<uint16_t>(n);
    meal->meal.date = dietLog.workingDate;
    EXPECT_TRUE(LinkMealEntry(meal));
    return meal;
  }
  // Opens the calculator, works out 40 + 2 and shrinks it to its display.
  void ShrinkCalculatorOver() {
    keys().ScriptText("40+2=");
    keys().Script(ExtKey(scan::kF6));
    ASSERT_FALSE(OpenCalculator());
    ASSERT_TRUE(calculator.IsShown());
  }
  static void ExpectDisplayShowing42() {
    EXPECT_EQ(console::ScreenText(2, 57, 80), "┌──────────────────────┐");
    EXPECT_EQ(console::ScreenText(3, 57, 80), "│                42    │");
    EXPECT_EQ(console::ScreenText(4, 57, 80), "└──────────────────────┘");
    EXPECT_EQ(console::ScreenAttr(55, 5), settings.colors.shadows);
  }
  // Takes the display off and compares the screen with one drawn without it.
  static void ExpectScreenUnderDisplayIs(const ScreenImage& reference) {
    calculator.RestoreBackground();
    EXPECT_EQ(Screen(), reference);
    calculator.ShowCalculator();
  }
};

TEST_F(ListCalculatorTest, DrawScreenPutsTheDisplayBackOverTheNewScreen) {
  for (int n = 1; n <= 3; ++n) Meal(n);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  const ScreenImage reference = Screen();

  // Opened over a screen that differs under the display (zoomed DAYS).
  views.days.SetZoom(true);
  views.days.DrawScreen(false);
  ShrinkCalculatorOver();
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(reference);
  // Closing the calculator leaves the MEALS screen.
  keys().Script(CharKey(27));
  EXPECT_TRUE(OpenCalculator());
  EXPECT_EQ(Screen(), reference);
}

TEST_F(ListCalculatorTest, ZoomedMealsScrollUnderTheDisplay) {
  // The zoomed window's top rows lie under the display; 25 meals scroll it.
  for (int n = 1; n <= 25; ++n) Meal(n);
  views.meals.SetZoom(true);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  const ScreenImage listed = Screen();
  views.meals.AppendLine(Meal(26));
  const ScreenImage appended = Screen();

  views.meals.InitView(MEALS);
  views.meals.SetZoom(true);
  ClearMealLists();
  for (int n = 1; n <= 25; ++n) Meal(n);
  views.meals.DrawScreen(false);
  ShrinkCalculatorOver();
  views.meals.ShowList(&mealLists[0]);
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(listed);
  views.meals.AppendLine(Meal(26));
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(appended);
}

// The zoom command of the main key loop.
void ToggleZoomUnderTheDisplay() {
  const OverlayOff overlayOff;
  CurrentView().ToggleZoom();
}

TEST_F(ListCalculatorTest, ZoomToggleUnderTheDisplay) {
  for (int n = 1; n <= 15; ++n) Meal(n);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  views.meals.ToggleZoom();
  const ScreenImage zoomed = Screen();
  views.meals.ToggleZoom();
  const ScreenImage normal = Screen();

  ShrinkCalculatorOver();
  ToggleZoomUnderTheDisplay();
  EXPECT_TRUE(views.meals.IsZoomed());
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(zoomed);
  ToggleZoomUnderTheDisplay();
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(normal);
}

TEST_F(ListCalculatorTest, MealsEnteredInAnotherViewLeaveTheScreenAlone) {
  views.mode = DAYS;
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
  ShrinkCalculatorOver();
  const ScreenImage before = Screen();
  views.meals.AppendLine(Meal(1));
  EXPECT_EQ(Screen(), before);
  EXPECT_TRUE(calculator.IsShown());
}

}  // namespace

namespace {

TEST_F(ListCalculatorTest, ZoomedDaysAndAnEmptiedViewLeaveTheDisplayWhole) {
  views.mode = DAYS;
  for (int back = 24; back >= 0; --back) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals.date = dietLog.today - back;
    day->totals.calories = static_cast<uint16_t>(2000 + back);
    InsertDayEntry(day);
  }
  views.days.SetZoom(true);
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
  const ScreenImage listed = Screen();
  views.days.Reset();
  const ScreenImage emptied = Screen();

  views.days.DrawScreen(false);
  ShrinkCalculatorOver();
  views.days.ShowList(&dayList);
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(listed);
  views.days.Reset();
  ExpectDisplayShowing42();
  ExpectScreenUnderDisplayIs(emptied);
}

}  // namespace
