// Browsing a list view: the selection bar, the marked range, deleting lines
// and, in the DAYS view, making a week of the marked days.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/console.h"
#include "core/format.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_messages.h"
#include "log/totals.h"
#include "screen/message_box.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"

namespace {

// The background colour sits in bits 4 to 6 of an attribute, and the mask drops bit 7. An
// attribute of 0x9F therefore selects background 1.
void SetTextBackgroundOf(uint8_t attr) { console::SetTextBackground((attr >> 4) & 0x07); }

// Window rows count from 1. With `top` at 11, window row 1 is screen row 11 and row 13 is screen
// row 23.
void PaintRow(const ListView& view, int windowRow, uint8_t attr) {
  currentAttr = attr;
  PaintAttr(view.left, view.top + windowRow - 1, view.barWidth);
}

// The list is a ring closed by its head, which is no entry itself. A neighbour equal to
// `view.head` therefore means the end of the list, and stepping onto it would treat the head as a
// line.
bool HasNext(const ListView& view, const LogRecord* record) { return record->next != view.head; }
bool HasPrev(const ListView& view, const LogRecord* record) { return record->prev != view.head; }

// Follows `next` up to n times, never onto the head.
LogRecord* Forward(const ListView& view, LogRecord* record, int n) {
  for (int i = 0; i < n && HasNext(view, record); ++i) record = record->next;
  return record;
}

LogRecord* Back(const ListView& view, LogRecord* record, int n) {
  for (int i = 0; i < n && HasPrev(view, record); ++i) record = record->prev;
  return record;
}

// Records after `record`, counted up to `limit`.
int CountAfter(const ListView& view, const LogRecord* record, int limit) {
  int n = 0;
  for (; n < limit && HasNext(view, record); ++n) record = record->next;
  return n;
}

// The anchor is the other end of the marked range.
LogRecord* Anchor(const ListView& view) {
  // `range` tells the size and the direction of the mark. 1 is the bar alone, 3 is the bar and two
  // lines above it, 0 is the bar and one line below, and -1 is the bar and two below. So 3 steps
  // back 2 records, and -1 steps forward 2.
  if (view.range >= 1) return Back(view, view.current, view.range - 1);
  return Forward(view, view.current, 1 - view.range);
}

// A page jump keeps the range while the bar moves, which could put the
// anchor outside the list; the mark is shortened to the end of the list.
void KeepRangeInList(ListView& view) {
  // With a range of 5 and only two records above the bar, `above` stops at 2 and the range becomes
  // 3. Downwards, a range of -3 with two records below becomes -1.
  if (view.range >= 2) {
    int above = 0;
    for (const LogRecord* r = view.current; above < view.range - 1 && HasPrev(view, r); r = r->prev) ++above;
    view.range = static_cast<int16_t>(above + 1);
  } else if (view.range <= 0) {
    int below = CountAfter(view, view.current, 1 - view.range);
    view.range = static_cast<int16_t>(below == 0 ? 1 : 1 - below);
  }
}

// Browse has already moved `current` to the record above `topLine` when it calls this. With
// `curRow` at 0, DrawLine takes the window's first row, which InsertLine has just opened. DrawLine
// always writes `current`, so that is pointed at the new top line and then put back.
void ScrollBack(ListView& view) {
  view.topLine = view.topLine->prev;
  SetTextBackgroundOf(settings.colors.scrollBar);
  console::GotoXY(1, 1);
  console::InsertLine();
  LogRecord* bar = view.current;
  view.curRow = 0;
  view.current = view.topLine;
  view.DrawLine();
  view.current = bar;
}

// The line end written on the last row scrolls the window up by one. Setting `curRow` to `rows -
// 1` makes DrawLine use that last row without scrolling a second time. `current` is already the
// record to draw, because Browse advanced it first.
void ScrollForward(ListView& view) {
  view.topLine = view.topLine->next;
  SetTextBackgroundOf(settings.colors.scrollBar);
  console::GotoXY(1, view.rows);
  console::WriteLineEnd();
  view.curRow = static_cast<int16_t>(view.rows - 1);
  view.DrawLine();
}

// Redraws the page and puts the bar on `barRow`; the bar's row number.
int ShowPageWithBar(ListView& view, int barRow) {
  // ShowPage changes both `curRow` and `current`, so the two are set again after it. `current` is
  // found from the bar's row, which keeps the record and the painted row in step.
  view.ShowPage();
  view.curRow = static_cast<int16_t>(barRow);
  PaintRow(view, barRow, settings.colors.scrollBar);
  view.current = Forward(view, view.topLine, barRow - 1);
  return barRow;
}

int PageUp(ListView& view) {
  view.current = Back(view, view.current, view.rows);
  view.topLine = Back(view, view.topLine, view.rows);
  // Both pointers stop at the first record. If they meet there, the bar goes to row 1; otherwise
  // it keeps its screen row, and ShowPageWithBar takes the record from that row. With 13 rows,
  // `topLine` at record 5 and the bar on row 13, the page then starts at record 1 and the bar is
  // on record 13.
  int barRow = view.current == view.topLine ? 1 : view.curRow;
  int row = ShowPageWithBar(view, barRow);
  KeepRangeInList(view);
  return row;
}

int PageDown(ListView& view) {
  int rowsBelow = view.rows - view.curRow;
  // Counting one record past the window is enough to tell whether the list goes on below it.
  int after = CountAfter(view, view.current, rowsBelow + 1);
  int barRow = view.curRow;
  // The last record is already in the window, so the page stays and the bar drops onto that
  // record. From row 5 with three records after it, the bar goes to row 8.
  if (after <= rowsBelow) {
    barRow += after;
  } else {
    view.topLine = Forward(view, view.topLine, view.rows);
    view.current = Forward(view, view.current, view.rows);
    // The bar's usual row may lie past the end of the new page, so it is put on the last record.
    // With 16 records, 13 rows and the bar on row 5 of the first page, `topLine` becomes record 14
    // and the bar goes to row 3.
    if (!HasNext(view, view.current)) barRow = 1 + CountAfter(view, view.topLine, view.rows);
  }
  int row = ShowPageWithBar(view, barRow);
  KeepRangeInList(view);
  return row;
}

void WriteKeyHelp(std::string_view text) {
  currentAttr = settings.colors.titles;
  // Four leading characters and the text padded to 76 fill all 80 columns, so nothing of the
  // former status line is left.
  PutText(1, 25, std::string("  \x18\x19") + PadRight(text, 76));
}

}  // namespace

