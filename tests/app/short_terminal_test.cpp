// Which row a terminal of 24 rows leaves out, on the screens the program
// really draws: the main screens, a pull-down, pop-ups, a zoomed list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "core/console_rows.h"
#include "core/os.h"
#include "log/log_lists.h"
#include "screen/screen.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;

// Starts the program on empty food files and a fixed date. The lists are cleared afterwards
// because the day made by the test outlives the run.
class ShortTerminalTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 12, 30}));
    dir.Write("FOOD.NTX", "");
    dir.Write("food.wrd", "");
    dir.Write("Food.Idx", "");
  }
  void TearDown() override {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    HeadlessScreenTest::TearDown();
  }
  testing_support::TempDir dir;
};

struct Step {
  // Used only as a label in the failure text; it is not compared with the screen.
  const char* screen;     // what the program shows when it waits for the key
  std::vector<KeyEvent> keys;  // typed there
  int leftOut;            // the row a 24-row terminal leaves out meanwhile
};

// Plays all steps in one run, since each screen grows out of the one before. The hook records the
// row at the start of a step, and the results are compared after the program has ended.
TEST_F(ShortTerminalTest, TheRowLeftOutFollowsTheScreen) {
  const KeyEvent kEsc = CharKey(27), kEnter = CharKey(13), kF10 = ExtKey(68);
  const std::vector<Step> steps = {
      {"MEALS, row 2 blank", {kF10}, 2},
      {"the bar highlighted", {kEnter}, 2},
      {"the Screen pull-down on rows 2 to 9", {kEsc}, 25},
      {"MEALS again", {ExtKey(32)}, 2},  // Alt-D
      {"DAYS", {ExtKey(63)}, 2},         // F5
      {"DAYS zoomed, empty: row 25 blank", {CharKey('7'), CharKey(13)}, 25},
      {"DAYS zoomed with a day: its heading on row 2", {kF10, CharKey('f')}, 2},
      {"the File pull-down over the zoomed list", {kEsc}, 25},
      {"DAYS zoomed again", {ExtKey(63)}, 2},
      {"DAYS with its averages", {ExtKey(46)}, 2},  // Alt-C
      {"the calculator at rows 2 to 15", {kEsc}, 25},
      {"DAYS again", {ExtKey(60)}, 2},  // F2
      {"Save as: in the message box", {kEsc}, 2},
  };
  std::vector<std::string> seen;
  std::vector<int> rows;
  for (const auto& step : steps)
    for (const auto& key : step.keys) keys().Script(key);
  size_t keysRead = 0;
  size_t step = 0;
  size_t keyInStep = 0;
  keys().OnBlock([&] {
    // All steps are done: Alt-X and N end the program without saving the weight.
    if (keys().ScriptLeft() == 0 && step >= steps.size()) {
      keys().Script(ExtKey(45));
      keys().Script(CharKey('n'));
      return;
    }
    // Only the first wait of a step counts. In the step that types 7 and Enter, the row is taken
    // before the 7, and the weight box open before Enter is passed over.
    if (step < steps.size() && keyInStep == 0) {
      rows.push_back(console::RowToLeaveOut(console::VideoMemory(), keys().LastCursor()));
      // Rows 2 and 25 are kept for the failure text, as every step expects one of these two.
      seen.push_back(Row(2) + "|" + Row(25));
    }
    ++keysRead;
    if (step < steps.size() && ++keyInStep == steps[step].keys.size()) {
      ++step;
      keyInStep = 0;
    }
  });
  EXPECT_EQ(RunZelvora(), 0);
  // Stops here on a mismatch, because the loop indexes rows and seen by step.
  ASSERT_EQ(rows.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(rows[i], steps[i].leftOut) << steps[i].screen << "\nrow 2 | row 25: " << seen[i];
}

}  // namespace
