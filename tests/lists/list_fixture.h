// The three list views on the headless console with the default colours,
// empty log lists, the calculator closed and the date fixed at 30 December
// 2026; everything made by a test is cleared after it.
#pragma once

#include "calculator/calculator.h"
#include "core/daynumber.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

class ListScreenTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings = Settings{};
    dietLog = DietLog{};
    dietLog.today = dietLog.workingDate = DayNumberOfDate(2026, 12, 30);
    views.mode = MEALS;
    views.meals.InitView(MEALS);
    views.days.InitView(DAYS);
    views.weeks.InitView(WEEKS);
    ResetCalculator();
    calculator.active = false;
  }
  void TearDown() override {
    ResetCalculator();
    calculator.active = false;
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    settings = Settings{};
    dietLog = DietLog{};
    HeadlessScreenTest::TearDown();
  }
};