void BrowseCurrentView() { CurrentView().Browse(); }

void ListView::ShowKeyHelp() { WriteKeyHelp("  Shift-Range    Del-Delete    Esc-Quit"); }

void DaysView::ShowKeyHelp() { WriteKeyHelp("  Shift-Range    Del-Delete    Esc-Quit    Ins-Make a week"); }

void DaysView::HandleKey(uint8_t scanCode) {
  if (scanCode == scan::kInsert) MakeWeek();
}

void ListView::ShowPage() {
  SetTextBackgroundOf(settings.colors.lists);
  SetTextWindow(left, top, right, bottom);
  console::ClearWindow();
  curRow = 0;
  current = topLine;
  for (int row = 1; row <= rows && current != nullptr; ++row) {
    DrawLine();
    // The head must not be drawn as a line, so the end of the list turns `current` into null and
    // stops the loop.
    current = HasNext(*this, current) ? current->next : nullptr;
  }
}

void ListView::PaintRange() {
  // The marked rows follow from the bar's row and may reach outside the window; the loop visits
  // only rows that exist. A range of 3 with the bar on row 2 gives rows 0 to 2, and rows 1 and 2
  // are painted.
  int first = range >= 1 ? curRow - (range - 1) : curRow;
  int last = range >= 1 ? curRow : curRow + (1 - range);
  for (int row = 1; row <= rows; ++row)
    PaintRow(*this, row, row >= first && row <= last ? settings.colors.scrollBar : settings.colors.lists);
}

