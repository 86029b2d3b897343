/*
 * Draws the menu bar and runs its three pull-down menus. MainMenu has SelectOnMenuBar choose a
 * title, opens that menu and turns its result into a neighbouring menu, a command or the end.
 * Titles and items are numbered from 1 in the order of their tables, and 0 from the bar means Esc.
 * currentAttr carries the colour to the drawing calls, so each change of colour must come before
 * the text or area it is meant for.
 */
#include "screen/menu_bar.h"

#include <array>
#include <string>

#include "core/format.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

struct BarTitle {
  int column;
  int length;
  char letter;
};
// The columns must agree with kBarText, which is written from column 7: the nine characters before
// "Screen" put it at 7 + 9 = 16.
constexpr std::array<BarTitle, 3> kTitles = {{{16, 6, 'S'}, {31, 4, 'F'}, {43, 5, 'T'}}};

constexpr std::string_view kBarText = "-Menu    Screen         File        Tools";

// The number is the screen column of the hot letter, not an offset: the texts start at column 14,
// so the M of "Today's Meals" is at 14 + 8 = 22. The texts of one menu are equally long, which
// keeps the right border straight.
constexpr std::array<MenuItem, 6> kScreenItems = {{
    {"Enter a food  <Insert> ", 14, 'E', scan::kInsert, Command::EnterFood},
    {"Today's Meals   Alt-M  ", 22, 'M', scan::kAltM, Command::ShowMeals},
    {"Day List        Alt-D  ", 14, 'D', scan::kAltD, Command::ShowDays},
    {"Week List       Alt-W  ", 14, 'W', scan::kAltW, Command::ShowWeeks},
    {"Zoom/UnZoom     F-5    ", 14, 'Z', scan::kF5, Command::Zoom},
    {"Highlight       F-3    ", 14, 'H', scan::kF3, Command::Highlight},
}};
// A scan code of 0 marks an item without a shortcut key.
constexpr std::array<MenuItem, 7> kFileItems = {{
    {"Load File  Alt-L  ", 31, 'L', scan::kAltL, Command::LoadFile},
    {"Save File  F2     ", 31, 'S', scan::kF2, Command::SaveFile},
    {"Save as    Alt-F2 ", 36, 'a', scan::kAltF2, Command::SaveAs},
    {"File Options      ", 31, 'F', 0, Command::FileOptions},
    {"Operating System  ", 31, 'O', 0, Command::OperatingSystem},
    {"Directory         ", 31, 'D', 0, Command::Directory},
    {"Quit       Alt-X  ", 31, 'Q', scan::kAltX, Command::Quit},
}};
constexpr std::array<MenuItem, 6> kToolsItems = {{
    {"Edit Database  F1    ", 44, 'E', scan::kF1, Command::EditDatabase},
    {"Calculator     Alt-C ", 44, 'C', scan::kAltC, Command::Calculator},
    {"Print                ", 44, 'P', 0, Command::Print},
    {"Change Date    F9    ", 51, 'D', scan::kF9, Command::ChangeDate},
    {"Change Colors        ", 53, 'l', 0, Command::ChangeColors},
    {"Save options         ", 44, 'S', 0, Command::SaveOptions},
}};

// The place of Print in kToolsItems, counted from 1; it must follow when items are added or moved
// before it.
constexpr int kPrintItem = 3;

void PaintTitleNormal(int index) {
  const auto& title = kTitles[static_cast<size_t>(index - 1)];
  currentAttr = settings.colors.hotLetter;
  PaintAttr(title.column, 1, 1);
  currentAttr = settings.colors.menus;
  PaintAttr(title.column + 1, 1, title.length - 1);
}

void PaintTitleHighlighted(int index) {
  const auto& title = kTitles[static_cast<size_t>(index - 1)];
  currentAttr = settings.colors.menuHighlight;
  PaintAttr(title.column, 1, title.length);
}

// Makes the three menus a circle: 0 becomes 3 and 4 becomes 1.
int Wrap(int menu) { return menu < 1 ? 3 : (menu > 3 ? 1 : menu); }

PullDownMenu& PullDown(int menu) { return menu == 1 ? screenMenu : (menu == 2 ? fileMenu : toolsMenu); }

}  // namespace

PullDownMenu screenMenu(1, 13, 36, kScreenItems, true);
PullDownMenu fileMenu(2, 30, 48, kFileItems, false);
PullDownMenu toolsMenu(3, 43, 64, kToolsItems, true);
MenuBar menuBar;

// The lower edge passed is the row of the last item: 2 + 6 = 8 for six items. Draw puts the bottom
// border one row below it.
void PullDownMenu::Open() { Init(left_, 2, right_, 2 + static_cast<int>(items_.size())); }

void PullDownMenu::Draw() {
  PaintTitleHighlighted(barIndex_);
  currentAttr = settings.colors.menus;
  std::string horizontal(width, frame::kSingleHorizontal);
  PutText(x1, y1, frame::kSingleTopLeft + horizontal + frame::kSingleTopRight);
  for (size_t i = 0; i < items_.size(); ++i) {
    std::string row(1, frame::kSingleVertical);
    row.append(items_[i].text);
    row.push_back(frame::kSingleVertical);
    PutText(x1, y1 + 1 + static_cast<int>(i), row);
  }
  PutText(x1, y2 + 1, frame::kSingleBottomLeft + horizontal + frame::kSingleBottomRight);
  currentAttr = settings.colors.hotLetter;
  for (size_t i = 0; i < items_.size(); ++i) PaintAttr(items_[i].hotColumn, y1 + 1 + static_cast<int>(i), 1);
}

