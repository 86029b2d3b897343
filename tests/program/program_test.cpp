/*
 * Runs RunZelvora from start to end with scripted keys and compares what it draws with screens
 * written out here. A callback looks at the screen while the program waits for a key, and the
 * script then supplies the key that lets it go on. Without the food files the program ends the
 * process itself, so those runs take place in child processes and are judged by their exit status.
 * The date is set before each test because the title box shows it.
 */
#include "core/program/program.h"

#include <gtest/gtest.h>

#include "core/os.h"
#include "core/shared_state.h"
#include "lists/list_view.h"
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
    ASSERT_TRUE(os::SetDate({2026, 12, 30}));
  }
  // The names differ in case on purpose of the lookup: the program has to find all three however
  // they are written. Empty files are enough to reach the meals screen.
  void WriteFoodFiles() {
    dir.Write("FOOD.NTX", "");
    dir.Write("food.wrd", "");
    dir.Write("Food.Idx", "");
  }
  testing_support::TempDir dir;
};

TEST_F(ProgramTest, NoFoodFileEndsWithTheMessageAndStatusZero) {
  // Status 42 can come only from the callback, so it proves that the message was on the screen
  // during a wait for a key.
  EXPECT_EXIT(
      {
        keys().OnBlock([] {
          if (Text(19, 12, 73) == "Can't open food data file. Program terminating. Press any key.")
            std::_Exit(42);  // the message is up and the program waits for a key
        });
        RunZelvora();
      },
      ::testing::ExitedWithCode(42), "");
  // Here the key is given. Status 3 would mean that RunZelvora had returned to its caller; the
  // expected 0 shows that it ended the process itself.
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
    // Only the first wait is recorded; a later one would otherwise append to both lists.
    if (!screen.empty()) return;
    for (int row = 1; row <= 25; ++row) screen.push_back(Row(row));
    // The pairs are column, then row, in the order of expectedAttrs below. (62,3) and (65,4) lie
    // in the title box, (60,4), (61,6) and (76,7) in its shadow to the left and below, and (77,7)
    // is background again. In an attribute the high digit is the background and the low one the
    // foreground: 0x74 is red on light grey.
    for (auto [column, row] : {std::pair{1, 1}, {4, 1}, {7, 1}, {16, 1}, {17, 1}, {31, 1}, {43, 1}, {80, 1},
                               {1, 2}, {62, 3}, {65, 4}, {60, 4}, {61, 6}, {76, 7}, {77, 7}, {2, 9}, {2, 10},
                               {6, 10}, {40, 15}, {1, 25}})
      attrs.push_back(Attr(column, row));
  });
  // Alt-X, the only key the program gets; the return value 0 on the next line shows that it leaves
  // by returning.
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