void ListView::DeleteMarked() {
  if (current == nullptr || current == head) return;
  // Deleting runs upwards from the lowest marked record. A range of 0 means the bar and one line
  // below, which gives `2 - 0` = 2 lines, and -1 gives 3.
  LogRecord* lowest = range >= 1 ? current : Anchor(*this);
  int lines = range >= 1 ? range : 2 - range;
  LogRecord* follower = lowest->next;
  LogRecord* record = lowest;
  bool topLineDeleted = false;
  for (int i = 0; i < lines && record != head; ++i) {
    // The neighbour above is read, and the meal change noted, while the record still exists;
    // UnlinkAndFree ends its life.
    LogRecord* above = record->prev;
    if (record == topLine) topLineDeleted = true;
    NoteMealChanged(*record);
    UnlinkAndFree(record);
    count = static_cast<uint16_t>(count - 1);
    record = above;
  }
  // The bar goes to the record after the deleted ones, or else to the one before them. It stays
  // null when the list is now empty, which makes Browse leave its loop.
  LogRecord* newCurrent = nullptr;
  if (follower != head)
    newCurrent = follower;
  else if (record != head)
    newCurrent = record;
  // `topLine` would otherwise still point at a freed record.
  if (topLineDeleted) topLine = follower != head ? follower : newCurrent;

  int offset = 0;
  if (newCurrent != nullptr) {
    for (const LogRecord* r = topLine; r != newCurrent && r != head; r = r->next) ++offset;
    // If the bar would fall below the window, the page moves down until the bar is on the last
    // row. With an offset of 14 and 13 rows, `topLine` advances 2 records and the offset becomes
    // 12.
    if (offset >= rows) {
      topLine = Forward(*this, topLine, offset - rows + 1);
      offset = rows - 1;
    }
  }
  ShowPage();
  current = newCurrent;
  curRow = static_cast<int16_t>(offset + 1);
  range = 1;
  RecomputeStatusLine();
  // A deletion is a change to save: Alt-X must ask before it is lost.
  dietLog.modified = true;
}

