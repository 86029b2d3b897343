/*
 * Checks the sums, averages and week entries computed from the diet log's meals and days, and the
 * lines that show them on the screen's bottom row. Tests build records with Meal and Day, which
 * link them into the shared lists, then run a computation that leaves its result in the globals
 * dayTotals or dayAverages or, for a week, in a record the test frees itself. The show functions
 * print what the last computation left, so they are called after it. The last test instead
 * compares averages kept up to date across changes with those of a list built anew.
 */
#include "log/totals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/format.h"
#include "core/memory.h"
#include "core/os.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

class TotalsTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    // A fixed date, a Wednesday, gives the expected texts "12-30-26" and "W " further down. Meal
    // dates its entries by workingDate and Day counts back from today, so both must be set before
    // a record is made.
    dietLog.today = dietLog.workingDate = DayNumberOfDate(2026, 12, 30);
  }
  // The lists are globals that outlive the fixture, so their records are freed here, or the next
  // test would add them into its sums.
  void TearDown() override {
    ClearMealLists();
    ClearDayList();
    HeadlessScreenTest::TearDown();
  }
  // Links one portion into the meal lists under the working date; the tests then find it in
  // mealLists[0]. The list holds the record afterwards, so a test must not free it.
  static LogRecord* Meal(uint16_t calories, double fat, uint16_t sodium, uint16_t cholesterol) {
    LogRecord* meal = NewLogRecord();
    meal->kind = kMealEntry;
    meal->meal.calories = calories;
    meal->meal.fat = Real6(fat);
    meal->meal.sodium = sodium;
    meal->meal.cholesterol = cholesterol;
    meal->meal.date = dietLog.workingDate;
    meal->meal.portions = Real6(1);
    EXPECT_TRUE(LinkMealEntry(meal));
    return meal;
  }
  // Inserts a finished day without going through meals. A daysBack of 0 is today and a negative
  // one lies in the future. The percentage is not filled in, so a test that needs one must have it
  // computed.
  static LogRecord* Day(int daysBack, uint16_t calories, double fat, uint16_t sodium, uint16_t cholesterol,
                        double weight, bool notAvailable = false) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals.date = dietLog.today - daysBack;
    day->totals.dateText.Assign(DayNumberToText(dietLog.today - daysBack));
    day->totals.calories = calories;
    day->totals.fat = Real6(fat);
    day->totals.sodium = sodium;
    day->totals.cholesterol = cholesterol;
    day->totals.weight = Real6(weight);
    day->totals.notAvailable = notAvailable ? 1 : 0;
    InsertDayEntry(day);
    return day;
  }
};

// The meals add up to 1,850 kcal and 62 g of fat, and 62 * 900 / 1850 gives the 30.2 % shown. With
// 10 kcal more and no more fat it falls to 30.0 %.
TEST_F(TotalsTest, TotalsLineOfADay) {
  Meal(1000, 40, 1200, 150);
  Meal(850, 22, 1100, 100);
  ComputeDayTotals(mealLists[0]);
  ShowTotalsLine();
  EXPECT_EQ(Row(25),
            "   Total:                         1,850     62    30.2 %  2,300     250         ");
  // Attr takes the column first and then the row, while Text takes the row first and then its
  // columns.
  EXPECT_EQ(Attr(1, 25), settings.colors.background);

  Meal(10, 0, 5, kNotAvailable);  // no cholesterol value: a star, nothing added
  ComputeDayTotals(mealLists[0]);
  ShowTotalsLine();
  EXPECT_EQ(Text(25, 32, 80), "   1,860     62    30.0 %  2,305     250*        ");
  // Zero calories must give 0 %, not a division by zero.
  EXPECT_EQ(FatPercent(Real6(5), 0), Real6());
}

// Each meal is both linked and added, so the running totals and a full computation cover the same
// meals. The first call, on an empty list, sets the running totals to zero.
TEST_F(TotalsTest, AddingOneMealAgreesWithComputingAll) {
  ComputeDayTotals(mealLists[0]);
  LogRecord* meal = Meal(65535, 1.5, 65535, 9999);
  AddMealToTotals(*meal);
  EXPECT_EQ(dayTotals.calories, 65535);
  // 65535 + 1 is 65536, which leaves 0 in 16 bits. Both ways of adding must wrap alike, or the
  // total would jump at the next full computation.
  AddMealToTotals(*Meal(1, 0, 1, 1));  // 16-bit sums wrap like the stored fields
  EXPECT_EQ(dayTotals.calories, 0);
  DayTotals added = dayTotals;
  ComputeDayTotals(mealLists[0]);
  EXPECT_EQ(dayTotals.calories, added.calories);
  EXPECT_EQ(dayTotals.cholesterol, added.cholesterol);
}

