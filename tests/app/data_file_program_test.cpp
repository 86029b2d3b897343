// The data file through the whole program: F2, Alt-L, Alt-X and the File
// menu's Quit on the headless console.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/format.h"
#include "core/os.h"
#include "food/food_keys.h"
#include "lists/list_view.h"
#include "log/log_record.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;
namespace fs = std::filesystem;

constexpr uint8_t kF2 = 60, kF10 = 68, kAltD = 32, kAltL = 38, kAltX = 45;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class DataFileProgramTest : public FoodFileTest {
 protected:
  void SetUp() override {
    FoodFileTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 3, 10}));
    settings.dataPath.clear();
    MakeFoods({{"Bread, white, commercially prepared", 101, "1 slice (25 g)", 0, 1.2, 170},
               {"Egg, whole, raw", 72, "1 large (50 g)", 0, 4.8, 71}});
    // The program loads the keys from the files, as it does at every start.
    ASSERT_TRUE(SaveKeys());
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    keys().OnBlock([this] { Watch(); });
  }
  void Watch() {
    if (messageBox.IsOpen()) messages.push_back(TrimRight(Text(19, 12, 77)));
    if (onBlock) onBlock();
  }
  // A meal of bread typed in MEALS.
  void ScriptBread(const char* portions) {
    keys().Script(CharKey('b'));
    keys().ScriptText("read\r");
    keys().Script(CharKey(13));  // the only match
    keys().ScriptText(portions);
  }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count(messages.begin(), messages.end(), text));
  }

  std::vector<std::string> messages;
  std::function<void()> onBlock;
};

TEST_F(DataFileProgramTest, AMealSavedWithF2ComesBackWithAltL) {
  ScriptBread("2\r");
  keys().Script(ExtKey(kF2));
  keys().ScriptText("mylog\r");
  keys().Script(ExtKey(kAltX));  // saved: no question
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(Count("Save this file?  Y/N"), 0);
  // The view state, the meal and the day entry the save made.
  EXPECT_EQ(dir.Read("mylog.DAT").size(), 3 * kLogRecordSize);

  std::vector<std::string> picker;
  std::vector<std::string> screen;
  onBlock = [&] {
    if (picker.empty() && Text(6, 7, 15) == "mylog.DAT") picker.push_back(Text(6, 5, 25));
    if (keys().ScriptLeft() == 1) {
      screen = {Text(1, 65, 80), Text(10, 1, 80), Text(11, 3, 28), Text(12, 1, 80), Text(25, 1, 39)};
    }
  };
  keys().Script(ExtKey(kAltL));
  keys().Script(CharKey(13));
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  ASSERT_EQ(picker.size(), 1u);
  ASSERT_EQ(screen.size(), 5u);
  EXPECT_EQ(screen[0], "MYLOG           ");
  EXPECT_NE(screen[1].find(" MEALS "), std::string::npos);
  EXPECT_EQ(screen[2], "  2.0 Bread, white, commer");
  EXPECT_EQ(screen[3], " ║" + std::string(76, ' ') + "║ ");
  EXPECT_EQ(screen[4], "   Total:" + std::string(27, ' ') + "202");
}

TEST_F(DataFileProgramTest, AltXStaysWhenItsSaveFails) {
  // The backup's name is taken by a directory, so the second save cannot
  // move the first file aside.
  fs::create_directories(dir.File("mylog.bak/x"));
  ScriptBread("2\r");
  keys().Script(ExtKey(kF2));
  keys().ScriptText("mylog\r");
  ScriptBread("1\r");
  keys().Script(ExtKey(kAltX));
  keys().ScriptText("y ");  // save: "Disk file error", a key
  keys().Script(ExtKey(kAltX));
  keys().ScriptText("n");  // quit without saving
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(Count("Disk file error"), 1);
  EXPECT_EQ(Count("Save this file?  Y/N"), 2);
  EXPECT_EQ(dir.Read("mylog.DAT").size(), 3 * kLogRecordSize);  // the first save, whole
}

TEST_F(DataFileProgramTest, AltXAnsweredYSaves) {
  ScriptBread("2\r");
  keys().Script(ExtKey(kAltX));
  keys().ScriptText("Yday\r");  // untitled: the name is asked
  EXPECT_EQ(RunZelvora(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(dir.Read("day.DAT").size(), 3 * kLogRecordSize);
}

TEST_F(DataFileProgramTest, ALoadInTheDaysViewShowsTheDays) {
  LogRecord day;
  day.kind = kDayEntry;
  day.totals.date = DayNumberOfDate(2026, 3, 8);
  day.totals.dateText.Assign(DayNumberToText(day.totals.date));
  day.totals.calories = 1500;
  day.totals.weekdayLabel.Assign("S ");
  std::array<uint8_t, kLogRecordSize> bytes{};
  std::string file(kLogRecordSize, '\0');
  file[9] = 3;  // a view state first: it draws the screen while loading
  WriteLogRecord(day, bytes);
  file.append(bytes.begin(), bytes.end());
  dir.Write("days.dat", file);

  std::vector<std::string> screen;
  onBlock = [&] {
    if (keys().ScriptLeft() == 1) screen = {Text(10, 1, 80), Text(11, 3, 32)};
  };
  keys().Script(ExtKey(kAltD));
  keys().Script(ExtKey(kAltL));
  keys().Script(CharKey(13));
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(RunZelvora(), 0);
  ASSERT_EQ(screen.size(), 2u);
  EXPECT_NE(screen[0].find(" DAYS "), std::string::npos);
  EXPECT_EQ(screen[0].find("MEALS"), std::string::npos);
  EXPECT_EQ(TrimRight(screen[1]), "   3-08-26   S         1,500");
}

TEST_F(DataFileProgramTest, FileQuitEndsWithStatusOneButNotAfterAFailedSave) {
  auto quitFromTheFileMenu = [this] {
    keys().Script(ExtKey(kF10));
    keys().ScriptText("Fq");
  };
  EXPECT_EXIT(
      {
        ScriptBread("2\r");
        quitFromTheFileMenu();
        keys().ScriptText("n");
        RunZelvora();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(1), "");

  // A failed save at the question: the program goes on, and asks again
  // at the next quit.
  fs::create_directories(dir.File("mylog.bak/x"));
  EXPECT_EXIT(
      {
        onBlock = [this] {
          if (Count("Disk file error") == 1 && Count("Save this file?  Y/N") == 2) std::_Exit(42);
        };
        ScriptBread("2\r");
        keys().Script(ExtKey(kF2));
        keys().ScriptText("mylog\r");
        ScriptBread("1\r");
        quitFromTheFileMenu();
        keys().ScriptText("  ");  // any key but N saves; a key after the error
        quitFromTheFileMenu();
        RunZelvora();
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(42), "");
}

}  // namespace