void ListView::Browse() {
  // The zoomed window reaches under the calculator's display: the display
  // is off the screen while the window changes, and back for every key read.
  OverlayOff overlayOff(top);
  curRow = 1;
  range = 1;
  ShowKeyHelp();
  SetTextWindow(left, top, right, bottom);
  bool empty = head == nullptr || IsEmptyList(*head);
  if (empty) {
    ClearHighlight();
  } else {
    PaintRow(*this, 1, settings.colors.scrollBar);
    topLine = FirstShownLine();
    current = topLine;
    for (;;) {
      overlayOff.PutBackForNow();
      KeyCode key = 1;  // non-zero, so that Enter ends the loop
      int dRow = 0, dCol = 0;
      bool goOn = ReadNavKey(key, dRow, dCol);
      uint8_t ch = CodeChar(key);
      // A row step that leaves `key` at its starting value is handled like a typed 2 or 8, so it
      // stretches the mark instead of dropping it.
      if (dRow != 0 && key == 1) ch = dRow > 0 ? '2' : '8';
      const bool otherExtended = goOn && dRow == 0 && IsExtended(key);
      // Page keys and Delete pass through here as well as through the branches further down, so an
      // override must act only on its own keys.
      if (otherExtended) HandleKey(CodeScan(key));
      overlayOff.TakeDownAgain();
      if (!goOn) break;

      // `r` is the row the bar goes to and `p` the row it leaves. `r` may briefly be 0 or `rows +
      // 1`, which calls for a scroll below.
      int r = curRow, p = curRow;
      if (dRow != 0 && ch == 0) {
        if (range != 1) {
          range = 1;
          ClearHighlight();
        }
        if (dRow > 0 && HasNext(*this, current)) {
          current = current->next;
          ++r;
        } else if (dRow < 0 && HasPrev(*this, current)) {
          current = current->prev;
          --r;
        }
      } else if (ch == '2') {
        // The range changes only when the bar really moves. At the end of the list both stay, so
        // the mark never counts a line that does not exist.
        if (HasNext(*this, current)) {
          current = current->next;
          ++r;
          ++range;
        }
      } else if (ch == '8') {
        if (HasPrev(*this, current)) {
          current = current->prev;
          --r;
          --range;
        }
      } else if (otherExtended) {
        uint8_t code = CodeScan(key);
        if (code == scan::kPgUp) r = PageUp(*this);
        if (code == scan::kPgDn) r = PageDown(*this);
        if (code == scan::kDelete) {
          DeleteMarked();
          if (current == nullptr) break;
          r = curRow;
        }
      }
      if (r < 1) {
        ScrollBack(*this);
        r = 1;
        // The scroll has moved the old bar line down from row 1 to row 2, so that is the row to
        // set back to the list colour. Scrolling forward likewise leaves it on `rows - 1`.
        p = 2;
      } else if (r > rows) {
        ScrollForward(*this);
        r = rows;
        p = rows - 1;
      }
      curRow = static_cast<int16_t>(r);
      // Without a mark only two rows change colour. With one, the whole window is repainted.
      if (range == 1) {
        if (p != r) PaintRow(*this, p, settings.colors.lists);
        PaintRow(*this, r, settings.colors.scrollBar);
      } else {
        PaintRange();
      }
    }
    ClearHighlight();
  }
  SetTextBackgroundOf(settings.colors.lists);
  SetTextWindow(left, top, right, bottom);
  console::ClearWindow();
  if (head != nullptr) ShowList(head);
}

void DaysView::MakeWeek() {
  constexpr int kX1 = 27, kY1 = 10, kX2 = 52, kY2 = 14;
  std::array<uint8_t, RectBytes(kX1, kY1, kX2, kY2)> saved{};
  SaveRect(kX1, kY1, kX2, kY2, saved);

  // A positive range has its anchor above the bar, otherwise the anchor is below. Either way
  // `first` comes no later in the list than `last`.
  LogRecord* first = range >= 1 ? Anchor(*this) : current;
  LogRecord* last = range >= 1 ? current : Anchor(*this);

  const std::string side(1, frame::kSingleVertical);
  const std::string line(22, frame::kSingleHorizontal);
  currentAttr = settings.colors.menus;
  PutText(29, 10, frame::kSingleTopLeft + line + frame::kSingleTopRight);
  PutText(29, 11, side + "    Making a week     " + side);
  PutText(29, 12, side + std::string(22, ' ') + side);
  PutText(29, 13, frame::kSingleBottomLeft + line + frame::kSingleBottomRight);
  PutText(31, 12, std::string(first->totals.dateText.View()) + " to " + std::string(last->totals.dateText.View()));
  currentAttr = settings.colors.shadows;
  PaintShadow(kX1, 11, 51, kY2);

  const WeekEntryResult made = MakeWeekEntry(*first, *last);
  if (made.week != nullptr) {
    AppendWeekEntry(made.week);
    // A made week is the user's work: the quit question must offer to save it.
    dietLog.modified = true;
  } else if (made.problem == WeekEntryProblem::kTooManyDays) {
    ShowMessageAndWait("A week holds at most 255 days");
  } else if (made.problem == WeekEntryProblem::kOutOfMemory) {
    ShowOutOfMemory();
  }

  // The box stays until a key is read, whatever the outcome. Keys still waiting are then thrown
  // away, so they do not act on the list.
  ReadKeyCode();
  FlushKeyboard();
  RestoreRect(kX1, kY1, kX2, kY2, saved);
}
