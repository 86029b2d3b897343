/*
 * Runs the whole program on a headless console and checks what it draws, how it ends and what it
 * leaves in the global lists and the diet log. Keys are queued with Script, and a hook set with
 * OnBlock runs when the program waits for a key; there a test reads the screen or adds more keys.
 * Both must be in place before RunZelvora is called, because it comes back only when the program
 * has ended. MainLoopTest builds on ProgramTest, and its RunAndLook wraps that sequence for the
 * tests that need one screen at the end of a script.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/format.h"
#include "core/os.h"
#include "food/food_entry.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/screen.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

using console::CharKey;
using console::ExtKey;

class ProgramTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    // The date is fixed because expected screens contain it: 12-30-26 in the title box and, with W
    // for Wednesday, in the day's row.
    ASSERT_TRUE(os::SetDate({2026, 12, 30}));
  }
  // Empty files are enough for the program to start. The mixed case of the names also makes the
  // start depend on finding them whatever their case.
  void WriteFoodFiles() {
    dir.Write("FOOD.NTX", "");
    dir.Write("food.wrd", "");
    dir.Write("Food.Idx", "");
  }
  testing_support::TempDir dir;
};

// Leaves out WriteFoodFiles on purpose. Each EXPECT_EXIT runs its block in a child process, and
// the status tells the endings apart: 42 means the message was up during a wait, 0 that the
// program ended itself after the key, 3 that RunZelvora returned to its caller.
TEST_F(ProgramTest, NoFoodFileEndsWithTheMessageAndStatusZero) {
  EXPECT_EXIT(
      {
        keys().OnBlock([] {
          if (Text(19, 12, 73) == "Can't open food data file. Program terminating. Press any key.")
            std::_Exit(42);  // the message is up and the program waits for a key
        });
        RunZelvora();
      },
      ::testing::ExitedWithCode(42), "");
  EXPECT_EXIT(
      {
        keys().Script(CharKey(' '));
        RunZelvora();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramTest, StartsOnTheMealsScreenAndAltXEnds) {
  WriteFoodFiles();
  std::vector<std::string> screen;
  std::vector<uint8_t> attrs;
  keys().OnBlock([&] {
    // The hook can run at more than one wait; only the first screen is kept.
    if (!screen.empty()) return;
    for (int row = 1; row <= 25; ++row) screen.push_back(Row(row));
    // These pairs are column first, then row, the reverse of Text. They line up one to one with
    // expectedAttrs: the fourth, column 16 of row 1, is the S of Screen with 0x34, and the fifth,
    // the c beside it, has 0x30.
    for (auto [column, row] : {std::pair{1, 1}, {4, 1}, {7, 1}, {16, 1}, {17, 1}, {31, 1}, {43, 1}, {80, 1},
                               {1, 2}, {62, 3}, {65, 4}, {60, 4}, {61, 6}, {76, 7}, {77, 7}, {2, 9}, {2, 10},
                               {6, 10}, {40, 15}, {1, 25}})
      attrs.push_back(Attr(column, row));
  });
  // Nothing has been changed, so Alt-X ends the program without a question and needs no answer in
  // the script.
  keys().Script(ExtKey(45));
  EXPECT_EQ(RunZelvora(), 0);
  const std::vector<std::string> expected = {
      "   F10-Menu    Screen         File        Tools                                 ",
      "                                                                                ",
      "                                                             ╔═══════════════╗  ",
      "                                                             ║  Zelvora      ║  ",
      "                                                             ║  12-30-26     ║  ",
      "                                                             ╚═══════════════╝  ",
      "                                                                                ",
      "                                                                                ",
      "     Food                      Calories    Fat      %    Sodium   Cholesterol   ",
      " ╔══ MEALS ═══════════════════════════════════════════════════════════════════╗ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ║                                                                            ║ ",
      " ╚════════════════════════════════════════════════════════════════════════════╝ ",
      "                                                                                ",
  };
  EXPECT_EQ(screen, expected);
  // Menu bar: hot letters and the rest; title box and its shadow; heading;
  // the list frame in red on light grey; the background.
  const std::vector<uint8_t> expectedAttrs = {0x34, 0x34, 0x30, 0x34, 0x30, 0x34, 0x34, 0x30, 0x17, 0x4F,
                                              0x4F, 0x06, 0x06, 0x06, 0x17, 0x4F, 0x74, 0x74, 0x74, 0x17};
  EXPECT_EQ(attrs, expectedAttrs);
  EXPECT_EQ(Text(1, 1, 80), std::string(80, ' '));  // shut down: a plain screen
  EXPECT_TRUE(console::CursorVisible());
}

}  // namespace

namespace {

class MainLoopTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    WriteFoodFiles();
  }
  // The lists are globals that outlive a run, so entries left here would show up in the next test.
  void TearDown() override {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    ProgramTest::TearDown();
  }
  // Runs the program on the script, then Alt-X and N; the screen is read
  // when the program waits for the key after the script.
  // `look` runs each time the program waits for a key and may add keys.
  std::vector<std::string> RunAndLook(const std::vector<console::KeyEvent>& script,
                                      const std::function<void()>& look = nullptr) {
    for (const auto& key : script) keys().Script(key);
    std::vector<std::string> screen;
    keys().OnBlock([&] {
      // This comes before the check of ScriptLeft, so that keys added by `look` put the snapshot
      // off until they have been used up too.
      if (look) look();
      // The second condition keeps the closing keys from being queued again once the screen has
      // been taken.
      if (keys().ScriptLeft() != 0 || !screen.empty()) return;
      for (int row = 1; row <= 25; ++row) screen.push_back(Row(row));
      keys().Script(ExtKey(45));
      // An unmodified log brings no save question, and an N queued anyway would be left over and
      // fail the ScriptLeft check below.
      if (dietLog.modified) keys().Script(CharKey('n'));
    });
    EXPECT_EQ(RunZelvora(), 0);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    return screen;
  }
};

TEST_F(MainLoopTest, WeightTypedInTheDaysView) {
  std::vector<std::string> weightBox;
  auto screen = RunAndLook({ExtKey(32), CharKey('7')}, [&] {  // Alt-D, 7
    // Acts once, at the wait after the 7. The box already holds that digit, so typing 5.5 and
    // Enter completes 75.5.
    if (keys().ScriptLeft() == 0 && weightBox.empty()) {
      for (int row = 4; row <= 7; ++row) weightBox.push_back(Text(row, 17, 45));
      EXPECT_TRUE(console::CursorVisible());
      keys().ScriptText("5.5\r");
    }
  });
  EXPECT_EQ(weightBox, (std::vector<std::string>{"╔═══════════════════════════╗", "║Weight                     ║",
                                                 "║ 7                         ║", "╚═══════════════════════════╝"}));
  ASSERT_EQ(screen.size(), 25u);
  // The day had no entry yet: it is made, so the weight is kept.
  EXPECT_EQ(screen[10], " ║  12-30-26   W             0       0    0.0%        0         0        75.5 ║ ");
  // With a single day in the list the average equals that day's weight.
  EXPECT_EQ(screen[24].substr(0, 14), "      Average:");
  EXPECT_NE(screen[24].find("75.5"), std::string::npos);
  EXPECT_TRUE(dietLog.modified);
}

TEST_F(MainLoopTest, WeightOutcomes) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    // With nullopt the day list must stay empty, which is stricter than an entry without a weight.
    // Zero is a real value here and does make an entry.
    std::optional<double> weight;
  };
  const std::vector<Case> cases = {
      {"Insert, then a negative weight", {ExtKey(32), ExtKey(82), CharKey('-'), CharKey('3'), CharKey(13)}, -3.0},
      {"zero is stored as typed", {ExtKey(32), CharKey('0'), CharKey(13)}, 0.0},
      {"Esc changes nothing", {ExtKey(32), CharKey('8'), CharKey(27)}, std::nullopt},
      {"not a number", {ExtKey(32), CharKey('8'), CharKey('.'), CharKey('.'), CharKey(13), CharKey(' ')},
       std::nullopt},
      {"999.9 still fits its column", {ExtKey(32), CharKey('9'), CharKey('9'), CharKey('9'), CharKey('.'),
                                        CharKey('9'), CharKey(13)}, 999.9},
      {"1000 would run over the frame", {ExtKey(32), CharKey('1'), CharKey('0'), CharKey('0'), CharKey('0'),
                                          CharKey(13), CharKey(' ')}, std::nullopt},
      {"digits in the MEALS view do nothing", {CharKey('8'), CharKey(13)}, std::nullopt},
      {"Insert in the WEEKS view does nothing", {ExtKey(17), ExtKey(82), CharKey('8'), CharKey(13)}, std::nullopt},
  };
  for (const auto& c : cases) {
    // The entry made by the previous case is still in the list after its run and would spoil the
    // count.
    ClearDayList();
    auto screen = RunAndLook(c.keys);
    if (c.weight) {
      // Must be an ASSERT: with an empty list the next line would read an entry that is not there.
      ASSERT_EQ(CountEntries(dayList), 1) << c.what;
      // The expected number goes through Real6 as well, so a value such as 999.9 is rounded alike
      // on both sides.
      EXPECT_EQ(dayList.next->totals.weight, Real6(*c.weight)) << c.what;
    } else {
      EXPECT_EQ(CountEntries(dayList), 0) << c.what;
    }
  }
}

// Indexes count from 0, so weeks[9] is row 10. Zooming moves the frame from there up to row 3,
// with the heading on row 2. The last comparison covers all 25 rows and also shows that the zoom
// of an earlier run does not carry over.
TEST_F(MainLoopTest, ViewKeysDrawTheirScreens) {
  auto days = RunAndLook({ExtKey(32)});
  EXPECT_TRUE(days[9].starts_with(" ╔══ DAYS ══")) << days[9];
  auto weeks = RunAndLook({ExtKey(17)});
  EXPECT_TRUE(weeks[9].starts_with(" ╔══ WEEKS ══")) << weeks[9];
  auto zoomed = RunAndLook({ExtKey(32), ExtKey(63)});  // Alt-D, F5
  EXPECT_EQ(zoomed[1], "     Date               Calories   Fat    %      Sodium  Cholesterol   Weight   ");
  EXPECT_TRUE(zoomed[2].starts_with(" ╔══ DAYS ══")) << zoomed[2];
  auto meals = RunAndLook({ExtKey(17), ExtKey(50)});  // Alt-W, Alt-M
  EXPECT_TRUE(meals[9].starts_with(" ╔══ MEALS ══")) << meals[9];
  auto letterInDays = RunAndLook({ExtKey(32), CharKey('q')});
  EXPECT_EQ(letterInDays, days);
}

// The keys are queued ahead of RunAndLook, which therefore gets an empty script of its own. The
// date is typed without a year, and 2026 is kept from the current one.
TEST_F(MainLoopTest, ChangingTheWorkingDate) {
  keys().Script(ExtKey(67));  // F9
  keys().ScriptText("12-28\r");
  auto screen = RunAndLook({});
  EXPECT_NE(screen[4].find("║  12-28-26     ║"), std::string::npos) << screen[4];
  EXPECT_EQ(dietLog.workingDate, DayNumberOfDate(2026, 12, 28));
}

TEST_F(MainLoopTest, KeysTypedWhileBusyAreDropped) {
  // TypeAhead stands for a key pressed before the program waits for one. In the MEALS view a
  // letter would start a food entry, so the hook checks at the waits that the window is closed.
  keys().TypeAhead(CharKey('q'));  // typed while the program was starting
  keys().Script(ExtKey(45));
  keys().OnBlock([&] { EXPECT_FALSE(foodEntryWindow.IsOpen()); });
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
}

}  // namespace

namespace {

TEST_F(MainLoopTest, EscAtTheSaveQuestionStays) {
  // A weight makes something to save; Esc at the question keeps the program.
  std::vector<std::string> questions;
  // Alt-D, 7 and Enter make the weight, Alt-X asks, Esc declines, Alt-M shows the program still
  // takes commands, and Alt-X asks again.
  for (auto key : {ExtKey(32), CharKey('7'), CharKey(13), ExtKey(45), CharKey(27), ExtKey(50), ExtKey(45)})
    keys().Script(key);
  keys().OnBlock([&] {
    if (Text(19, 12, 31) == "Save this file?  Y/N") questions.push_back(Text(1, 1, 10));
    // N is queued only once the second question is up, so it cannot answer the first one by
    // mistake.
    if (keys().ScriptLeft() == 0 && questions.size() == 2) keys().Script(CharKey('n'));
  });
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(questions.size(), 2u);  // asked again after Esc: the program went on
  EXPECT_EQ(keys().ScriptLeft(), 0u);
}

}  // namespace
