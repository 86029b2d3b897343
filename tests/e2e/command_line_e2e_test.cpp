// zelvora's command line in a real terminal: the options that end at once
// leave the terminal as it was; a log named or reopened is on the first
// screen; zelvora-export reads what the program saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = ZELVORA_PROGRAM;
const std::string kExport = ZELVORA_EXPORT;
const std::string kDistDir = ZELVORA_DIST_DIR;

using e2e::ReadFile;

class CommandLineE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    home_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(home_.empty());
  }
  void TearDown() override {
    session_.Kill();
    if (!home_.empty()) fs::remove_all(home_);
  }
  SessionOptions Options() const {
    SessionOptions options = e2e::OnTheTestDate(home_);
    // Shared by every run of one test, as a user's is.
    options.environment = {{"XDG_STATE_HOME", (home_ / "state").string()}};
    return options;
  }

  fs::path home_;
  TmuxSession session_;
};

using e2e::QuitWithAltX;

TEST_F(CommandLineE2eTest, OptionsThatEndAtOnceLeaveTheTerminalAsItWas) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string outStart;
    std::string errStart;
  } kCases[] = {
      {{"--help"}, 0, "Usage: zelvora [--reopen] [FILE[.DAT]]\n", ""},
      {{"--version"}, 0, "zelvora ", ""},
      {{"--bogus"}, 2, "", "zelvora: unknown option --bogus\nUsage: zelvora"},
      {{"one.DAT", "two.DAT"}, 2, "", "zelvora: only one log can be opened"},
  };
  for (const auto& c : kCases) {
    TmuxSession session;
    // The shell notes the terminal's modes before and after, and stays, so
    // the screen can be read once the program has ended.
    std::vector<std::string> command = {
        "/bin/sh", "-c",
        "stty -g > modes-before; \"$@\" > out 2> err; echo \"status $?\"; stty -g > modes-after; sleep 30", "sh",
        kProgram};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    ASSERT_TRUE(session.Start(command, Options()));
    const std::string shown = ::testing::PrintToString(c.arguments);
    ASSERT_TRUE(session.WaitForText("status " + std::to_string(c.status))) << shown << session.Capture();
    ASSERT_TRUE(session.WaitUntil([&](const std::string&) { return fs::exists(home_ / "modes-after"); })) << shown;
    const std::string out = ReadFile(home_ / "out");
    const std::string err = ReadFile(home_ / "err");
    EXPECT_TRUE(out.starts_with(c.outStart)) << shown << out;
    EXPECT_TRUE(err.starts_with(c.errStart)) << shown << err;
    if (c.outStart.empty()) {
      EXPECT_EQ(out, "") << shown;
    }
    if (c.errStart.empty()) {
      EXPECT_EQ(err, "") << shown;
    }
    // Not a byte for the terminal, and its modes untouched.
    EXPECT_EQ((out + err).find('\x1b'), std::string::npos) << shown;
    EXPECT_EQ(ReadFile(home_ / "modes-before"), ReadFile(home_ / "modes-after")) << shown;
    EXPECT_EQ(session.Format("#{alternate_on}"), "0") << shown;
    fs::remove(home_ / "modes-after");
  }
}

TEST_F(CommandLineE2eTest, ALogNamedIsSavedByF2AndReopenedAtTheNextStart) {
  if (!TmuxSession::FakeTimeAvailable()) GTEST_SKIP() << "faketime is not installed";
  e2e::CopyFoodFiles(kDistDir, home_);
  ASSERT_TRUE(session_.Start({kProgram, "diary"}, Options()));
  ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  EXPECT_NE(session_.Lines().at(0).find("DIARY"), std::string::npos) << session_.Capture();
  EXPECT_FALSE(fs::exists(home_ / "diary.DAT"));  // made by the first save only
  ASSERT_TRUE(e2e::EnterMeal(session_, "egg", "2", "  2.0 Egg"));
  ASSERT_TRUE(session_.SendKeys({"F2"}));  // named: no question
  ASSERT_TRUE(session_.WaitUntil([&](const std::string& screen) {
    return fs::exists(home_ / "diary.DAT") && screen.find("Saving") == std::string::npos;
  })) << session_.Capture();
  auto exit = QuitWithAltX(session_);  // saved: no question
  ASSERT_TRUE(exit) << session_.Capture();
  EXPECT_EQ(exit->status, 0);
  session_.Kill();

  const auto startShowing = [&](const std::vector<std::string>& command, bool withEgg) {
    TmuxSession again;
    ASSERT_TRUE(again.Start(command, Options()));
    ASSERT_TRUE(again.WaitForText("MEALS")) << again.Capture();
    if (withEgg) {
      ASSERT_TRUE(again.WaitForText("  2.0 Egg")) << again.Capture();
      EXPECT_NE(again.Lines().at(0).find("DIARY"), std::string::npos) << again.Capture();
    } else {
      // Started empty: nothing comes, however long it is given.
      EXPECT_FALSE(again.WaitForText("Egg", 1500ms)) << again.Capture();
      EXPECT_EQ(again.Lines().at(0).find("DIARY"), std::string::npos) << again.Capture();
    }
    auto ended = QuitWithAltX(again);
    ASSERT_TRUE(ended) << again.Capture();
    EXPECT_EQ(ended->status, 0);
  };
  startShowing({kProgram, "--reopen"}, true);
  startShowing({kProgram, "DIARY.DAT"}, true);
  startShowing({kProgram}, false);

  // What the program saved, as a table.
  std::string csv;
  EXPECT_EQ(e2e::RunProgram({kExport, "--meals", (home_ / "diary.DAT").string()}, &csv), 0);
  EXPECT_TRUE(csv.starts_with("date,food,portions,kcal,fat g,sodium mg,cholesterol mg\r\n2026-12-30,\"Egg")) << csv;
  EXPECT_EQ(e2e::RunProgram({kExport, (home_ / "missing.DAT").string()}, &csv), 1);
  EXPECT_EQ(csv, "");

  // The log gone: --reopen starts empty and says nothing.
  fs::remove(home_ / "diary.DAT");
  startShowing({kProgram, "--reopen"}, false);
}

}  // namespace