// The last day in the list counts for the weight but not for the nutrients, so with a single day
// there is nothing to divide and the nutrients stay 0.
TEST_F(TotalsTest, AveragesLeaveTheLastDaysNutrientsOut) {
  ComputeDayAverages();
  EXPECT_EQ(dayAverages.calories, Real6());

  Day(2, 2000, 60, 3000, 300, 80.0);
  ComputeDayAverages();  // one day: zeros and its weight
  EXPECT_EQ(dayAverages.calories, Real6());
  EXPECT_EQ(dayAverages.weight, Real6(80.0));
  ShowAveragesLine();
  EXPECT_EQ(Row(25),
            "      Average:               0       0    0.0%         0        0        80.0   ");

  Day(1, 1000, 40, 1000, kNotAvailable, 0.0, true);
  Day(0, 5000, 500, 9000, 900, 79.0);
  ComputeDayAverages();
  // Only the two earlier days count: (2000 + 1000) / 2 kcal, and (60 + 40) / 2 g of fat. The 5,000
  // kcal of the last day would show at once if it were added.
  EXPECT_EQ(dayAverages.calories, Real6(1500));
  EXPECT_EQ(dayAverages.fat, Real6(50));
  EXPECT_EQ(dayAverages.sodium, Real6(2000));
  EXPECT_EQ(dayAverages.cholesterol, Real6(150));  // the NA day adds nothing but still divides
  // (80.0 + 79.0) / 2: the last day's weight is in, and the day without one is left out of the
  // divisor too.
  EXPECT_EQ(dayAverages.weight, Real6(79.5));        // a weight of 0 is no weight
  EXPECT_TRUE(dayAverages.notAvailable);
  ShowAveragesLine();
  EXPECT_EQ(Row(25),
            "      Average:           1,500      50   30.0%     2,000      150*       79.5   ");
}

// Counting -3.0 as a weight would give 33.5 instead of 70.0.
TEST_F(TotalsTest, NegativeWeightsTakeNoPartInTheAverage) {
  Day(1, 0, 0, 0, 0, -3.0);
  Day(0, 0, 0, 0, 0, 70.0);
  ComputeDayAverages();
  EXPECT_EQ(dayAverages.weight, Real6(70.0));
}

// A week divides by its full number of days, the last one included, unlike the running averages.
// The 20 and 27 day cases add up to 68,000 and 67,500, above 65,535, so the sums need more than 16
// bits though each result fits. 14,006 / 7 is 2000.86 and is stored as 2000: the fraction is
// dropped, not rounded.
TEST_F(TotalsTest, WeekEntries) {
  struct Case {
    const char* what;
    int days;
    uint16_t calories, sodium;
    uint16_t lastCalories;
    uint16_t expectedCalories, expectedSodium;
  };
  const Case cases[] = {
      {"7 days, 14,000 kcal", 7, 2000, 100, 2000, 2000, 100},
      {"7 days, 14,006 kcal", 7, 2000, 100, 2006, 2000, 100},
      {"20 days at 3,400 mg sodium", 20, 1000, 3400, 1000, 1000, 3400},
      {"27 days at 2,500 kcal", 27, 2500, 0, 2500, 2500, 0},
      {"one day", 1, 1234, 567, 1234, 1234, 567},
  };
  for (const auto& c : cases) {
    ClearDayList();
    // Days with an odd number back weigh 80.0 and the others 0. The average must therefore stay
    // 80.0 however many days have no weight.
    for (int i = c.days - 1; i >= 1; --i) Day(i, c.calories, 10, c.sodium, 100, i % 2 ? 80.0 : 0.0);
    // Only the last day lacks a cholesterol value, which is enough to mark the whole week as
    // notAvailable.
    Day(0, c.lastCalories, 10, c.sodium, kNotAvailable, 0.0, true);
    const WeekEntryResult made = MakeWeekEntry(*dayList.next, *dayList.prev);
    EXPECT_EQ(made.problem, WeekEntryProblem::kNone) << c.what;
    LogRecord* week = made.week;
    ASSERT_NE(week, nullptr) << c.what;
    EXPECT_EQ(week->kind, kWeekEntry);
    EXPECT_EQ(week->totals.calories, c.expectedCalories) << c.what;
    EXPECT_EQ(week->totals.sodium, c.expectedSodium) << c.what;
    EXPECT_EQ(week->totals.dayCount, c.days) << c.what;
    EXPECT_EQ(week->totals.date, dietLog.today) << c.what;
    EXPECT_EQ(week->totals.notAvailable, 1) << c.what;
    EXPECT_EQ(week->totals.fat, Real6(10)) << c.what;
    // The one-day case has no weight at all, so the week gets 0 rather than a division by no days.
    EXPECT_EQ(week->totals.weight, c.days > 1 ? Real6(80.0) : Real6()) << c.what;
    EXPECT_EQ(week->totals.percent, FatPercent(Real6(10), week->totals.calories)) << c.what;
    // The week was not put into a list, so clearing the lists in TearDown would not free it.
    FreeLogRecord(week);
  }
}

