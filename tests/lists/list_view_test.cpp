/*
 * Checks the text, colours and counters that the list views produce when they draw a whole list,
 * append a line or switch to the zoomed window. The helpers build log records, the tests draw them
 * with DrawScreen and ShowList, and the results are read back from the headless screen, often as
 * complete 80-column rows, so a column that shifts by one cell fails. The current mode, the
 * settings and the log lists are global, so a test sets the mode before it shows a view other than
 * MEALS. The last test compares ShowList with a plain record-by-record drawing on the same
 * starting screen.
 */
#include "lists/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/console.h"
#include "core/format.h"
#include "list_fixture.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

class ListViewTest : public ListScreenTest {
 protected:
  // Fills a meal of the working date and links it into the log before returning it, so a later
  // ShowList finds it and a caller can also hand it to AppendLine.
  static LogRecord* Meal(const char* name, double portions, uint16_t calories, double fat, uint16_t sodium,
                         uint16_t cholesterol) {
    LogRecord* meal = NewLogRecord();
    meal->kind = kMealEntry;
    meal->meal.foodName.Assign(name);
    meal->meal.portions = Real6(portions);
    meal->meal.calories = calories;
    meal->meal.fat = Real6(fat);
    meal->meal.sodium = sodium;
    meal->meal.cholesterol = cholesterol;
    meal->meal.date = dietLog.workingDate;
    EXPECT_TRUE(LinkMealEntry(meal));
    return meal;
  }
  // Shared by day and week entries, but only a day is inserted here. The caller of a week still
  // has to set dayCount and percent and then pass it to AppendWeekEntry; until then the record is
  // in no list.
  static LogRecord* Totals(LogKind kind, int daysBack, const char* weekday, uint16_t calories, double fat,
                           uint16_t sodium, uint16_t cholesterol, double weight, bool notAvailable) {
    LogRecord* entry = NewLogRecord();
    entry->kind = kind;
    TotalsFields& t = entry->totals;
    t.date = dietLog.today - daysBack;
    t.dateText.Assign(DayNumberToText(t.date));
    t.weekdayLabel.Assign(weekday);
    t.calories = calories;
    t.fat = Real6(fat);
    t.sodium = sodium;
    t.cholesterol = cholesterol;
    t.weight = Real6(weight);
    t.notAvailable = notAvailable ? 1 : 0;
    if (kind == kDayEntry) InsertDayEntry(entry);
    return entry;
  }
};

TEST_F(ListViewTest, MealLines) {
  Meal("Apples, raw", 1.0, 65, 0.2, 1, 0);
  Meal("Water, tap", 2.0, 0, 0.0, 10, kNotAvailable);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  // The percentage is the fat's share of the calories: 0.2 g x 9 = 1.8 of 65, or 2.8 %. The fat
  // itself is shown in whole grams, here 0.
  EXPECT_EQ(Row(11), " ║  1.0 Apples, raw                  65      0     2.8 %      1       0       ║ ");
  EXPECT_EQ(Row(12), " ║  2.0 Water, tap                    0      0     0.0 %     10      NA       ║ ");
  EXPECT_EQ(Row(13), " ║                                                                            ║ ");
  EXPECT_EQ(Attr(3, 11), settings.colors.lists);
  EXPECT_EQ(views.meals.count, 2);
  // An unavailable cholesterol value adds nothing to the sum, and the star tells that the sum
  // lacks it. The record's values are totals already: sodium is 1 + 10 = 11, although the water
  // has 2.0 portions.
  EXPECT_EQ(Row(25), "   Total:                            65      0     2.8 %     11       0*        ");
}

