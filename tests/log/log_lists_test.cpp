/*
 * Checks the circular, doubly linked lists that hold the log in memory: seven meal lists indexed
 * by how many days ago the meal was, a day list kept in date order, and a week list kept in order
 * of arrival. Each list has a permanent head that links to itself when empty, while the entries
 * are allocated one by one. The lists and dietLog are globals, so the fixture sets the dates
 * before a test, and afterwards empties the lists and compares the memory in use.
 */
#include "log/log_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory.h"
#include "log/diet_log.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

constexpr DayNumber kToday = 739300;

// Doubles as a leak check: a record that a test neither links into a list nor frees makes TearDown
// fail.
class LogListsTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    dietLog.today = kToday;
    dietLog.workingDate = kToday;
    // Taken after the base class has set up, so that its own allocations are not counted against
    // the test.
    startBytes_ = memory::BytesInUse();
  }
  void TearDown() override {
    // Linked records belong to the lists, so these must be emptied before the byte counts are
    // compared.
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    EXPECT_EQ(memory::BytesInUse(), startBytes_);
    dietLog.today = 0;
    dietLog.workingDate = 0;
    HeadlessScreenTest::TearDown();
  }

  // The caller owns the record until it is linked into a list.
  static LogRecord* Meal(DayNumber date, std::string_view name) {
    LogRecord* r = NewLogRecord();
    r->kind = kMealEntry;
    r->meal.date = date;
    r->meal.foodName.Assign(name);
    return r;
  }
  // The tag goes into the date text, which tells entries of the same date apart; ordering uses the
  // numeric date.
  static LogRecord* Totals(LogKind kind, DayNumber date, std::string_view tag) {
    LogRecord* r = NewLogRecord();
    r->kind = kind;
    r->totals.date = date;
    r->totals.dateText.Assign(tag);
    return r;
  }

  // The entries' tags first to last, checking the backward links agree.
  static std::vector<std::string> Order(const LogRecord& head) {
    std::vector<std::string> forward, backward;
    for (const LogRecord* r = head.next; r != &head; r = r->next) {
      forward.emplace_back(r->kind == kMealEntry ? r->meal.foodName.View() : r->totals.dateText.View());
    }
    for (const LogRecord* r = head.prev; r != &head; r = r->prev) {
      // Inserting at the front turns the backward walk into first-to-last order, so both vectors
      // must match.
      backward.insert(backward.begin(),
                      std::string(r->kind == kMealEntry ? r->meal.foodName.View() : r->totals.dateText.View()));
    }
    EXPECT_EQ(forward, backward);
    return forward;
  }

  size_t startBytes_ = 0;
};

using Tags = std::vector<std::string>;

TEST_F(LogListsTest, HeadsStartEmptyAndLinkedToThemselves) {
  for (const LogRecord& head : mealLists) {
    EXPECT_EQ(head.next, &head);
    EXPECT_EQ(head.prev, &head);
    EXPECT_EQ(head.meal.foodName.View(), "List Head");
    EXPECT_EQ(CountEntries(head), 0);
  }
  EXPECT_TRUE(IsEmptyList(dayList));
  EXPECT_EQ(dayList.kind, kDayEntry);
  EXPECT_EQ(weekList.kind, kWeekEntry);
  EXPECT_EQ(CountEntries(weekList), 0);
}

TEST_F(LogListsTest, DayEntriesGoInByDateAndEqualDatesGoBefore) {
  struct Step {
    DayNumber date;
    const char* tag;
  };
  // Traced: a; b a; b a c; then d has the date of a and goes before it, b d a c; e makes b e d a
  // c; f goes to the front; g goes before d; h, the latest, goes last.
  const std::vector<Step> steps = {{kToday - 3, "a"}, {kToday - 5, "b"}, {kToday - 1, "c"}, {kToday - 3, "d"},
                                   {kToday - 4, "e"}, {kToday - 9, "f"}, {kToday - 3, "g"}, {kToday, "h"}};
  for (const Step& s : steps) InsertDayEntry(Totals(kDayEntry, s.date, s.tag));
  // Between two (e), just before its equals (d, g), older than all first (b, f).
  EXPECT_EQ(Order(dayList), (Tags{"f", "b", "e", "g", "d", "a", "c", "h"}));
  EXPECT_EQ(CountEntries(dayList), 8);
}

