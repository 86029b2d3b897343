/*
 * Tests the selection loop of PopupMenu and the navigation key reader below it. A menu is opened
 * with Init, run with Run and closed with Done; Run returns the item number or a code for leaving
 * without a choice, and the screen has to be back to its earlier state after Done.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

// Adds nothing of its own, so the tests see the behaviour of PopupMenu itself.
class TestMenu : public PopupMenu {};
TestMenu menu;

class MenuTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
  }
  // The keys are queued before Run, which reads until one of them ends the loop. Done comes before
  // the return, so the caller can compare the screen at once.
  int RunWith(const std::vector<console::KeyEvent>& script) {
    for (const auto& key : script) keys().Script(key);
    menu.Init(30, 5, 45, 9);  // four items on rows 6 to 9
    int result = menu.Run();
    menu.Done();
    return result;
  }
};

using console::CharKey;
using console::ExtKey;

TEST_F(MenuTest, SelectionLoop) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    int expected;
  };
  // An item gives its number from 1 up, Esc gives 0, Left -1 and Right -2, so a caller can tell a
  // move to the neighbouring menu from a cancel. The bar stops at both ends: five Downs on four
  // items stay on 4.
  const std::vector<Case> cases = {
      {"Enter takes item 1", {CharKey(13)}, 1},
      {"Esc gives 0", {ExtKey(80), CharKey(27)}, 0},
      {"Up on item 1 stays", {ExtKey(72), CharKey(13)}, 1},
      {"Down past the last stays", {ExtKey(80), ExtKey(80), ExtKey(80), ExtKey(80), ExtKey(80), CharKey(13)}, 4},
      {"Left gives -1", {ExtKey(80), ExtKey(75)}, -1},
      {"Right gives -2", {ExtKey(77)}, -2},
      {"digit hot key", {CharKey('3')}, 3},
      {"other keys are ignored", {CharKey('x'), ExtKey(59), ExtKey(80), CharKey(13)}, 2},
  };
  for (const auto& c : cases) {
    ScreenImage before = Screen();
    EXPECT_EQ(RunWith(c.keys), c.expected) << c.what;
    EXPECT_EQ(Screen(), before) << c.what;
  }
}

TEST_F(MenuTest, HighlightMovesTheBar) {
  keys().Script(ExtKey(80));
  keys().OnBlock([&] {
    if (keys().ScriptLeft() == 0) {
      // After one Down the bar is on row 7, from column 31 to 45. Column 46 still has the screen's
      // own colour and item 1 is back to the menu colour.
      EXPECT_EQ(Attr(31, 7), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(45, 7), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(46, 7), 0x07);
      EXPECT_EQ(Attr(31, 6), settings.colors.menus);
      keys().Script(CharKey(27));
    }
  });
  menu.Init(30, 5, 45, 9);
  EXPECT_EQ(menu.Run(), 0);
  menu.Done();
}

// A shifted Down reports key 1 and a plain one its scan code 80; the direction comes back in dRow.
TEST_F(MenuTest, ShiftedArrowReportsOneThroughReadNavKey) {
  keys().Script(ExtKey(80, true));
  keys().Script(ExtKey(80));
  KeyCode key = 0;
  int dRow = 0, dCol = 0;
  EXPECT_TRUE(ReadNavKey(key, dRow, dCol));
  EXPECT_EQ(key, 1);
  EXPECT_EQ(dRow, 1);
  EXPECT_TRUE(ReadNavKey(key, dRow, dCol));
  EXPECT_EQ(key, 80);
  keys().Script(CharKey(13));
  // The key variable is also an input: 0 on entry lets Enter pass like another key, and 1 makes
  // Enter return false.
  key = 0;
  EXPECT_TRUE(ReadNavKey(key, dRow, dCol));  // Enter ends only when asked to
  keys().Script(CharKey(13));
  key = 1;
  EXPECT_FALSE(ReadNavKey(key, dRow, dCol));
}

}  // namespace