TEST_F(ListViewTest, FourteenMealsScrollAsTheyPassRow23) {
  char name[16];
  for (int i = 1; i <= 13; ++i) {
    std::snprintf(name, sizeof name, "Meal %02d", i);
    Meal(name, 1.0, 100, 1.0, 1, 1);
  }
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  EXPECT_EQ(Text(11, 9, 15), "Meal 01");
  EXPECT_EQ(Text(23, 9, 15), "Meal 13");
  EXPECT_EQ(views.meals.curRow, 13);
  // The frame's bottom line is read before and after the append, because scrolling may move only
  // the 13 rows inside the frame.
  EXPECT_EQ(Row(24), " ╚════════════════════════════════════════════════════════════════════════════╝ ");

  LogRecord* last = Meal("Meal 14", 1.0, 100, 1.0, 1, 1);
  views.meals.AppendLine(last);
  EXPECT_EQ(Text(11, 9, 15), "Meal 02");
  EXPECT_EQ(Text(22, 9, 15), "Meal 13");
  EXPECT_EQ(Text(23, 9, 15), "Meal 14");
  EXPECT_EQ(Attr(40, 23), settings.colors.lists);
  EXPECT_EQ(Row(24), " ╚════════════════════════════════════════════════════════════════════════════╝ ");
  EXPECT_EQ(Text(10, 2, 11), "╔══ MEALS ");
  EXPECT_EQ(views.meals.count, 14);
  // After the scroll the view's own idea of its first line has to agree with the screen, not only
  // the text in row 11.
  EXPECT_EQ(views.meals.FirstShownLine()->meal.foodName.View(), "Meal 02");
}