// Compared as unsigned numbers, -5 would be huge and land after 5.
TEST_F(LogListsTest, DayDatesCompareAsSigned) {
  InsertDayEntry(Totals(kDayEntry, 5, "pos"));
  InsertDayEntry(Totals(kDayEntry, -5, "neg"));
  EXPECT_EQ(Order(dayList), (Tags{"neg", "pos"}));
}

// The list index is the number of days before today, so soup from two days ago is in list 2. Meals
// of one day are added at the end: toast, then tea.
TEST_F(LogListsTest, MealsGoToTheListOfTheirDayInEntryOrder) {
  EXPECT_TRUE(LinkMealEntry(Meal(kToday, "toast")));
  EXPECT_TRUE(LinkMealEntry(Meal(kToday - 2, "soup")));
  EXPECT_TRUE(LinkMealEntry(Meal(kToday, "tea")));
  EXPECT_TRUE(LinkMealEntry(Meal(kToday - 6, "rice")));
  EXPECT_EQ(Order(mealLists[0]), (Tags{"toast", "tea"}));
  EXPECT_EQ(Order(mealLists[2]), (Tags{"soup"}));
  EXPECT_EQ(Order(mealLists[6]), (Tags{"rice"}));
  EXPECT_EQ(CountEntries(mealLists[1]), 0);
}

TEST_F(LogListsTest, AMealOutsideTheSevenDaysIsNotLinked) {
  // kToday - 65536 would land in list 0 if the difference were cut to 16 bits.
  for (DayNumber date : {kToday + 1, kToday - 7, kToday - 65536}) {
    // Today + 1 and today - 7 lie just outside the accepted differences 0 to 6.
    LogRecord* meal = Meal(date, "old");
    EXPECT_FALSE(LinkMealEntry(meal)) << date;
    EXPECT_EQ(meal->next, nullptr);
    // A refused meal still belongs to the caller, who has to free it.
    FreeLogRecord(meal);
  }
  for (const LogRecord& head : mealLists) EXPECT_EQ(CountEntries(head), 0);
}

// The difference wraps at 16 bits: 65536 days become 0 and 32768 become -32768. A result of 0
// therefore does not prove that the date is today, which is why LinkMealEntry cannot rely on this
// value alone.
TEST_F(LogListsTest, DaysBeforeIsA16BitSignedDifference) {
  EXPECT_EQ(DaysBefore(kToday - 3), 3);
  EXPECT_EQ(DaysBefore(kToday + 1), -1);
  EXPECT_EQ(DaysBefore(kToday - 65536), 0);
  EXPECT_EQ(DaysBefore(kToday - 32768), -32768);
}

// Unlike the day list, this one does not sort: the latest date came first and stays first.
TEST_F(LogListsTest, WeeksKeepTheOrderInWhichTheyCame) {
  AppendWeekEntry(Totals(kWeekEntry, kToday, "late"));
  AppendWeekEntry(Totals(kWeekEntry, kToday - 20, "early"));
  AppendWeekEntry(Totals(kWeekEntry, kToday - 10, "middle"));
  EXPECT_EQ(Order(weekList), (Tags{"late", "early", "middle"}));
}

