/*
 * Draws the log lists as lines in a text window, each with its screen frame and status row.
 * ShowList binds a list head and sends its records through DrawLine, which gets a screen row from
 * NextRow and hands `current` to the view's own WriteLine. `curRow` counts the window rows in use
 * and `count` the records, and both must stay in step with the list for scrolling and for finding
 * the first shown line. A zoom changes the geometry first, then repaints the screen, then draws
 * the list again. The views share the global settings and the day totals and averages, and only
 * the view selected by `views.mode` should own the screen.
 */
#include "lists/list_view.h"

#include <string>

#include "core/console.h"
#include "core/format.h"
#include "log/diet_log.h"
#include "log/file_name_label.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/menu_bar.h"
#include "screen/message_box.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

Views views;

namespace {

constexpr int kLastListRow = 23;
// Both layouts end on the same screen row: 11 + 13 - 1 and 4 + 20 - 1 are both 23. NextRow relies
// on this, so a top and its row count must change together.
constexpr int kNormalTop = 11, kZoomedTop = 4;
constexpr int kNormalRows = 13, kZoomedRows = 20;

// The columns that DAYS and WEEKS lines share, from column 23 on.
void WriteTotalsColumns(int row, const TotalsFields& t, Real6 percent, bool zeroCaloriesShowsZero) {
  PutText(23, row, FormatInt(t.calories, 8) + FormatReal(t.fat, 8, 0));
  // The fixed text ends in column 45, just like the six-character percentage written from column
  // 40, so the decimals line up.
  if (zeroCaloriesShowsZero && t.calories == 0)
    PutText(41, row, "  0.0");
  else
    PutText(40, row, FormatReal(percent, 6, 1));
  PutText(46, row, "%");
  PutText(50, row, FormatInt(t.sodium, 6));
  // The largest amounts are reserved as a mark for an unknown value, so from `kNotAvailable` on
  // the column shows NA, ending in the same column as the number would.
  if (t.cholesterol < kNotAvailable)
    PutText(59, row, FormatInt(t.cholesterol, 7));
  else
    PutText(64, row, "NA");
  if (t.notAvailable != 0) PutText(66, row, "*");
  if (t.weight > Real6()) PutText(72, row, FormatReal(t.weight, 6, 1));
}

}  // namespace

ListView& CurrentView() {
  if (views.mode == DAYS) return views.days;
  if (views.mode == WEEKS) return views.weeks;
  return views.meals;
}

uint8_t ListFrameAttr() {
  if (settings.monoDisplay) return Palette::kMonoNormal;
  // The background colour of the titles becomes the foreground over the list's attribute. Titles
  // of 0x30 and lists of 0x10 give 0x13. The bits are or-ed, so foreground bits already set in the
  // list colour stay set.
  return static_cast<uint8_t>((settings.colors.titles >> 4) | settings.colors.lists);
}

void ListView::InitView(uint8_t viewKind) {
  left = 3;
  top = kNormalTop;
  right = 78;
  bottom = 23;
  rows = kNormalRows;
  barWidth = 76;
  curRow = 0;
  count = 0;
  zoomed = false;
  // Reset compares this with `views.mode` to decide whether it may touch the screen.
  kind = viewKind;
  head = topLine = current = nullptr;
  range = 1;
}

void ListView::SetZoom(bool zoom) {
  zoomed = zoom;
  // `bottom` is the same in both layouts, so only the top and the number of rows change.
  top = zoomed ? kZoomedTop : kNormalTop;
  rows = zoomed ? kZoomedRows : kNormalRows;
  SetTextWindow(left, top, right, bottom);
}

void ListView::ToggleZoom() {
  SetZoom(!zoomed);
  // DrawScreen paints over the whole list area, so the lines have to be drawn again after it.
  DrawScreen(false);
  if (head != nullptr) ShowList(head);
}

