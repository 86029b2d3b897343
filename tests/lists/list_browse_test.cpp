/*
 * Runs the browsing loop of the three list views on scripted keys and checks what the screen
 * showed whenever the loop waited for one. A test fills the global log lists, draws a view with
 * Show, installs the snapshot hook with RecordShots, queues its keys and then starts Browse, which
 * ends on Esc or Enter or when the list has no line left. shots[0] is thus the screen before the
 * first key and shots[n] the screen after n keys, so a run leaves one shot for each key read.
 * After Browse returns, the live screen is checked as well, since the window goes back to the end
 * of the list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "core/format.h"
#include "list_fixture.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/user_settings.h"
#include "screen/window.h"

namespace {

using console::CharKey;
using console::ExtKey;

constexpr console::KeyEvent kEsc = CharKey(27);
constexpr console::KeyEvent kUp = ExtKey(scan::kUp);
constexpr console::KeyEvent kDown = ExtKey(scan::kDown);
constexpr console::KeyEvent kShiftDown = ExtKey(scan::kDown, true);
constexpr console::KeyEvent kPgUp = ExtKey(scan::kPgUp);
constexpr console::KeyEvent kPgDn = ExtKey(scan::kPgDn);
constexpr console::KeyEvent kDel = ExtKey(scan::kDelete);
constexpr console::KeyEvent kIns = ExtKey(scan::kInsert);

// The screen as it stood when the program waited for a key.
struct Shot {
  // Screen rows count from 1, so the arrays have 26 places and place 0 stays empty. The strings
  // are cut by byte, which equals a column offset only while the text before the cut is ASCII:
  // frame characters and arrows take three bytes each.
  std::array<std::string, 26> row;    // whole rows, UTF-8
  std::array<std::string, 26> inner;  // columns 3 to 78
  std::array<std::string, 26> box;    // columns 29 to 52
  std::array<std::string, 26> right;  // columns 57 to 80
  // One attribute for each screen column, counted from 0: column c is at place c - 1, so the
  // list's columns 3 to 78 are places 2 to 77.
  std::array<std::vector<uint8_t>, 26> attr;
  // Signed size of the mark. 1 is the bar alone and n > 1 means n lines marked downwards with the
  // bar on the lowest. Marking upwards counts down from 1, so 0 is two lines, -1 three and -254
  // all of 256 days: 2 - range lines, with the bar on the topmost.
  int range = 0;
};

// The builders add to the global log lists, which the base fixture clears only after the test. A
// test that fills the meals a second time has to call ClearMealLists in between.
class BrowseTest : public ListScreenTest {
 protected:
  // "Meal 01" to "Meal nn", 100 calories each.
  static void AddMeals(int n) {
    char name[16];
    for (int i = 1; i <= n; ++i) {
      LogRecord* meal = NewLogRecord();
      meal->kind = kMealEntry;
      std::snprintf(name, sizeof name, "Meal %02d", i);
      meal->meal.foodName.Assign(name);
      meal->meal.portions = Real6(1.0);
      meal->meal.calories = 100;
      meal->meal.fat = Real6(1.0);
      meal->meal.sodium = 1;
      meal->meal.cholesterol = 1;
      meal->meal.date = dietLog.workingDate;
      // A failed ASSERT returns from this helper only; the test that called it runs on.
      ASSERT_TRUE(LinkMealEntry(meal));
    }
  }
  // Days 1 to n, the last one today; day i has i x 1000 calories.
  static void AddDays(int n) {
    for (int i = 1; i <= n; ++i) {
      LogRecord* day = NewLogRecord();
      day->kind = kDayEntry;
      TotalsFields& t = day->totals;
      // Days go in oldest first. With n = 10 and today at 12-30-26, day 3 falls on today - 7,
      // which is 12-23-26.
      t.date = dietLog.today - (n - i);
      t.dateText.Assign(DayNumberToText(t.date));
      t.weekdayLabel.Assign("M ");
      // The remainder keeps the value within 16 bits: day 59 has 59,000 calories, day 60 has 0 and
      // day 256 has 16,000.
      t.calories = static_cast<uint16_t>(i * 1000 % 60000);
      t.fat = Real6(10.0);
      t.weight = Real6(70.0);
      InsertDayEntry(day);
    }
  }
  static void AddWeeks(int n) {
    for (int i = 1; i <= n; ++i) {
      LogRecord* week = NewLogRecord();
      week->kind = kWeekEntry;
      week->totals.date = dietLog.today - 7 * (n - i);
      week->totals.dateText.Assign(DayNumberToText(week->totals.date));
      week->totals.dayCount = 7;
      AppendWeekEntry(week);
    }
  }
  static void Show(ListView& view, ViewMode mode, LogRecord* list) {
    // The mode has to name the view before its lines are drawn: a meal appended while another view
    // is current is counted but not put on the screen.
    views.mode = mode;
    view.DrawScreen(false);
    view.ShowList(list);
  }

  static Shot Take(const ListView& view) {
    Shot shot;
    for (int r = 1; r <= 25; ++r) {
      shot.row[r] = Row(r);
      shot.inner[r] = Text(r, 3, 78);
      shot.box[r] = Text(r, 29, 52);
      shot.right[r] = Text(r, 57, 80);
      shot.attr[r] = console::ScreenRowAttrs(r);
    }
    // Taken from the view because the screen cannot tell it: a mark may reach past the window, and
    // the bar colour does not show in which direction it was made.
    shot.range = view.range;
    return shot;
  }
  void RecordShots(const ListView& view) {
    // The hook holds a reference to the view, so it always reads the view's present state. Calling
    // this again replaces the earlier hook; the tests that do so in a loop still count one shot
    // for each key.
    keys().OnBlock([this, &view] { shots.push_back(Take(view)); });
  }
  void Script(std::initializer_list<console::KeyEvent> list, int times = 1) {
    for (int i = 0; i < times; ++i)
      for (const auto& key : list) keys().Script(key);
  }

  // The food name (or date text) on window row k.
  static std::string Name(const Shot& shot, const ListView& view, int k) {
    // inner starts at column 3, so offset 6 is column 9, where a meal's name begins. Window row k
    // is screen row top + k - 1: with the first line on row 11, window row 13 is screen row 23.
    return shot.inner[view.top + k - 1].substr(6, 7);
  }
  static std::string Date(const Shot& shot, const ListView& view, int k) {
    // Offset 1 is column 4, the blank in front of the date, so the result reads like " 12-29-26".
    return shot.inner[view.top + k - 1].substr(1, 9);
  }
  // Window rows wholly in the bar colour; a row with the bar colour on only
  // some of its 76 cells shows as -k.
  static std::vector<int> BarRows(const Shot& shot, const ListView& view) {
    std::vector<int> out;
    for (int k = 1; k <= view.rows; ++k) {
      const auto& a = shot.attr[view.top + k - 1];
      int bar = 0;
      for (int c = 3; c <= 78; ++c) bar += a[static_cast<size_t>(c - 1)] == settings.colors.scrollBar ? 1 : 0;
      if (bar == 76) out.push_back(k);
      if (bar > 0 && bar < 76) out.push_back(-k);
    }
    return out;
  }
  static bool InListColour(const Shot& shot, const ListView& view, int k) {
    const auto& a = shot.attr[view.top + k - 1];
    for (int c = 3; c <= 78; ++c)
      if (a[static_cast<size_t>(c - 1)] != settings.colors.lists) return false;
    return true;
  }

  std::vector<Shot> shots;
};

using Rows = std::vector<int>;

// Padded to the full 80 columns (43 + 37), because the tests compare the whole row: a leftover of
// the totals line behind the help would fail.
const std::string kMealsHelp = "  ↑↓  Shift-Range    Del-Delete    Esc-Quit" + std::string(37, ' ');
// 62 columns of text and 18 blanks. Only the DAYS view offers Ins.
const std::string kDaysHelp = "  ↑↓  Shift-Range    Del-Delete    Esc-Quit    Ins-Make a week" + std::string(18, ' ');

TEST_F(BrowseTest, KeyHelpWhileBrowsingThenTheStatusLineAgain) {
  AddMeals(2);
  AddDays(2);
  AddWeeks(2);
  struct Case {
    ListView& view;
    ViewMode mode;
    LogRecord* list;
    const std::string& help;
    std::string statusStart;
    console::KeyEvent end;
  };
  // WEEKS has no totals line, so its row 25 has to come back blank over all 80 columns. The DAYS
  // case ends with Enter instead of Esc, which shows that both keys leave the loop.
  const Case cases[] = {
      {views.meals, MEALS, &mealLists[0], kMealsHelp, "   Total:", kEsc},
      {views.days, DAYS, &dayList, kDaysHelp, "      Average:", CharKey(13)},
      {views.weeks, WEEKS, &weekList, kMealsHelp, std::string(80, ' '), kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    shots.clear();
    Show(c.view, c.mode, c.list);
    RecordShots(c.view);
    keys().Script(c.end);
    BrowseCurrentView();  // F3 works on the view of viewMode
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].row[25], c.help);
    EXPECT_EQ(shots[0].attr[25][0], settings.colors.titles);
    EXPECT_EQ(shots[0].attr[25][79], settings.colors.titles);
    EXPECT_EQ(BarRows(shots[0], c.view), Rows{1});
    // Read after Browse has returned: the help has to give way to the view's own status line, and
    // the bar has to be gone from the window.
    EXPECT_EQ(Row(25).substr(0, c.statusStart.size()), c.statusStart);
    EXPECT_EQ(Attr(1, 25), settings.colors.background);
    EXPECT_EQ(BarRows(Take(c.view), c.view), Rows{});
  }
}

TEST_F(BrowseTest, EmptyOrUnboundListReadsNoKey) {
  Show(views.meals, MEALS, &mealLists[0]);
  keys().Script(kEsc);
  views.meals.Browse();
  // The Esc is still queued, so Browse returned without waiting for a key.
  EXPECT_EQ(keys().ScriptLeft(), 1u);
  EXPECT_EQ(Text(25, 1, 9), "   Total:");
  EXPECT_EQ(views.meals.count, 0);

  views.meals.Reset();  // no list bound
  views.meals.Browse();
  EXPECT_EQ(keys().ScriptLeft(), 1u);
  EXPECT_EQ(views.meals.head, nullptr);
}

TEST_F(BrowseTest, BarMovesAndTheWindowScrollsAtBothEdges) {
  // Thirteen rows show the end of 20 meals, from meal 20 - 13 + 1 = 8. Seven Ups therefore scroll
  // back to Meal 01, twelve Downs take the bar from row 1 to row 13 without scrolling (shots[20]),
  // and the next one scrolls (shots[21]).
  AddMeals(20);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  Script({kUp}, 8);     // the eighth Up finds the first meal on row 1
  Script({kDown}, 13);  // the 13th Down scrolls forward
  Script({kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 22u);
  const ListView& v = views.meals;

  EXPECT_EQ(Name(shots[0], v, 1), "Meal 08");  // the window shows the end of the list
  EXPECT_EQ(Name(shots[0], v, 13), "Meal 20");
  EXPECT_EQ(BarRows(shots[0], v), Rows{1});

  EXPECT_EQ(Name(shots[1], v, 1), "Meal 07");
  EXPECT_EQ(Name(shots[1], v, 2), "Meal 08");
  EXPECT_EQ(Name(shots[1], v, 13), "Meal 19");
  EXPECT_EQ(BarRows(shots[1], v), Rows{1});

  EXPECT_EQ(Name(shots[7], v, 1), "Meal 01");
  // At the first meal another Up has to leave the lines as they are.
  EXPECT_EQ(shots[8].inner, shots[7].inner);
  EXPECT_EQ(BarRows(shots[8], v), Rows{1});

  EXPECT_EQ(Name(shots[20], v, 13), "Meal 13");
  EXPECT_EQ(BarRows(shots[20], v), Rows{13});
  EXPECT_EQ(Name(shots[21], v, 1), "Meal 02");
  EXPECT_EQ(Name(shots[21], v, 13), "Meal 14");
  EXPECT_EQ(BarRows(shots[21], v), Rows{13});
  EXPECT_EQ(shots[21].row[24], shots[0].row[24]);  // the frame is not scrolled

  // Ended: the window shows the end of the list again, unmarked.
  Shot end = Take(v);
  EXPECT_EQ(Name(end, v, 1), "Meal 08");
  EXPECT_EQ(Name(end, v, 13), "Meal 20");
  EXPECT_EQ(BarRows(end, v), Rows{});
  EXPECT_EQ(Text(25, 32, 39), "   2,000");
  EXPECT_EQ(views.meals.curRow, 13);
  // The list is circular, so the head's prev is the last meal. Browsing moved the window away from
  // it, and the view has to stand on its last line again afterwards.
  EXPECT_EQ(views.meals.current, mealLists[0].prev);
}

TEST_F(BrowseTest, ZoomedWindowScrollsAtRow23) {
  // Zoomed, 20 rows on screen rows 4 to 23 show meals 6 to 25. Up scrolls to Meal 05, nineteen
  // Downs bring the bar to row 20 on Meal 24 (shots[20]), and the twentieth scrolls to Meal 25.
  AddMeals(25);
  views.meals.SetZoom(true);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  Script({kUp});
  Script({kDown}, 20);
  Script({kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 22u);
  EXPECT_EQ(Text(4, 9, 15), "Meal 06");
  EXPECT_EQ(shots[0].inner[4].substr(6, 7), "Meal 06");
  EXPECT_EQ(BarRows(shots[0], views.meals), Rows{1});
  EXPECT_EQ(shots[1].inner[4].substr(6, 7), "Meal 05");
  EXPECT_EQ(shots[20].inner[23].substr(6, 7), "Meal 24");
  EXPECT_EQ(BarRows(shots[20], views.meals), Rows{20});
  EXPECT_EQ(shots[21].inner[4].substr(6, 7), "Meal 06");
  EXPECT_EQ(shots[21].inner[23].substr(6, 7), "Meal 25");
  EXPECT_EQ(BarRows(shots[21], views.meals), Rows{20});
  EXPECT_EQ(shots[21].row[24], shots[0].row[24]);
}

TEST_F(BrowseTest, MarkingWithShiftDownOrTheDigit2) {
  for (console::KeyEvent mark : {CharKey('2'), kShiftDown}) {
    SCOPED_TRACE(mark.character);
    AddMeals(20);
    Show(views.meals, MEALS, &mealLists[0]);
    shots.clear();
    RecordShots(views.meals);
    Script({kDown}, 3);  // row 4
    Script({mark}, 3);
    // Up takes the bar from row 7 to row 6, PgDn puts it on the last meal in row 13, and there the
    // mark key finds no further line to take in.
    Script({kUp, kPgDn, mark, kEsc});
    views.meals.Browse();
    ASSERT_EQ(shots.size(), 10u);
    EXPECT_EQ(BarRows(shots[6], views.meals), (Rows{4, 5, 6, 7}));
    EXPECT_EQ(shots[6].range, 4);
    EXPECT_EQ(shots[6].row[25], kMealsHelp);
    // Up drops the mark and puts the totals line back.
    EXPECT_EQ(BarRows(shots[7], views.meals), Rows{6});
    for (int k : {4, 5, 7}) EXPECT_TRUE(InListColour(shots[7], views.meals, k)) << k;
    EXPECT_EQ(shots[7].range, 1);
    EXPECT_EQ(shots[7].row[25].substr(0, 9), "   Total:");
    // On the last line of the list the mark key changes nothing.
    EXPECT_EQ(BarRows(shots[8], views.meals), Rows{13});
    EXPECT_EQ(shots[9].inner, shots[8].inner);
    EXPECT_EQ(BarRows(shots[9], views.meals), Rows{13});
    EXPECT_EQ(shots[9].range, 1);
    // The next round adds its own 20 meals, so these have to go first.
    ClearMealLists();
  }
}

// "8" and Shift+Up mark upwards alike.
TEST_F(BrowseTest, MarkingUpwardsScrollsBackAndDeletesTheMarkedLines) {
  // The bar starts on Meal 08 in row 1, so each marking key scrolls one line back: Meal 07, then
  // Meal 06. Del removes meals 6 to 8, the bar lands on the line after them, and the 12 meals left
  // below leave row 13 blank.
  AddMeals(20);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  Script({CharKey('8'), ExtKey(scan::kUp, true), kDel, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(Name(shots[2], views.meals, 1), "Meal 06");
  EXPECT_EQ(BarRows(shots[2], views.meals), (Rows{1, 2, 3}));
  EXPECT_EQ(shots[2].range, -1);
  EXPECT_EQ(Name(shots[3], views.meals, 1), "Meal 09");
  EXPECT_EQ(BarRows(shots[3], views.meals), Rows{1});
  EXPECT_EQ(Name(shots[3], views.meals, 12), "Meal 20");
  EXPECT_EQ(Name(shots[3], views.meals, 13), "       ");
  // Seventeen meals of 100 calories are left. Offset 31 is column 32, the field that Text(25, 32,
  // 39) reads elsewhere.
  EXPECT_EQ(shots[3].row[25].substr(31, 8), "   1,700");
  EXPECT_EQ(CountEntries(mealLists[0]), 17);
}

TEST_F(BrowseTest, DeletingLinesPlacesTheBarAndRecomputesTotals) {
  AddMeals(20);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  // "8" from row 5 marks rows 4 and 5; Del, then Del on row 1.
  Script({kDown}, 4);
  // Row 5 is Meal 12, so "8" marks meals 11 and 12 and Del closes the gap with Meal 13 on row 4.
  // The window still starts at Meal 08, so Meal 20 moves up to row 11 and the two rows below turn
  // blank.
  Script({CharKey('8'), kDel, kPgUp, kDel, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 9u);
  const ListView& v = views.meals;
  EXPECT_EQ(BarRows(shots[5], v), (Rows{4, 5}));
  EXPECT_EQ(shots[5].range, 0);

  EXPECT_EQ(Name(shots[6], v, 3), "Meal 10");
  EXPECT_EQ(Name(shots[6], v, 4), "Meal 13");
  EXPECT_EQ(BarRows(shots[6], v), Rows{4});
  EXPECT_EQ(Name(shots[6], v, 11), "Meal 20");
  EXPECT_EQ(Name(shots[6], v, 12), "       ");
  EXPECT_EQ(shots[6].range, 1);
  EXPECT_EQ(shots[6].row[25].substr(31, 8), "   1,800");

  // Only seven meals lie above the window, less than a page, so PgUp stops at the first meal and
  // the bar goes to row 1.
  EXPECT_EQ(Name(shots[7], v, 1), "Meal 01");
  EXPECT_EQ(BarRows(shots[7], v), Rows{1});
  EXPECT_EQ(Name(shots[8], v, 1), "Meal 02");
  EXPECT_EQ(BarRows(shots[8], v), Rows{1});
  EXPECT_EQ(shots[8].row[25].substr(31, 8), "   1,700");

  EXPECT_EQ(views.meals.count, 17);
  EXPECT_EQ(CountEntries(mealLists[0]), 17);
  // Meals 2 to 10 and 13 to 20 are left, 17 in all, and the last 13 of them begin with Meal 06.
  EXPECT_EQ(Text(11, 9, 15), "Meal 06");  // redrawn from the end of the list
  EXPECT_TRUE(dietLog.modified);  // else Alt-X would drop the deletion without a question
}

TEST_F(BrowseTest, DeletingTheLastLineEndsBrowsing) {
  AddMeals(1);
  Show(views.meals, MEALS, &mealLists[0]);
  Script({kDel, kEsc});
  views.meals.Browse();
  // The Esc was not read: with no line left to put the bar on, the loop ends by itself after Del.
  EXPECT_EQ(keys().ScriptLeft(), 1u);
  EXPECT_TRUE(IsEmptyList(mealLists[0]));
  EXPECT_EQ(views.meals.count, 0);
  EXPECT_EQ(Text(11, 3, 78), std::string(76, ' '));
  EXPECT_EQ(Text(25, 1, 9), "   Total:");
  EXPECT_EQ(Text(25, 32, 39), "       0");
}

TEST_F(BrowseTest, DeletingADayRecomputesTheAverages) {
  AddDays(3);  // averages over days 1 and 2: 1,500 calories
  Show(views.days, DAYS, &dayList);
  EXPECT_EQ(Text(25, 23, 30), "   1,500");
  RecordShots(views.days);
  // The bar starts on row 1, the oldest day, so Del takes away day 1.
  Script({kDel, kEsc});
  views.days.Browse();
  ASSERT_EQ(shots.size(), 2u);
  // The averages leave out the latest day, so of the remaining days 2 and 3 only day 2 with its
  // 2,000 calories counts.
  EXPECT_EQ(shots[1].row[25].substr(22, 8), "   2,000");
  EXPECT_EQ(Date(shots[1], views.days, 1), DayNumberToText(dietLog.today - 1).insert(0, 1, ' '));
  EXPECT_EQ(CountEntries(dayList), 2);
  EXPECT_TRUE(dietLog.modified);
}

TEST_F(BrowseTest, PageDownAndPageUp) {
  AddMeals(20);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  // The last meal is on the window: PgDn moves the bar onto it; Down then stays.
  Script({CharKey('2'), kPgDn, kDown, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(BarRows(shots[2], views.meals), (Rows{12, 13}));  // the mark moves with the bar
  EXPECT_EQ(Name(shots[2], views.meals, 1), "Meal 08");
  // Down cannot move the bar off the last meal, yet it still drops the mark.
  EXPECT_EQ(BarRows(shots[3], views.meals), Rows{13});

  ClearMealLists();
  AddMeals(15);
  Show(views.meals, MEALS, &mealLists[0]);
  shots.clear();
  // Row 5 of a window whose next page holds two lines; then back.
  Script({kUp, kUp, kDown, kDown, kDown, kDown, kPgDn, kPgUp, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 9u);
  // Fifteen meals show from Meal 03, so two Ups bring Meal 01 to the top and four Downs put the
  // bar on row 5.
  EXPECT_EQ(Name(shots[6], views.meals, 5), "Meal 05");
  EXPECT_EQ(Name(shots[7], views.meals, 1), "Meal 14");
  EXPECT_EQ(Name(shots[7], views.meals, 2), "Meal 15");
  EXPECT_EQ(Name(shots[7], views.meals, 3), "       ");
  // The next page has lines on rows 1 and 2 only, so the bar is pulled up from row 5 to the last
  // of them.
  EXPECT_EQ(BarRows(shots[7], views.meals), Rows{2});
  EXPECT_EQ(Name(shots[8], views.meals, 1), "Meal 01");
  EXPECT_EQ(Name(shots[8], views.meals, 13), "Meal 13");
  // Going back from Meal 14 there are exactly 13 meals above, a full page, so the bar keeps row 2.
  EXPECT_EQ(BarRows(shots[8], views.meals), Rows{2});

  // Browse is started again without Show: the run before left the window on meals 3 to 15, and the
  // bar starts on row 1 again.
  shots.clear();
  // Near the start PgUp reaches the first meal and puts the bar on row 1.
  Script({kDown, kDown, kPgUp, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(Name(shots[2], views.meals, 3), "Meal 05");
  // Only two meals lie above the window this time, so the page is cut short and the bar moves from
  // row 3 to row 1.
  EXPECT_EQ(Name(shots[3], views.meals, 1), "Meal 01");
  EXPECT_EQ(BarRows(shots[3], views.meals), Rows{1});
}

TEST_F(BrowseTest, PageJumpsNeverLeaveTheMarkOutsideTheList) {
  AddMeals(20);
  Show(views.meals, MEALS, &mealLists[0]);
  RecordShots(views.meals);
  // Meals 1 to 4 marked, then PgUp at the start of the list: only the
  // first meal can stay marked, and Del removes only it.
  Script({kUp}, 7);
  Script({CharKey('2')}, 3);
  Script({kPgUp, kDel, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 13u);
  EXPECT_EQ(BarRows(shots[10], views.meals), (Rows{1, 2, 3, 4}));
  // The bar jumps from row 4 to row 1, and a mark of four lines ending there would begin three
  // lines before the list. It is cut to the bar's own line; otherwise Del would act on records
  // that do not exist.
  EXPECT_EQ(BarRows(shots[11], views.meals), Rows{1});
  EXPECT_EQ(shots[11].range, 1);
  EXPECT_EQ(CountEntries(mealLists[0]), 19);
  EXPECT_EQ(mealLists[0].next->meal.foodName.View(), "Meal 02");

  // Marked downwards from meal 8, then PgDn onto the last meal.
  shots.clear();
  // Nineteen meals are left, so the window starts at Meal 08 again. "8" scrolls to Meal 07 and
  // marks two lines, with the bar on the upper one.
  Show(views.meals, MEALS, &mealLists[0]);
  Script({CharKey('8'), kPgDn, kDel, kEsc});
  views.meals.Browse();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[1].range, 0);
  // A page on from Meal 07 is Meal 20, the last record. The second marked line would lie below it,
  // past the end, so the mark shrinks to one line and Del removes Meal 20 alone.
  EXPECT_EQ(Name(shots[2], views.meals, 1), "Meal 20");
  EXPECT_EQ(shots[2].range, 1);
  EXPECT_EQ(BarRows(shots[2], views.meals), Rows{1});
  EXPECT_EQ(CountEntries(mealLists[0]), 18);
  EXPECT_EQ(mealLists[0].prev->meal.foodName.View(), "Meal 19");
}

TEST_F(BrowseTest, InsertMakesAWeekOfTheMarkedDays) {
  AddDays(10);
  Show(views.days, DAYS, &dayList);
  RecordShots(views.days);
  // Ten days fit the window, so row k is day k. Two Downs and two marks cover days 3 to 5,
  // 12-23-26 to 12-25-26. Each Ins is followed by a key that only closes the box.
  Script({kDown, kDown, CharKey('2'), CharKey('2'), kIns, CharKey('x')});
  Script({kUp, kIns, CharKey('y'), kEsc});  // the mark dropped: a week of one day
  views.days.Browse();
  ASSERT_EQ(shots.size(), 10u);

  const Shot& box = shots[5];  // waiting for a key under the box
  EXPECT_EQ(box.box[10], "┌──────────────────────┐");
  EXPECT_EQ(box.box[11], "│    Making a week     │");
  EXPECT_EQ(box.box[12], "│ 12-23-26 to 12-25-26 │");
  EXPECT_EQ(box.box[13], "└──────────────────────┘");
  EXPECT_EQ(box.attr[11][28], settings.colors.menus);
  // The shadow falls to the lower left: two columns beside the box from its second row on, and the
  // row below it from column 27 to 51. Column 52 of that row and column 27 beside the top edge
  // stay free.
  for (int c : {27, 28}) EXPECT_EQ(box.attr[11][static_cast<size_t>(c - 1)], settings.colors.shadows) << c;
  for (int c : {27, 40, 51}) EXPECT_EQ(box.attr[14][static_cast<size_t>(c - 1)], settings.colors.shadows) << c;
  EXPECT_NE(box.attr[14][51], settings.colors.shadows);
  EXPECT_NE(box.attr[10][26], settings.colors.shadows);
  // The key closes the box; browsing goes on with the same bar and mark.
  EXPECT_EQ(shots[6].row, shots[4].row);
  EXPECT_EQ(shots[6].attr, shots[4].attr);
  EXPECT_EQ(BarRows(shots[6], views.days), (Rows{3, 4, 5}));
  EXPECT_EQ(shots[8].box[12], "│ 12-24-26 to 12-24-26 │");

  ASSERT_EQ(CountEntries(weekList), 2);
  const TotalsFields& week = weekList.next->totals;
  EXPECT_EQ(week.dayCount, 3);
  EXPECT_EQ(week.date, dietLog.today - 5);
  EXPECT_EQ(week.dateText.View(), "12-25-26");
  // (3,000 + 4,000 + 5,000) / 3. The week's date is that of its last day, day 5.
  EXPECT_EQ(week.calories, 4000);
  EXPECT_EQ(weekList.prev->totals.dayCount, 1);
  EXPECT_EQ(weekList.prev->totals.calories, 4000);
  EXPECT_TRUE(dietLog.modified);  // else Alt-X would drop the weeks without a question
  EXPECT_EQ(CountEntries(dayList), 10);

  Show(views.weeks, WEEKS, &weekList);
  EXPECT_EQ(Text(11, 3, 16), "  3   12-25-26");
  // Weeks are listed in the order they were made, not by date: the second one ends a day before
  // the first.
  EXPECT_EQ(Text(12, 3, 16), "  1   12-24-26");
}

TEST_F(BrowseTest, InsertDoesNothingInTheMealsAndWeeksViews) {
  AddMeals(3);
  AddWeeks(2);
  struct Case {
    ListView& view;
    ViewMode mode;
    LogRecord* list;
  };
  const Case cases[] = {{views.meals, MEALS, &mealLists[0]}, {views.weeks, WEEKS, &weekList}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    shots.clear();
    Show(c.view, c.mode, c.list);
    RecordShots(c.view);
    Script({kIns, kEsc});
    c.view.Browse();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[1].row, shots[0].row);
    EXPECT_EQ(shots[1].attr, shots[0].attr);
    EXPECT_EQ(CountEntries(weekList), 2);
    // Building the lists does not set this flag, so it would show a change made by Ins.
    EXPECT_FALSE(dietLog.modified);
  }
}

TEST_F(BrowseTest, AWeekOfMoreThan255DaysIsRefused) {
  // One day more than a week may hold. PgDn puts the bar on the last day in row 13, and 255
  // marking keys then reach the first day.
  AddDays(256);
  Show(views.days, DAYS, &dayList);
  RecordShots(views.days);
  Script({kPgDn});
  Script({CharKey('8')}, 255);  // every day marked, from the last one up
  Script({kIns, CharKey('m'), CharKey('b'), kEsc});
  views.days.Browse();
  ASSERT_EQ(shots.size(), 260u);
  // 1 - 255 = -254, which stands for 2 + 254 = 256 marked days, far more than the 13 rows in the
  // window.
  EXPECT_EQ(shots[256].range, -254);
  EXPECT_EQ(BarRows(shots[256], views.days), (Rows{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
  bool shown = false;
  for (int r = 1; r <= 25; ++r) shown = shown || shots[257].row[r].find("A week holds at most 255 days") != std::string::npos;
  EXPECT_TRUE(shown);
  // Ins takes two keys here: the first closes the message, with the box still standing, and the
  // second closes the box. Browsing then goes on to the Esc, and no week was added.
  EXPECT_EQ(shots[258].box[11], "│    Making a week     │");
  EXPECT_TRUE(IsEmptyList(weekList));
  EXPECT_FALSE(dietLog.modified);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
}

TEST_F(BrowseTest, ZoomedBrowsingLeavesTheCalculatorDisplayWhole) {
  AddMeals(25);
  views.meals.SetZoom(true);
  Show(views.meals, MEALS, &mealLists[0]);
  // Run twice on equal lists, without and with the display, so that shot i of both runs follows
  // the same keys. Up scrolls backwards, Del redraws the lines and 19 Downs carry the bar through
  // the rows under the display down to row 20.
  auto browse = [this] {
    Script({kUp, kDel});
    Script({kDown}, 19);
    Script({CharKey('2'), kDown, kEsc});
    views.meals.Browse();
  };
  RecordShots(views.meals);
  browse();
  const std::vector<Shot> plain = shots;
  const ScreenImage plainEnd = Screen();

  ClearMealLists();
  AddMeals(25);
  // Puts the view back to its starting state, so the second run does not inherit rows or counts
  // from the first.
  views.meals.InitView(MEALS);
  views.meals.SetZoom(true);
  Show(views.meals, MEALS, &mealLists[0]);
  keys().ScriptText("40+2=");
  keys().Script(ExtKey(scan::kF6));
  ASSERT_FALSE(OpenCalculator());
  ASSERT_TRUE(calculator.IsShown());
  // The first run's shots are still here, and the hook stayed installed while the calculator was
  // reading its keys. Both have to go, or the indexes would not match those of plain.
  shots.clear();
  browse();
  ASSERT_EQ(shots.size(), plain.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shots[i].right[2], "┌──────────────────────┐");
    EXPECT_EQ(shots[i].right[3], "│                42    │");
    EXPECT_EQ(shots[i].right[4], "└──────────────────────┘");
    EXPECT_EQ(shots[i].attr[5][54], settings.colors.shadows);
    // Left of the display the rows are those of a browse without it.
    for (int r = 4; r <= 5; ++r)
      for (size_t c = 2; c < 54; ++c) ASSERT_EQ(shots[i].attr[r][c], plain[i].attr[r][c]) << r << " " << c;
    // The display takes rows 2 to 4 and its shadow row 5, so from row 6 down the whole row has to
    // match.
    for (int r = 6; r <= 25; ++r) {
      EXPECT_EQ(shots[i].row[r], plain[i].row[r]) << r;
      EXPECT_EQ(shots[i].attr[r], plain[i].attr[r]) << r;
    }
  }
  ASSERT_TRUE(calculator.IsShown());
  // Takes the display off, which uncovers what the browse drew beneath it; that has to equal the
  // end of the run without a calculator.
  calculator.RestoreBackground();
  EXPECT_EQ(Screen(), plainEnd);
}

}  // namespace