// Redrawing the whole menu takes away the old highlight and brings back the hot letter under it.
void PullDownMenu::Highlight(int oldItem, int newItem) {
  if (oldItem != newItem) Draw();
  if (newItem <= height) {
    currentAttr = settings.colors.menuHighlight;
    PaintAttr(x1 + 1, y1 + newItem, width);
  }
}

// Gives the number of the item that the key stands for. When none matches, the key is set to 0 and
// the current item is returned unchanged.
int PullDownMenu::HotKey(KeyCode& key, int current) {
  if (IsExtended(key)) {
    uint8_t code = CodeScan(key);
    // Tested before the items. Where altXLeaves_ is false, Alt-X can still match an item, as Quit
    // in kFileItems, which gives 7.
    if (code == scan::kAltX && altXLeaves_) return kLeaveProgram;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].scanCode != 0 && items_[i].scanCode == code) return static_cast<int>(i) + 1;
  } else {
    // Both sides are compared in capitals, so the small a of "Save as" and the l of "Change
    // Colors" match either case.
    char letter = UpperKey(CodeChar(key));
    for (size_t i = 0; i < items_.size(); ++i)
      if (UpperKey(static_cast<uint8_t>(items_[i].hotLetter)) == letter) return static_cast<int>(i) + 1;
  }
  key = 0;
  return current;
}

void ComposeMenuBar() {
  menuBar.current = 1;
  currentAttr = settings.colors.hotLetter;
  ComposeText(1, 1, "   F10");
  currentAttr = settings.colors.menus;
  ComposeText(7, 1, PadRight(kBarText, 58));
  ComposeText(57, 1, std::string(24, ' '));
  currentAttr = settings.colors.hotLetter;
  // Last, because the bar text written above covers these columns in the plain menu colour.
  for (const auto& title : kTitles) ComposeText(title.column, 1, std::string(1, title.letter));
}

void ComposeUpperScreen(DayNumber workingDate) {
  currentAttr = settings.colors.background;
  ClearImage(composeImage);
  ComposeMenuBar();
  // The shadow overlaps the frame's area, so it is composed first and the frame covers it.
  currentAttr = settings.colors.shadows;
  ComposeShadow(60, 4, 76, 7);
  currentAttr = settings.colors.titles;
  ComposeFrame(62, 3, 78, 6, FrameStyle::FilledDouble);
  ComposeText(65, 4, "Zelvora");
  ComposeText(65, 5, DayNumberToText(workingDate));
}

void RestoreMenuBarColors() {
  currentAttr = settings.colors.hotLetter;
  PaintAttr(1, 1, 6);
  currentAttr = settings.colors.menus;
  PaintAttr(7, 1, 74);
  // The titles come after the wide stretch from column 7 to 80, which has just recoloured their
  // hot letters.
  for (int i = 1; i <= 3; ++i) PaintTitleNormal(i);
}

int SelectOnMenuBar() {
  int cur = menuBar.current;
  int old = cur;
  PaintTitleHighlighted(cur);
  KeyCode key = 1;
  for (;;) {
    int dRow = 0, dCol = 0;
    // Set again for every read, since ReadNavKey overwrites it and Enter ends the choice only with
    // a non-zero key.
    key = 1;
    if (!ReadNavKey(key, dRow, dCol)) break;
    bool stop = false;
    if (dCol != 0) {
      // Left and right only move the highlight; the down arrow, Enter or a title's letter opens
      // the menu.
      cur = Wrap(cur + dCol);
    } else if (dRow == 1) {
      stop = true;
    } else if (!IsExtended(key)) {
      char letter = UpperKey(CodeChar(key));
      if (letter == 'S' || letter == 'F' || letter == 'T') {
        cur = letter == 'S' ? 1 : (letter == 'F' ? 2 : 3);
        stop = true;
      }
    }
    if (old != cur) {
      PaintTitleNormal(old);
      PaintTitleHighlighted(cur);
    }
    old = cur;
    if (stop) break;
  }
  // Kept after Esc too, so the next call starts on the title last highlighted.
  menuBar.current = static_cast<int16_t>(cur);
  RestoreMenuBarColors();
  return key == CharCode(key::kEsc) ? 0 : cur;
}

void MainMenu() {
  int menu = SelectOnMenuBar();
  while (menu != 0) {
    PullDownMenu& pullDown = PullDown(menu);
    pullDown.Open();
    pullDown.Draw();
    int result = pullDown.Run();
    if (menu == 3 && result == kPrintItem) {
      RunCommand(Command::Print);  // the Tools menu stays open meanwhile
      pullDown.Done();
      break;
    }
    // The menu is closed and the bar recoloured before a command runs; Print above is the
    // exception.
    pullDown.Done();
    RestoreMenuBarColors();
    if (result == -1 || result == -2) {
      // From the Screen menu, -1 gives Wrap(0) = 3, so Tools opens next without a return to the
      // bar.
      menu = Wrap(result == -1 ? menu - 1 : menu + 1);
      continue;
    }
    if (result == kLeaveProgram)
      RunCommand(Command::LeaveProgram);
    else if (result > 0)
      RunCommand(pullDown.CommandOf(result));
    // One command ends the round, and so does a result that names no item.
    break;
  }
  // After Print the loop is left before its own repaint, so the highlighted Tools title is reset
  // here.
  RestoreMenuBarColors();
}