void ListView::ComposeScreen(int headingRow) {
  currentAttr = settings.colors.background;
  ClearImage(composeImage);
  if (zoomed)
    ComposeMenuBar();
  else
    ComposeUpperScreen(dietLog.workingDate);
  currentAttr = settings.colors.titles;
  ComposeText(2, headingRow, Heading());
  currentAttr = ListFrameAttr();
  ComposeFrame(2, headingRow + 1, 79, 24, FrameStyle::FilledDouble);
  // The title lies on the frame's top edge, so it must be composed after the frame.
  ComposeText(5, headingRow + 1, Title());
  ShowComposed();
}

void ListView::DrawScreen(bool loading) {
  // The frame starts one row below the heading and the first line two rows below it. That gives
  // rows 4 and 11, the two values of `top`.
  const int headingRow = zoomed ? 2 : 9;
  {
    const OverlayOff overlayOff;
    ComposeScreen(headingRow);
  }
  if (loading)
    ShowLoadingLabel();
  else
    ShowFileName();
  SetTextWindow(3, headingRow + 2, 78, 23);
}

void ListView::PrepareWindow() {
  SetTextWindow(left, top, right, bottom);
  currentAttr = settings.colors.lists;
  console::SetTextBackground((settings.colors.lists >> 4) & 0x07);
}

void ListView::ShowList(LogRecord* listHead) {
  PrepareWindow();
  curRow = 0;
  head = listHead;
  current = listHead;
  count = CountEntries(*listHead);
  // An empty list is bound but draws nothing, and the status row is left alone.
  if (count == 0) return;
  // Drawing every record would end with the last `rows` of them, each on
  // a row that scrolled in blank. Drawing the last 2 x `rows` ends the same
  // way: the first half fills the window, the second scrolls it all out.
  // So a long list costs what a short one does.
  LogRecord* first = listHead;
  // The walk starts at the head, whose `prev` is the last record, and stops at the first one. With
  // 13 rows, a list of 20 is drawn whole and a list of 100 from record 75 on.
  for (int drawn = 0; drawn < 2 * rows && first->prev != listHead; ++drawn) first = first->prev;
  for (LogRecord* record = first; record != listHead; record = record->next) {
    current = record;
    DrawLine();
  }
  topLine = FirstShownLine();
  RecomputeStatusLine();
}

void ListView::AppendLine(LogRecord* record) {
  PrepareWindow();
  current = record;
  DrawLine();
  // FirstShownLine trusts this count, so it must grow with each record linked in. `topLine` is not
  // moved here; Browse works it out again when it starts.
  count = static_cast<uint16_t>(count + 1);
}

void ListView::Reset() {
  head = current = topLine = nullptr;
  curRow = 0;
  count = 0;
  if (kind == MEALS) dayTotals = DayTotals{};
  if (kind == DAYS) dayAverages = DayAverages{};
  // A view that is not shown only forgets its list and totals; clearing the window would wipe out
  // another view's lines.
  if (kind == views.mode) {
    const OverlayOff overlayOff;
    console::SetTextBackground((settings.colors.lists >> 4) & 0x07);
    SetTextWindow(left, top, right, bottom);
    console::ClearWindow();
    currentAttr = settings.colors.background;
    PutText(1, 25, std::string(76, ' '));
  }
}

LogRecord* ListView::FirstShownLine() const {
  if (head == nullptr) return nullptr;
  // For an empty list `head->next` would be no record, so ShowList and Browse check for that
  // before they call this.
  if (count <= rows) return head->next;
  // Counted from the end: the last `rows` records.
  LogRecord* record = head;
  // With 20 records and 13 rows, 13 steps back from the head end at record 8, and records 8 to 20
  // fill the window.
  for (int i = 0; i < rows && record->prev != head; ++i) record = record->prev;
  return record;
}

void ListView::ClearHighlight() {
  currentAttr = settings.colors.lists;
  // Only the attributes are repainted; the text of the lines stays.
  for (int row = top; row < top + rows; ++row) PaintAttr(left, row, barWidth);
  ShowStatusLine();
}

int ListView::NextRow() {
  // `curRow` is the number of rows already used. With `top` at 11, a value of 12 gives row 23, the
  // last one. A value of 13 gives 24, so the window scrolls, `curRow` stays at 13 and row 23 is
  // used again.
  int row = top + curRow;
  if (row > kLastListRow) {
    console::GotoXY(74, rows);
    console::WriteLineEnd();
    curRow = rows;
    return kLastListRow;
  }
  ++curRow;
  return row;
}