TEST_F(TotalsTest, AWeekHoldsAtMost255Days) {
  // Counting from 255 down to 0 makes 256 days, one too many.
  for (int i = 255; i >= 0; --i) Day(i, 100, 1, 1, 1, 0);
  const ScreenImage before = Screen();
  const WeekEntryResult refused = MakeWeekEntry(*dayList.next, *dayList.prev);
  EXPECT_EQ(refused.week, nullptr);
  EXPECT_EQ(refused.problem, WeekEntryProblem::kTooManyDays);
  // The command tells the user (list_browse); the model shows nothing.
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
  // Starting at the second entry leaves out the oldest day, and the remaining 255 are accepted.
  LogRecord* week = MakeWeekEntry(*dayList.next->next, *dayList.prev).week;
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->totals.dayCount, 255);
  FreeLogRecord(week);
}

// The second update must find the entry by its date and refill the same record: the pointer taken
// after the first call is read again, and the weight set by hand in between has to survive.
TEST_F(TotalsTest, UpdateDayEntryMakesOrRefreshesTheWorkingDay) {
  ASSERT_TRUE(UpdateDayEntry().ok());  // no meals: a day of zeros
  ASSERT_EQ(CountEntries(dayList), 1);
  LogRecord* day = dayList.next;
  EXPECT_EQ(day->totals.calories, 0);
  EXPECT_EQ(day->totals.dateText.View(), "12-30-26");
  EXPECT_EQ(day->totals.weekdayLabel.View(), "W ");
  day->totals.weight = Real6(81.5);
  Meal(1850, 62, 10, kNotAvailable);
  ASSERT_TRUE(UpdateDayEntry().ok());
  ASSERT_EQ(CountEntries(dayList), 1);
  EXPECT_EQ(day->totals.calories, 1850);
  EXPECT_EQ(day->totals.notAvailable, 1);
  EXPECT_EQ(day->totals.weight, Real6(81.5));
  EXPECT_EQ(day->totals.percent, FatPercent(Real6(62), 1850));
}

// Butter's 11.52 g of fat make 101.6 % of its rounded 102 kcal; the day
// and week entries, which the data file keeps, hold 100.
TEST_F(TotalsTest, StoredPercentagesStopAt100) {
  // 11.52 * 900 / 102 is about 101.6. The limit has to hold in the day entry, in the week made
  // from it, and in both forms of FatPercent, with whole and with Real6 calories.
  Meal(102, 11.52, 91, 31);
  ASSERT_TRUE(UpdateDayEntry().ok());
  ASSERT_EQ(CountEntries(dayList), 1);
  EXPECT_EQ(dayList.next->totals.percent, Real6(100));
  LogRecord* week = MakeWeekEntry(*dayList.next, *dayList.prev).week;
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->totals.percent, Real6(100));
  FreeLogRecord(week);
  // Below 100 the quotient stays as it is.
  EXPECT_EQ(FatPercent(Real6(11), 102), Real6(11) * Real6(900) / Real6(102));
  EXPECT_EQ(FatPercent(Real6(11.52), Real6(102)), Real6(100));
  EXPECT_EQ(ShownFatPercent(Real6(101.6)), Real6(100));
  EXPECT_EQ(ShownFatPercent(Real6(97.1)), Real6(97.1));
}

// Short memory is returned to the command, which says "Out of memory";
// these show nothing and read no key.
TEST_F(TotalsTest, ShortMemoryIsReturnedAndNothingShown) {
  // This day is made before the budget applies and is not the working day, so UpdateDayEntry has
  // to ask for a new record and cannot just refresh one.
  Day(1, 100, 1, 1, 1, 0);
  const ScreenImage before = Screen();
  // One byte less than a record, so that the first allocation of one fails.
  const memory::ScopedBudget budget(sizeof(LogRecord) - 1);
  EXPECT_EQ(UpdateDayEntry(), os::kNotEnoughMemory);
  EXPECT_EQ(CountEntries(dayList), 1);  // no entry for the working date
  const WeekEntryResult made = MakeWeekEntry(*dayList.next, *dayList.prev);
  EXPECT_EQ(made.week, nullptr);
  EXPECT_EQ(made.problem, WeekEntryProblem::kOutOfMemory);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(console::KeyWaiting());
}