TEST_F(ListViewTest, DayAndWeekLines) {
  Totals(kDayEntry, 1, "T ", 0, 5, 0, kNotAvailable, 0.0, false);
  Totals(kDayEntry, 0, "W ", 1850, 62, 2300, 250, 80.5, true);
  views.mode = DAYS;
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
  EXPECT_EQ(Row(9), "     Date               Calories   Fat    %      Sodium  Cholesterol   Weight   ");
  EXPECT_EQ(Text(10, 2, 10), "╔══ DAYS ");
  // With 0 calories the percentage is shown as 0.0 despite 5 g of fat, as there is nothing to
  // divide by. A weight of 0 leaves its column blank.
  EXPECT_EQ(Row(11), " ║  12-29-26   T             0       5    0.0%        0        NA             ║ ");
  // 62 g x 9 = 558 of 1,850 calories is 30.2 %. notAvailable puts the star behind the cholesterol.
  EXPECT_EQ(Row(12), " ║  12-30-26   W         1,850      62   30.2%    2,300       250*       80.5 ║ ");
  // The averages leave the latest day's nutrients out.
  EXPECT_EQ(Text(25, 1, 14), "      Average:");

  LogRecord* week = Totals(kWeekEntry, 0, "", 2000, 70, 3400, 300, 79.0, false);
  week->totals.dayCount = 7;
  // A week line shows this stored percentage, so it has to be set before the line is drawn.
  week->totals.percent = Real6(31.5);
  AppendWeekEntry(week);
  views.mode = WEEKS;
  views.weeks.DrawScreen(false);
  views.weeks.ShowList(&weekList);
  EXPECT_EQ(Row(9), "     Period ending      Calories   Fat    %      Sodium  Cholesterol   Weight   ");
  EXPECT_EQ(Row(11), " ║  7   12-30-26         2,000      70   31.5%    3,400       300        79.0 ║ ");
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

// The fat's calories (9 kcal a gram) can pass a rounded calorie count, as
// in butter: 11.52 g in 102 kcal is 101.6 %. Every list line shows 100.0.
TEST_F(ListViewTest, FatPercentIsNeverShownAbove100) {
  struct Case {
    const char* what;
    uint16_t calories;
    double fat;
    const char* shown;  // six columns, as the DAYS and WEEKS lines show it
  };
  // 11.52 g gives 103.68 of 102 calories and is cut to 100.0; 10 g in 90 is exactly 100 and stays;
  // 11 g gives 99 of 102, which is 97.1 and must not be touched.
  const Case cases[] = {
      {"butter", 102, 11.52, " 100.0"},
      {"all fat", 90, 10.0, " 100.0"},
      {"below 100 unchanged", 102, 11.0, "  97.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The lists are global and each case expects its own entry on the first line, so all three are
    // emptied for every round.
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    views.mode = MEALS;
    Meal("Butter, salted", 1.0, c.calories, c.fat, 91, 31);
    views.meals.DrawScreen(false);
    views.meals.ShowList(&mealLists[0]);
    // The totals line shows computed totals, so these are worked out from the list before it is
    // drawn.
    ComputeDayTotals(mealLists[0]);
    ShowTotalsLine();
    EXPECT_EQ(Text(11, 48, 56), " " + std::string(c.shown) + " %") << "meal line";
    EXPECT_EQ(Text(25, 49, 56), std::string(c.shown) + " %") << "totals line";

    // Two days: the averages leave the latest out.
    Totals(kDayEntry, 1, "T ", c.calories, c.fat, 91, 31, 0.0, false);
    // Both days have the same values, so the average over the earlier one alone has to show the
    // same percentage.
    Totals(kDayEntry, 0, "W ", c.calories, c.fat, 91, 31, 0.0, false);
    views.mode = DAYS;
    views.days.DrawScreen(false);
    views.days.ShowList(&dayList);
    EXPECT_EQ(Text(11, 40, 46), std::string(c.shown) + "%") << "DAYS line";
    EXPECT_EQ(Text(25, 40, 46), std::string(c.shown) + "%") << "averages line";

    // A week entry holds its percentage; one saved before the cap may hold
    // more than 100.
    LogRecord* week = Totals(kWeekEntry, 0, "", c.calories, c.fat, 91, 31, 0.0, false);
    week->totals.dayCount = 2;
    // Computed without a limit, 101.6 for the butter, so the week line can show 100.0 only if the
    // drawing does the capping.
    week->totals.percent = Real6(c.fat) * Real6(900) / Real6(static_cast<int>(c.calories));
    AppendWeekEntry(week);
    views.mode = WEEKS;
    views.weeks.DrawScreen(false);
    views.weeks.ShowList(&weekList);
    EXPECT_EQ(Text(11, 40, 46), std::string(c.shown) + "%") << "WEEKS line";
  }
}

TEST_F(ListViewTest, ZoomedScreenAndToggle) {
  Meal("Egg, whole, boiled", 2.0, 155, 10.6, 124, 373);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  views.meals.ToggleZoom();
  EXPECT_TRUE(views.meals.IsZoomed());
  // The zoomed list gains seven rows by moving the column titles to row 2 and the frame to row 3;
  // the first line then stands on row 4 instead of 11.
  EXPECT_EQ(views.meals.rows, 20);
  EXPECT_EQ(Text(1, 1, 10), "   F10-Men");
  EXPECT_EQ(Row(2), "     Food                      Calories    Fat      %    Sodium   Cholesterol   ");
  EXPECT_EQ(Text(3, 2, 11), "╔══ MEALS ");
  EXPECT_EQ(Text(4, 9, 26), "Egg, whole, boiled");
  EXPECT_EQ(Text(25, 1, 9), "   Total:");
  views.meals.ToggleZoom();
  // Toggling back has to redraw the upper part of the normal screen on rows the zoomed list had
  // used, and then list the meals again from row 11.
  EXPECT_EQ(Text(4, 62, 78), "║  Zelvora      ║");
  EXPECT_EQ(Text(11, 9, 26), "Egg, whole, boiled");
}

TEST_F(ListViewTest, EmptyListsAndUnboundViews) {
  views.weeks.DrawScreen(false);
  views.mode = WEEKS;
  views.weeks.ShowList(&weekList);
  EXPECT_EQ(views.weeks.count, 0);
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(Attr(1, 25), settings.colors.background);
  views.days.ToggleZoom();  // no list bound: only the screen is drawn
  EXPECT_EQ(views.days.head, nullptr);
}

TEST_F(ListViewTest, MealsAreOnlyDrawnInTheMealsView) {
  Meal("Bread, white", 1.0, 67, 0.8, 130, 0);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  views.mode = DAYS;
  views.days.DrawScreen(false);
  ScreenImage before = Screen();
  views.meals.AppendLine(Meal("Butter, salted", 1.0, 102, 11.5, 91, 31));
  EXPECT_EQ(Screen(), before);
  // The meal is not drawn, but the view still counts it and moves its row on, so its state stays
  // in step with the list.
  EXPECT_EQ(views.meals.count, 2);
  EXPECT_EQ(views.meals.curRow, 2);
}

TEST_F(ListViewTest, FrameAttribute) {
  views.meals.DrawScreen(false);
  EXPECT_EQ(Attr(2, 10), 0x74);  // red on light grey with the default colours
  settings.monoDisplay = true;
  settings.colors = Palette::Monochrome();
  // The colours take effect only when the screen is drawn again. The fixture resets the settings
  // afterwards, so later tests are not affected.
  views.meals.DrawScreen(false);
  EXPECT_EQ(Attr(2, 10), Palette::kMonoNormal);
  EXPECT_EQ(Attr(5, 10), Palette::kMonoNormal);
}

}  // namespace

namespace {

// What the window shows when every record is drawn one after the other,
// as a fresh AppendLine each: the way a list is drawn when nothing is
// skipped.
console::VideoBytes DrawnRecordByRecord(ListView& view, LogRecord* head) {
  // With both counters at 0 the first AppendLine starts on window row 1. The list is circular, so
  // the walk ends when it meets the head, which holds no record. The bytes are handed back as a
  // copy that later drawing does not change.
  view.curRow = 0;
  view.count = 0;
  for (LogRecord* record = head->next; record != head; record = record->next) view.AppendLine(record);
  return console::VideoMemory();
}

// Every cell of the list window in its own glyph and colour, so that a
// cell nothing was drawn over shows.
void LitterWindow() {
  auto& video = console::VideoMemory();
  for (int row = 4; row <= 23; ++row)
    for (int column = 3; column <= 78; ++column) {
      // A row is 160 bytes, 80 cells of a glyph byte and an attribute byte. Row 4, column 3 is
      // byte 3 x 160 + 2 x 2 = 484, and it gets the glyph 'f' and the attribute 0x17.
      const size_t cell = static_cast<size_t>((row - 1) * 160 + (column - 1) * 2);
      video[cell] = static_cast<uint8_t>('a' + (row * 7 + column) % 26);
      video[cell + 1] = static_cast<uint8_t>(0x10 + (row + column) % 0x60);
    }
}

}  // namespace

// A long list is drawn from its last records only; the window must end as
// it would with every record drawn, the cells left by short lines included.
TEST_F(ListViewTest, ALongListEndsAsDrawingEveryRecordWould) {
  // AppendLine draws nothing for a view that is not current, and the expected picture would then
  // be the litter alone.
  views.mode = DAYS;
  for (const bool zoomed : {false, true}) {
    // The counts lie around the window heights and their multiples: 12 to 14 around one window of
    // 13 rows, 25 to 27 around two, and 39 to 41 around both three of 13 and two of 20.
    for (const int days : {1, 12, 13, 14, 25, 26, 27, 39, 40, 41, 60}) {
      SCOPED_TRACE(testing::Message() << days << " days, zoomed " << zoomed);
      ClearDayList();
      // Calories, cholesterol and weight change in cycles of three, four and two days, so full
      // lines and lines with blank fields follow each other in many combinations.
      for (int back = days - 1; back >= 0; --back)
        Totals(kDayEntry, back, "W ", static_cast<uint16_t>(back % 3 == 0 ? 0 : 2000 + back), 60, 2300,
               back % 4 == 0 ? kNotAvailable : 250, back % 2 == 0 ? 80.5 : 0.0, back % 4 == 0);
      views.days.SetZoom(zoomed);
      views.days.DrawScreen(false);
      LitterWindow();
      // Saved so that both ways of drawing start from the same bytes; a cell that one of them
      // leaves alone and the other writes then shows up as a difference.
      const console::VideoBytes littered = console::VideoMemory();
      const console::VideoBytes expected = DrawnRecordByRecord(views.days, &dayList);

      console::VideoMemory() = littered;
      views.days.ShowList(&dayList);
      // Row 25 aside: ShowList puts the averages there, AppendLine does not.
      const auto shown = console::VideoMemory();
      // 24 x 160 bytes are rows 1 to 24, glyphs and attributes alike, the frame included.
      EXPECT_TRUE(std::equal(shown.begin(), shown.begin() + 24 * 160, expected.begin()));
      const int rows = zoomed ? 20 : 13;
      EXPECT_EQ(views.days.curRow, std::min(days, rows));
      // The records passed over in drawing still have to be counted.
      EXPECT_EQ(views.days.count, days);
      // The first line shown is record count - rows + 1.
      const LogRecord* first = dayList.next;
      // 25 zoomed days give 25 - 20 = 5 steps, so the sixth record is on top. When the list fits
      // the window the loop does not run and the first record stays.
      for (int i = 0; i < days - rows; ++i) first = first->next;
      EXPECT_EQ(views.days.topLine, first);
      EXPECT_EQ(views.days.FirstShownLine(), first);
    }
  }
}
