/*
 * Runs ChooseDataFile against a temporary directory and checks the list it draws, the name it
 * returns and its chosen flag. Keys are queued before the call; a callback set with OnBlock looks
 * at the screen while the picker waits for input, even with keys still queued, and supplies the
 * closing key once the queue is empty. The picker finds its files through settings.dataPath, so
 * the fixture points that at the temporary directory before a test and clears it afterwards.
 */
#include "screen/file_picker.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/os.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

using console::CharKey;
using console::ExtKey;

class FilePickerTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    settings.startDirectory = os::CurrentDirectory();
    // The closing slash makes this a directory prefix. The start directory set above is what the
    // scrolling test expects to be current again at the end.
    settings.dataPath = dir.Path() + "/";
  }
  void TearDown() override {
    settings.dataPath.clear();
    HeadlessScreenTest::TearDown();
  }
  // The two-digit number makes alphabetical and numerical order agree up to 99. The files are
  // empty because only their names matter here.
  void MakeFiles(int n) {
    for (int i = 1; i <= n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "day%02d.dat", i);
      dir.Write(name, "");
    }
  }
  std::string Choose() {
    std::string name;
    ChooseDataFile(name, chosen);
    return name;
  }

  testing_support::TempDir dir;
  // Holds the flag from the latest Choose, so a test that calls it several times also checks that
  // the picker sets it back to false.
  bool chosen = false;
};

// The list shows 11 names, on rows 6 to 16. Of the twelve Downs, ten move the bar to the bottom
// row and two scroll, which leaves day03 to day13 in view with the bar on day13.
TEST_F(FilePickerTest, ThirtyFilesScrollOneNameAtATime) {
  MakeFiles(30);
  dir.Write("notes.txt", "");
  FillPattern();
  ScreenImage before = Screen();
  for (int i = 0; i < 12; ++i) keys().Script(ExtKey(80));
  std::string frameBottom;
  keys().OnBlock([&] {
    if (keys().ScriptLeft() == 11) {  // after the first Down
      // Text takes a row and then the first and last column, while Attr takes the column first and
      // then the row.
      EXPECT_EQ(Text(5, 5, 25), "╔═══════════════════╗");
      EXPECT_EQ(Text(6, 6, 24), " day01.dat         ");
      EXPECT_EQ(Text(16, 6, 24), " day11.dat         ");
      EXPECT_EQ(Text(17, 6, 24), "═══════════════════");
      EXPECT_EQ(Attr(6, 7), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(6, 6), settings.colors.menus);
      EXPECT_EQ(Attr(3, 6), settings.colors.shadows);  // shadow two columns to the left
      frameBottom = Text(17, 5, 25);
    }
    if (keys().ScriptLeft() == 0) {
      // Twelve downs from line 1: two names have scrolled off the top.
      EXPECT_EQ(Text(6, 7, 15), "day03.dat");
      EXPECT_EQ(Text(16, 7, 15), "day13.dat");
      EXPECT_EQ(Attr(6, 16), settings.colors.menuHighlight);
      EXPECT_EQ(Attr(6, 15), settings.colors.menus);
      EXPECT_EQ(Text(17, 5, 25), frameBottom);
      EXPECT_EQ(Text(5, 5, 25), "╔═══════════════════╗");
      keys().Script(CharKey(13));
    }
  });
  EXPECT_EQ(Choose(), "day13.dat");
  EXPECT_TRUE(chosen);
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(console::CursorVisible());  // scrolling showed it; the picker's end hides it
  EXPECT_EQ(os::CurrentDirectory(), settings.startDirectory);
}

// After the Downs the list shows day03 to day13. Ten Ups bring the bar to the top row and the last
// two scroll day02 and day01 back in.
TEST_F(FilePickerTest, UpAtTheTopAndScrollingBack) {
  MakeFiles(15);
  keys().Script(ExtKey(72));  // nothing above the first
  for (int i = 0; i < 12; ++i) keys().Script(ExtKey(80));
  for (int i = 0; i < 12; ++i) keys().Script(ExtKey(72));  // back to line 1, then two scrolls up
  keys().OnBlock([&] {
    if (keys().ScriptLeft() == 0) {
      EXPECT_EQ(Text(6, 7, 15), "day01.dat");
      EXPECT_EQ(Text(16, 7, 15), "day11.dat");
      EXPECT_EQ(Attr(6, 6), settings.colors.menuHighlight);
      keys().Script(CharKey(13));
    }
  });
  EXPECT_EQ(Choose(), "day01.dat");
}

// Esc gives an empty name but counts as chosen. A letter is handed back as the start of a name and
// an extended key as a single zero character, both with chosen false.
TEST_F(FilePickerTest, ResultsOfTheOtherEndings) {
  MakeFiles(3);
  keys().Script(CharKey(27));
  EXPECT_EQ(Choose(), "");
  EXPECT_TRUE(chosen);

  keys().Script(CharKey('b'));
  EXPECT_EQ(Choose(), "b");
  EXPECT_FALSE(chosen);

  keys().Script(ExtKey(59));
  // Built with a length because the literal "\0" would compare as an empty string.
  EXPECT_EQ(Choose(), std::string(1, '\0'));
  EXPECT_FALSE(chosen);
}

// With no .dat file the picker must return without drawing or waiting, so the callback fails the
// test if it is ever reached.
TEST_F(FilePickerTest, NoDataFilesDrawsNothing) {
  dir.Write("readme", "");
  FillPattern();
  ScreenImage before = Screen();
  keys().OnBlock([] { ADD_FAILURE() << "the picker read a key"; });
  EXPECT_EQ(Choose(), "");
  EXPECT_FALSE(chosen);
  EXPECT_EQ(Screen(), before);
}

TEST_F(FilePickerTest, LongNamesStayWholeAndShowTheirStart) {
  dir.Write("january-2027-log.dat", "");
  keys().OnBlock([&] {
    // The list has room for 17 characters and a blank; the result still has to be the full
    // 20-character name.
    EXPECT_EQ(Text(6, 7, 24), "january-2027-log. ");
    keys().Script(CharKey(13));
  });
  EXPECT_EQ(Choose(), "january-2027-log.dat");
}

}  // namespace