// The averages of a list built afresh from the same days: what they must
// be however the list came to be as it is.
DayAverages FreshAverages() {
  // The figures are copied out first because clearing the list frees the records. Pointers into
  // dayList taken before this call are dead afterwards; the steps below look their days up anew
  // for that reason.
  std::vector<TotalsFields> days;
  for (const LogRecord* day = dayList.next; day != &dayList; day = day->next) days.push_back(day->totals);
  ClearDayList();
  for (const TotalsFields& totals : days) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals = totals;
    InsertDayEntry(day);
  }
  ComputeDayAverages();
  return dayAverages;
}

// Follows the links themselves, so that CountEntries can be checked against it.
int WalkedDayCount() {
  int count = 0;
  for (const LogRecord* day = dayList.next; day != &dayList; day = day->next) ++count;
  return count;
}

// The averages are kept from one computation to the next and brought up
// to date from the first changed day on; after each kind of change they
// must be those of a list that never changed.
TEST_F(TotalsTest, AveragesKeptAcrossChangesAreThoseOfAFreshList) {
  // 31 days, two apart, some without cholesterol and some without weight. Even distances leave
  // today - 31 free for an insertion, while today - 30, - 20 and - 10 are there to be found.
  for (int back = 60; back >= 0; back -= 2)
    Day(back, static_cast<uint16_t>(1500 + 37 * back), 40 + back % 9 * 1.3, static_cast<uint16_t>(2000 + back),
        back % 5 == 0 ? kNotAvailable : static_cast<uint16_t>(200 + back), back % 3 == 0 ? 0.0 : 70 + back * 0.1,
        back % 5 == 0);
  const DayNumber today = dietLog.today;
  auto changeFigures = [](LogRecord* day, uint16_t calories, double weight) {
    ASSERT_NE(day, nullptr);
    // Writing straight into a record goes past the list functions, so the change must be announced
    // here. Inserting, deleting and UpdateDayEntry get no such call and have to see to it
    // themselves.
    NoteDayEntryChanged(*day);
    day->totals.calories = calories;
    day->totals.fat = Real6(calories / 31.0);
    day->totals.weight = Real6(weight);
  };
  auto deleteUpward = [](LogRecord* lowest, int lines) {
    for (int i = 0; i < lines && lowest != &dayList; ++i) {
      // The neighbour is read before the record is freed. Reaching the list head ends the run
      // early, which the last step relies on: it asks for one line more than there are above the
      // latest day.
      LogRecord* above = lowest->prev;
      UnlinkAndFree(lowest);
      lowest = above;
    }
  };
  const struct {
    const char* change;
    std::function<void()> apply;
  } kChanges[] = {
      {"a weight on the latest day", [&] { changeFigures(dayList.prev, dayList.prev->totals.calories, 77.7); }},
      {"a day in the middle", [&] { changeFigures(FindDayEntryOf(today - 30), 9999, 0); }},
      {"the first day", [&] { changeFigures(dayList.next, 100, 90); }},
      {"a day inserted in the middle", [&] { Day(31, 2100, 70, 2500, 300, 81); }},
      {"a day inserted before its twin", [&] { Day(20, 1900, 66, 2400, kNotAvailable, 0, true); }},
      {"a new latest day", [&] { Day(-1, 3000, 100, 4000, 500, 79); }},
      {"the latest day deleted", [&] { UnlinkAndFree(dayList.prev); }},
      {"a run deleted from its lowest line up", [&] { deleteUpward(FindDayEntryOf(today - 10), 4); }},
      {"the first day deleted", [&] { UnlinkAndFree(dayList.next); }},
      {"the working day refreshed by a save", [&] {
         Meal(1234, 56, 789, 10);
         ASSERT_TRUE(UpdateDayEntry().ok());
       }},
      {"all but one day deleted", [&] { deleteUpward(dayList.prev->prev, WalkedDayCount()); }},
  };
  for (const auto& step : kChanges) {
    SCOPED_TRACE(step.change);
    // Puts the kept averages in place before the change, so that the next call has something to
    // bring up to date.
    ComputeDayAverages();
    step.apply();
    ComputeDayAverages();
    // Copied because FreshAverages overwrites dayAverages.
    const DayAverages kept = dayAverages;
    EXPECT_EQ(CountEntries(dayList), WalkedDayCount());
    const DayAverages fresh = FreshAverages();
    EXPECT_EQ(kept.calories, fresh.calories);
    EXPECT_EQ(kept.fat, fresh.fat);
    EXPECT_EQ(kept.percent, fresh.percent);
    EXPECT_EQ(kept.sodium, fresh.sodium);
    EXPECT_EQ(kept.cholesterol, fresh.cholesterol);
    EXPECT_EQ(kept.weight, fresh.weight);
    EXPECT_EQ(kept.notAvailable, fresh.notAvailable);
  }
  EXPECT_EQ(WalkedDayCount(), 1);
}

}  // namespace
