/*
 * Drives MainMenu with scripted keys and checks which command ran and what the bar and its
 * pull-downs look like. The fixture replaces the command handlers with ones that append to a
 * shared list, composes the upper screen and shows it; each test then queues keys and calls
 * MainMenu, which returns when a command has run or Esc was pressed. The bar remembers its current
 * menu between calls, so tests that depend on the starting menu have to set it or rely on a fresh
 * composition.
 */
#include "screen/menu_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/commands.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

using console::CharKey;
using console::ExtKey;

// Global because the handlers are lambdas without captures and can't reach the fixture. SetUp
// empties it for each test.
std::vector<Command> ran;

class MenuBarTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    ran.clear();
    // Every command first gets a handler that does nothing, and the ones the tests look for are
    // replaced after that. Run later, this loop would wipe out the recorders.
    for (int c = 0; c < static_cast<int>(Command::Count); ++c) {
      SetCommandHandler(static_cast<Command>(c), [] {});
    }
    // Each handler records itself; a table of lambdas without captures.
    SetCommandHandler(Command::EnterFood, [] { ran.push_back(Command::EnterFood); });
    SetCommandHandler(Command::ShowDays, [] { ran.push_back(Command::ShowDays); });
    SetCommandHandler(Command::SaveAs, [] { ran.push_back(Command::SaveAs); });
    SetCommandHandler(Command::Quit, [] { ran.push_back(Command::Quit); });
    SetCommandHandler(Command::Print, [] {
      ran.push_back(Command::Print);
      EXPECT_TRUE(toolsMenu.IsOpen());  // the Tools menu stays open while printing
    });
    SetCommandHandler(Command::ChangeColors, [] { ran.push_back(Command::ChangeColors); });
    SetCommandHandler(Command::EditDatabase, [] { ran.push_back(Command::EditDatabase); });
    SetCommandHandler(Command::LeaveProgram, [] { ran.push_back(Command::LeaveProgram); });
    // The bar is composed first and then copied to the screen. The date set here is the 12-30-26
    // that the layout test reads on row 5.
    ComposeUpperScreen(DayNumberOfDate(2026, 12, 30));
    ShowComposed();
  }
  void TearDown() override {
    // Takes the recorders out again, so later tests don't append to this list.
    for (int c = 0; c < static_cast<int>(Command::Count); ++c) SetCommandHandler(static_cast<Command>(c), nullptr);
    HeadlessScreenTest::TearDown();
  }
  void Script(const std::vector<console::KeyEvent>& script) {
    for (const auto& key : script) keys().Script(key);
  }
};

TEST_F(MenuBarTest, BarLayoutAndColours) {
  // Columns 16, 31 and 43 are the S, F and T of the menu names. Column 6 is the 0 of F10, while
  // the hyphen after it already has the plain menu colour.
  EXPECT_EQ(Row(1), "   F10-Menu    Screen         File        Tools                                 ");
  for (int column : {1, 6, 16, 31, 43}) EXPECT_EQ(Attr(column, 1), settings.colors.hotLetter) << column;
  for (int column : {7, 17, 21, 32, 44, 47, 64, 80}) EXPECT_EQ(Attr(column, 1), settings.colors.menus) << column;
  EXPECT_EQ(Text(5, 65, 72), "12-30-26");
}

// Each case starts with Screen as the current menu and must use up its keys exactly, run the
// expected command or none, and leave the screen as it found it.
TEST_F(MenuBarTest, ChoosingItems) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    std::vector<Command> expected;
  };
  // On the bar, 13 or Down (80) opens the current menu, 75 and 77 move left and right, and a hot
  // letter opens its menu in either case. For "Down on the bar" the first Down opens Screen with
  // item 1 marked, and two more reach item 3, Day List. Alt-X (45) is Quit where the File menu
  // lists it, but in Screen and Tools it runs LeaveProgram.
  const std::vector<Case> cases = {
      {"Esc on the bar", {CharKey(27)}, {}},
      {"Enter opens Screen, Enter runs its first item", {CharKey(13), CharKey(13)}, {Command::EnterFood}},
      {"Down on the bar opens like Enter", {ExtKey(80), ExtKey(80), ExtKey(80), CharKey(13)}, {Command::ShowDays}},
      {"a hot letter in the File menu", {CharKey('f'), CharKey('a')}, {Command::SaveAs}},
      {"q in the File menu quits", {CharKey('F'), CharKey('q')}, {Command::Quit}},
      {"Alt-X in the File menu is Quit", {CharKey('f'), ExtKey(45)}, {Command::Quit}},
      {"Alt-X in the Screen menu leaves", {CharKey(13), ExtKey(45)}, {Command::LeaveProgram}},
      {"Alt-X in the Tools menu leaves", {CharKey('t'), ExtKey(45)}, {Command::LeaveProgram}},
      {"Right Right Enter opens Tools", {ExtKey(77), ExtKey(77), CharKey(13), ExtKey(59)}, {Command::EditDatabase}},
      {"Right from File's pull-down opens Tools", {CharKey('f'), ExtKey(77), CharKey('l')}, {Command::ChangeColors}},
      {"Left from Screen's pull-down wraps to Tools", {CharKey('s'), ExtKey(75), CharKey('p')}, {Command::Print}},
      {"Up on the bar does nothing", {ExtKey(72), CharKey(13), CharKey('e')}, {Command::EnterFood}},
      {"keys with no meaning in a pull-down", {CharKey('s'), ExtKey(71), ExtKey(73), ExtKey(62), CharKey('7'),
                                               CharKey(27)}, {}},
      {"an item's key in the open pull-down", {CharKey('f'), ExtKey(105)}, {Command::SaveAs}},
  };
  for (const auto& c : cases) {
    ran.clear();
    // Without this, a case that ended in Tools would make the next Enter open Tools.
    menuBar.current = 1;  // as after the main screen was composed
    ScreenImage before = Screen();
    Script(c.keys);
    MainMenu();
    EXPECT_EQ(ran, c.expected) << c.what;
    // A key left over would mean that the menu closed too early, and it would also leak into the
    // next case.
    EXPECT_EQ(keys().ScriptLeft(), 0u) << c.what;
    EXPECT_EQ(Screen(), before) << c.what;
  }
}

