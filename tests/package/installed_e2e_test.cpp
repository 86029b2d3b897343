// The installed command in a real terminal, as a new user starts it: a
// fresh home, no data directory yet.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "installed_prefix.h"
#include "session_steps.h"
#include "tmux_session.h"

namespace {

using namespace package_test;
using namespace std::chrono_literals;

// The installation and the home lie under one temporary directory made anew for each test, so
// files of one test don't reach the next.
class InstalledCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    root_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(root_.empty());
    ASSERT_TRUE(InstallInto(root_ / "prefix"));
    fs::create_directories(root_ / "home");
  }
  // Also runs after SetUp has skipped or failed, hence the check for an empty root_. The session
  // ends first, so that the program isn't still running in the tree being deleted.
  void TearDown() override {
    session_.Kill();
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Builds the options and empties nothing: a second start in the same test finds what the first
  // one left in root_/home.
  e2e::SessionOptions FreshHome() const {
    e2e::SessionOptions options;
    options.environment = {{"HOME", (root_ / "home").string()},
                           {"ZELVORA_HOME", ""},
                           {"XDG_DATA_HOME", ""},
                           {"XDG_STATE_HOME", ""}};
    options.workingDirectory = root_.string();
    return options;
  }

  fs::path root_;
  e2e::TmuxSession session_;
};

using e2e::QuitWithAltX;

TEST_F(InstalledCommand, FirstStartShowsTheMainScreenWithTheDeliveredFoods) {
  ASSERT_TRUE(session_.Start({(root_ / "prefix/bin/zelvora").string()}, FreshHome()));
  ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  EXPECT_NE(session_.Capture().find("F10-Menu    Screen         File        Tools"), std::string::npos);

  // The delivered database answers a search.
  ASSERT_TRUE(session_.SendText("banana"));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitForText("Bananas, raw")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Escape"}));
  // A key that was sent may not have been handled yet, so the result must leave the screen before
  // Alt-X goes out.
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) { return screen.find("Bananas, raw") == std::string::npos; }))
      << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"M-x"}));
  const auto exit = session_.WaitForExit(10s);
  ASSERT_TRUE(exit.has_value()) << session_.Capture();
  EXPECT_EQ(exit->status, 0);

  // Compared after the exit, so writes made while closing count too: a start and a search must
  // leave the food files byte for byte as installed.
  const fs::path data = root_ / "home/.local/share/zelvora";
  for (const char* name : {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX"})
    EXPECT_EQ(ReadBytes(data / name), ReadBytes(root_ / "prefix/lib/zelvora" / name)) << name;
}

TEST_F(InstalledCommand, TheLogSavedWithF2IsOpenAtTheNextStart) {
  const std::string command = (root_ / "prefix/bin/zelvora").string();
  ASSERT_TRUE(session_.Start({command, "diary"}, FreshHome()));
  ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  ASSERT_TRUE(e2e::EnterMeal(session_, "egg", "2", "  2.0 Egg"));
  const fs::path saved = root_ / "home/.local/share/zelvora/diary.DAT";
  ASSERT_TRUE(session_.SendKeys({"F2"}));
  // Both conditions are needed: the file may exist while it is still being written, and "Saving"
  // is also absent before the save begins.
  ASSERT_TRUE(session_.WaitUntil([&](const std::string& screen) {
    return fs::exists(saved) && screen.find("Saving") == std::string::npos;
  })) << session_.Capture();
  auto exit = QuitWithAltX(session_);
  ASSERT_TRUE(exit) << session_.Capture();
  EXPECT_EQ(exit->status, 0);
  session_.Kill();

  // Started again with no file named: the diary is open.
  e2e::TmuxSession again;
  ASSERT_TRUE(again.Start({command}, FreshHome()));
  ASSERT_TRUE(again.WaitForText("  2.0 Egg")) << again.Capture();
  // The first row shows the name in capitals, although the file is diary.DAT.
  EXPECT_NE(again.Lines().at(0).find("DIARY"), std::string::npos) << again.Capture();
  exit = QuitWithAltX(again);
  ASSERT_TRUE(exit) << again.Capture();
  EXPECT_EQ(exit->status, 0);
}

}  // namespace
