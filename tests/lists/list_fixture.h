// The three list views on the headless console with the default colours,
// empty log lists, the calculator closed and the date fixed at 30 December
// 2026; everything made by a test is cleared after it.
#pragma once

#include "calculator/calculator.h"
#include "core/daynumber.h"
#include "core/shared_state.h"
#include "lists/list_view.h"
#include "log/log_lists.h"
#include "support/headless_screen.h"

class ListScreenTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    SetDefaultColors();
    monoDisplay = false;
    today = workingDate = DayNumberOfDate(2026, 12, 30);
    viewMode = MEALS;
    dataFileName = "]";
    dataModified = false;
    mealsView.InitView(MEALS);
    daysView.InitView(DAYS);
    weeksView.InitView(WEEKS);
    ResetCalculator();
    calculatorOpen = false;
  }
  void TearDown() override {
    ResetCalculator();
    calculatorOpen = false;
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    monoDisplay = false;
    dataModified = false;
    HeadlessScreenTest::TearDown();
  }
};