// The first call leaves Tools with Esc, so nothing has run, but Tools stays current. Composing the
// bar again sets it back to menu 1.
TEST_F(MenuBarTest, TheBarReopensOnTheMenuUsedLast) {
  Script({CharKey('t'), CharKey(27)});
  MainMenu();
  Script({CharKey(13), CharKey('e')});
  MainMenu();  // Enter opens Tools again, whose E is Edit Database
  EXPECT_EQ(ran, std::vector<Command>{Command::EditDatabase});
  ComposeMenuBar();
  EXPECT_EQ(menuBar.current, 1);
}

TEST_F(MenuBarTest, PullDownPictures) {
  std::vector<std::string> rows;
  keys().Script(CharKey('f'));
  // The callback takes the picture once the queue is empty and the pull-down is waiting, then
  // closes it with Esc. The check for empty rows keeps a later wait from adding more.
  keys().OnBlock([&] {
    if (keys().ScriptLeft() != 0) return;
    if (rows.empty()) {
      for (int row = 2; row <= 10; ++row) rows.push_back(Text(row, 30, 49));
      EXPECT_EQ(Attr(31, 1), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(34, 1), settings.colors.menuHighlight);
      // The highlight covers columns 31 to 48, the whole width between the frame lines.
      EXPECT_EQ(Attr(31, 3), settings.colors.menuHighlight);  // item 1 highlighted
      EXPECT_EQ(Attr(48, 3), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(31, 4), settings.colors.hotLetter);
      // S already belongs to Save File one row above, so Save as answers to its second word.
      EXPECT_EQ(Attr(36, 5), settings.colors.hotLetter);  // the "a" of Save as
      EXPECT_EQ(Attr(32, 4), settings.colors.menus);
    }
    keys().Script(CharKey(27));
  });
  MainMenu();
  const std::vector<std::string> expected = {
      "┌──────────────────┐", "│Load File  Alt-L  │", "│Save File  F2     │", "│Save as    Alt-F2 │",
      "│File Options      │", "│Operating System  │", "│Directory         │", "│Quit       Alt-X  │",
      "└──────────────────┘",
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(Attr(31, 1), settings.colors.hotLetter);  // the bar's colours come back
}

TEST_F(MenuBarTest, ScreenAndToolsItems) {
  std::vector<std::string> screenRows, toolsRows;
  keys().Script(CharKey('s'));
  // Works in two steps, told apart by which list is still empty: it stores the Screen pull-down
  // and sends Left, then stores Tools and sends Esc.
  keys().OnBlock([&] {
    if (keys().ScriptLeft() != 0) return;
    if (screenRows.empty()) {
      for (int row = 2; row <= 9; ++row) screenRows.push_back(Text(row, 13, 37));
      keys().Script(ExtKey(75));  // Left from Screen wraps to Tools
    } else if (toolsRows.empty()) {
      for (int row = 2; row <= 9; ++row) toolsRows.push_back(Text(row, 43, 65));
      // Change Date uses its D and Change Colors its l, since both start with the same word and
      // Calculator starts with a C as well.
      EXPECT_EQ(Attr(51, 6), settings.colors.hotLetter);
      EXPECT_EQ(Attr(53, 7), settings.colors.hotLetter);
      keys().Script(CharKey(27));
    }
  });
  MainMenu();
  EXPECT_EQ(screenRows, (std::vector<std::string>{
                            "┌───────────────────────┐", "│Enter a food  <Insert> │", "│Today's Meals   Alt-M  │",
                            "│Day List        Alt-D  │", "│Week List       Alt-W  │", "│Zoom/UnZoom     F-5    │",
                            "│Highlight       F-3    │", "└───────────────────────┘"}));
  EXPECT_EQ(toolsRows, (std::vector<std::string>{
                           "┌─────────────────────┐", "│Edit Database  F1    │", "│Calculator     Alt-C │",
                           "│Print                │", "│Change Date    F9    │", "│Change Colors        │",
                           "│Save options         │", "└─────────────────────┘"}));
}

}  // namespace