void ListView::DrawLine() {
  // A zoomed window reaches under the calculator's display; it comes off
  // before the window can scroll, so what it saved stays true.
  const OverlayOff overlayOff;
  int row = NextRow();
  currentAttr = settings.colors.lists;
  if (current != nullptr) WriteLine(row, *current);
}

void MealsView::DrawLine() {
  // Meals are entered in any view; only the MEALS view draws them.
  if (views.mode != MEALS) {
    // The row count advances just as NextRow would advance it, but nothing is scrolled or written.
    curRow = static_cast<int16_t>(top + curRow > kLastListRow ? rows : curRow + 1);
    return;
  }
  ListView::DrawLine();
}

std::string_view MealsView::Heading() const {
  return "    Food                      Calories    Fat      %    Sodium   Cholesterol  ";
}

void MealsView::WriteLine(int row, const LogRecord& record) {
  const MealFields& m = record.meal;
  PutText(3, row, FormatReal(m.portions, 5, 1));
  PutText(9, row, m.foodName.View());
  PutText(32, row, FormatInt(m.calories, 8) + FormatReal(m.fat, 7, 0));
  // A meal without calories gets a fixed zero, and FatPercent is not asked to divide by them.
  if (m.calories != 0)
    PutText(48, row, FormatReal(FatPercent(m.fat, m.calories), 7, 1));
  else
    PutText(49, row, "   0.0");
  PutText(56, row, "%");
  PutText(58, row, FormatInt(m.sodium, 6));
  if (m.cholesterol < kNotAvailable)
    PutText(65, row, FormatInt(m.cholesterol, 7));
  else
    PutText(70, row, "NA");
}

void MealsView::ShowStatusLine() { ShowTotalsLine(); }

void MealsView::RecomputeStatusLine() {
  // This reads through `head`, so a list must be bound first; ShowList sets it before calling
  // here.
  ComputeDayTotals(*head);
  ShowTotalsLine();
}

std::string_view DaysView::Heading() const {
  return "    Date               Calories   Fat    %      Sodium  Cholesterol   Weight  ";
}

void DaysView::WriteLine(int row, const LogRecord& record) {
  const TotalsFields& t = record.totals;
  PutText(4, row, RightJustify(t.dateText.View(), 9));
  PutText(16, row, t.weekdayLabel.View());
  // The percentage is worked out from the day's fat and calories, while a week line shows the one
  // stored in its record.
  WriteTotalsColumns(row, t, FatPercent(t.fat, t.calories), true);
}

void DaysView::ShowStatusLine() { ShowAveragesLine(); }

void DaysView::RecomputeStatusLine() {
  ComputeDayAverages();
  ShowAveragesLine();
}

std::string_view WeeksView::Heading() const {
  return "    Period ending      Calories   Fat    %      Sodium  Cholesterol   Weight  ";
}

void WeeksView::WriteLine(int row, const LogRecord& record) {
  const TotalsFields& t = record.totals;
  PutText(3, row, FormatInt(t.dayCount, 3));
  PutText(9, row, t.dateText.View());
  WriteTotalsColumns(row, t, ShownFatPercent(t.percent), false);
}

void WeeksView::ShowStatusLine() {
  currentAttr = settings.colors.background;
  PutText(1, 25, std::string(80, ' '));
}

LogRecord* WorkingDayMealList() {
  int16_t k = DaysBefore(dietLog.workingDate);
  // The range check comes before the cast, which would turn a negative day into a huge index.
  if (k < 0 || k >= kMealListCount) return nullptr;
  return &mealLists[static_cast<size_t>(k)];
}

void ShowWorkingDayMeals() {
  LogRecord* list = WorkingDayMealList();
  if (list == nullptr) {
    ShowMessageAndWait("No meals");
    return;
  }
  // ShowList does not clear the window. Without the Reset, lines of the former list would stay
  // visible, above all when the new list is empty.
  views.meals.Reset();
  views.meals.ShowList(list);
}
