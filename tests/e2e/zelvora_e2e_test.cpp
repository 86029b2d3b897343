// The diet log in a real terminal: start-up, a food entered, the ways out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = ZELVORA_PROGRAM;
const std::string kDistDir = ZELVORA_DIST_DIR;

// Gives each test a home directory and a terminal of its own. Copying the food files and starting
// the program are left to the tests, because one of them needs the files absent and a different
// command.
class ZelvoraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip returns from SetUp before home_ is set; TearDown still runs, hence its check for an
    // empty path.
    if (const auto missing = e2e::MissingForSessions(true)) GTEST_SKIP() << *missing;
    home_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(home_.empty());
  }
  void TearDown() override {
    // Kill waits for the program's processes, which may still write into home_, so it comes before
    // the removal.
    session_.Kill();
    if (!home_.empty()) fs::remove_all(home_);
  }
  void CopyFoodFiles() { e2e::CopyFoodFiles(kDistDir, home_); }
  void Start() {
    SessionOptions options = e2e::OnTheTestDate(home_);
    // A failed ASSERT leaves only this helper and the test goes on; the wait for the first screen
    // is what stops it there.
    ASSERT_TRUE(session_.Start({kProgram}, options));
  }
  int ExitStatus() {
    auto exit = session_.WaitForExit(5s);
    // -1 stands for a program still running after five seconds, and no exit status can equal it.
    return exit ? exit->status : -1;
  }

  fs::path home_;
  TmuxSession session_;
};

TEST_F(ZelvoraTest, WithoutTheFoodFileItSaysSoAndEndsWithStatusZero) {
  // A shell stays behind the program, so the terminal can be looked at after it.
  SessionOptions options;
  options.workingDirectory = home_.string();
  // "sh" fills $0, so the program's path is $1. The sleep keeps the pane's shell alive while the
  // screen is examined, and TearDown ends it.
  ASSERT_TRUE(session_.Start({"/bin/sh", "-c", "\"$1\"; echo \"status $?\"; sleep 30", "sh", kProgram}, options));
  ASSERT_TRUE(session_.WaitForText("Can't open food data file. Program terminating. Press any key."))
      << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Space"}));
  ASSERT_TRUE(session_.WaitForText("status 0")) << session_.Capture();
  // The program must have left the alternate screen and made the cursor visible again.
  EXPECT_EQ(session_.Format("#{alternate_on}"), "0");
  EXPECT_EQ(session_.Format("#{cursor_flag}"), "1");
}

TEST_F(ZelvoraTest, StartsOnTheMealsScreenAndAltXEnds) {
  CopyFoodFiles();
  Start();
  ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  auto lines = session_.Lines();
  // Guards the fixed row indexes below.
  ASSERT_GE(lines.size(), 9u);
  EXPECT_NE(lines[0].find("F10-Menu    Screen         File        Tools"), std::string::npos);
  EXPECT_NE(lines[4].find("12-30-26"), std::string::npos) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"M-x"}));
  EXPECT_EQ(ExitStatus(), 0);
  // Can still be asked after the program has ended, because the session is configured to keep its
  // pane.
  EXPECT_EQ(session_.Format("#{alternate_on}"), "0");
}

TEST_F(ZelvoraTest, AFoodTypedPickedAndCounted) {
  CopyFoodFiles();
  Start();
  ASSERT_TRUE(session_.WaitForText("MEALS"));
  ASSERT_TRUE(session_.SendText("banana"));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) {
    // Either a pick list or the food's own name may come up. The capital B matters: the typed
    // "banana" is already on the screen and must not satisfy the wait.
    return screen.find("entries") != std::string::npos || screen.find("Banana") != std::string::npos;
  })) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitForText("Number of Portions"));
  ASSERT_TRUE(session_.SendText("2"));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) {
    // The portions typed as "2" are shown with one decimal.
    return screen.find("  2.0 Banana") != std::string::npos && screen.find("Total:") != std::string::npos;
  })) << session_.Capture();

  ASSERT_TRUE(session_.SendKeys({"M-x"}));  // something changed: the save question
  ASSERT_TRUE(session_.WaitForText("Save this file?  Y/N")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"n"}));
  EXPECT_EQ(ExitStatus(), 0);
}

TEST_F(ZelvoraTest, QuitFromTheFileMenuEndsWithStatusOne) {
  CopyFoodFiles();
  Start();
  ASSERT_TRUE(session_.WaitForText("MEALS"));
  ASSERT_TRUE(session_.SendKeys({"F10"}));
  ASSERT_TRUE(session_.SendKeys({"f"}));
  ASSERT_TRUE(session_.WaitForText("Operating System")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"q"}));
  // Quitting here gives 1 where Alt-X gives 0, so a caller can tell the two ways out apart.
  EXPECT_EQ(ExitStatus(), 1);
}

}  // namespace

namespace {

TEST_F(ZelvoraTest, AMealSavedAndLoadedBackTheNextDay) {
  CopyFoodFiles();
  Start();
  ASSERT_TRUE(session_.WaitForText("MEALS"));
  ASSERT_TRUE(e2e::EnterMeal(session_, "egg", "2", "  2.0 Egg"));
  // Index 24 is the last of 25 rows. The whole line is kept, to be compared after loading.
  const std::string totals = session_.Lines().at(24);
  ASSERT_NE(totals.find("Total:"), std::string::npos);

  ASSERT_TRUE(session_.SendKeys({"F2"}));  // untitled: asks for a name
  ASSERT_TRUE(session_.WaitForText("Save as:")) << session_.Capture();
  ASSERT_TRUE(session_.SendText("mylog"));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitForText("MYLOG")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"M-x"}));  // saved: no question
  EXPECT_EQ(ExitStatus(), 0);
  // The name keeps the case in which it was typed; the extension may be in either.
  EXPECT_TRUE(fs::exists(home_ / "mylog.DAT") || fs::exists(home_ / "mylog.dat")) << "saved as";

  session_.Kill();
  // A second session with its own socket and state directory, so only the files in home_ carry
  // over. As a local it is destroyed before TearDown removes that directory.
  TmuxSession again;
  SessionOptions options;
  options.workingDirectory = home_.string();
  options.fakeTime = "2026-12-30 21:00:00";
  ASSERT_TRUE(again.Start({kProgram}, options));
  ASSERT_TRUE(again.WaitForText("MEALS"));
  ASSERT_TRUE(again.SendKeys({"M-l"}));
  ASSERT_TRUE(again.WaitForText("mylog")) << again.Capture();  // the picker lists it
  ASSERT_TRUE(again.SendKeys({"Enter"}));
  ASSERT_TRUE(again.WaitForText("  2.0 Egg")) << again.Capture();
  EXPECT_EQ(again.Lines().at(24), totals);
  EXPECT_NE(again.Lines().at(0).find("MYLOG"), std::string::npos);
  ASSERT_TRUE(again.SendKeys({"M-x"}));
  // ExitStatus watches session_, so this session is waited for directly, and checked before it is
  // dereferenced.
  auto exit = again.WaitForExit(5s);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->status, 0);
}

}  // namespace