TEST_F(LogListsTest, ClearingFreesEveryEntryAndKeepsTheHeads) {
  const size_t before = memory::BytesInUse();
  for (int k = 0; k < kMealListCount; ++k) {
    for (int i = 0; i < 3; ++i) LinkMealEntry(Meal(kToday - k, "m"));
  }
  for (int i = 0; i < 5; ++i) InsertDayEntry(Totals(kDayEntry, kToday - i, "d"));
  for (int i = 0; i < 2; ++i) AppendWeekEntry(Totals(kWeekEntry, kToday - i, "w"));
  // 7 lists of 3 meals, 5 days and 2 weeks make 28 records.
  EXPECT_EQ(memory::BytesInUse(), before + 28 * sizeof(LogRecord));

  ClearMealLists();
  // The 5 days and 2 weeks remain, so clearing the meals must not touch the other lists.
  EXPECT_EQ(memory::BytesInUse(), before + 7 * sizeof(LogRecord));
  for (const LogRecord& head : mealLists) EXPECT_TRUE(IsEmptyList(head));
  EXPECT_EQ(CountEntries(dayList), 5);
  ClearDayList();
  ClearWeekList();
  EXPECT_EQ(memory::BytesInUse(), before);
  EXPECT_TRUE(IsEmptyList(dayList));
  EXPECT_TRUE(IsEmptyList(weekList));
  EXPECT_EQ(mealLists[3].meal.foodName.View(), "List Head");

  // The emptied lists take entries again.
  InsertDayEntry(Totals(kDayEntry, kToday, "again"));
  EXPECT_EQ(Order(dayList), (Tags{"again"}));
}

// Takes out a middle entry and then the first one, whose neighbour is the head. TearDown frees the
// remaining c.
TEST_F(LogListsTest, UnlinkAndFreeTakesOneEntryOut) {
  LogRecord* a = Totals(kWeekEntry, 1, "a");
  LogRecord* b = Totals(kWeekEntry, 2, "b");
  AppendWeekEntry(a);
  AppendWeekEntry(b);
  AppendWeekEntry(Totals(kWeekEntry, 3, "c"));
  UnlinkAndFree(b);
  EXPECT_EQ(Order(weekList), (Tags{"a", "c"}));
  UnlinkAndFree(a);
  EXPECT_EQ(Order(weekList), (Tags{"c"}));
}

TEST_F(LogListsTest, FindDayEntryLooksFromTheLatestBack) {
  EXPECT_EQ(FindDayEntry(), nullptr);
  InsertDayEntry(Totals(kDayEntry, kToday - 2, "older"));
  InsertDayEntry(Totals(kDayEntry, kToday - 1, "first"));
  InsertDayEntry(Totals(kDayEntry, kToday - 1, "second"));  // goes before "first"
  // The working date is still today, and there is no entry for today.
  EXPECT_EQ(FindDayEntry(), nullptr);
  dietLog.workingDate = kToday - 1;
  ASSERT_NE(FindDayEntry(), nullptr);
  // Both entries have this date. The list reads older, second, first, so a search from the end
  // meets "first" before "second".
  EXPECT_EQ(FindDayEntry()->totals.dateText.View(), "first");
  dietLog.workingDate = kToday - 2;
  ASSERT_NE(FindDayEntry(), nullptr);
  EXPECT_EQ(FindDayEntry()->totals.dateText.View(), "older");
}

// Fields of both the meal and the totals are looked at, since the kind is not yet chosen when a
// record is allocated.
TEST_F(LogListsTest, NewRecordsComeCleared) {
  LogRecord* r = NewLogRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->next, nullptr);
  EXPECT_EQ(r->meal.calories, 0);
  EXPECT_TRUE(r->totals.weight.IsZero());
  EXPECT_EQ(r->totals.dateText.length, 0);
  FreeLogRecord(r);
}

// The record is refused without a word: the command that wanted it says
// "Out of memory" (ShowOutOfMemory, log_messages_test).
TEST_F(LogListsTest, OutOfMemoryGivesNoRecordAndShowsNothing) {
  FillPattern();
  const ScreenImage before = Screen();
  {
    // One byte short of a record, the largest budget that must still be refused.
    memory::ScopedBudget budget(sizeof(LogRecord) - 1);
    EXPECT_EQ(NewLogRecord(), nullptr);
  }
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
}

TEST_F(LogListsTest, ABudgetForOneRecordGivesExactlyOne) {
  memory::ScopedBudget budget(sizeof(LogRecord));
  LogRecord* first = NewLogRecord();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NewLogRecord(), nullptr);
  // Freed by hand because it was never linked, so clearing the lists would not reach it.
  FreeLogRecord(first);
}

}  // namespace
