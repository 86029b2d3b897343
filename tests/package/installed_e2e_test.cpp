// The installed command in a real terminal, as a new user starts it: a
// fresh home, no data directory yet.
#include <gtest/gtest.h>

#include <string>

#include "installed_prefix.h"
#include "tmux_session.h"

namespace {

using namespace package_test;
using namespace std::chrono_literals;

class InstalledCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    root_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(root_.empty());
    ASSERT_TRUE(InstallInto(root_ / "prefix"));
    fs::create_directories(root_ / "home");
  }
  void TearDown() override {
    session_.Kill();
    if (!root_.empty()) fs::remove_all(root_);
  }

  fs::path root_;
  e2e::TmuxSession session_;
};

TEST_F(InstalledCommand, FirstStartShowsTheMainScreenWithTheDeliveredFoods) {
  e2e::SessionOptions options;
  options.environment = {{"HOME", (root_ / "home").string()},
                         {"ZELVORA_HOME", ""},
                         {"XDG_DATA_HOME", ""},
                         {"XDG_STATE_HOME", ""}};
  options.workingDirectory = root_.string();
  ASSERT_TRUE(session_.Start({(root_ / "prefix/bin/zelvora").string()}, options));
  ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  EXPECT_NE(session_.Capture().find("F10-Menu    Screen         File        Tools"), std::string::npos);

  // The delivered database answers a search.
  ASSERT_TRUE(session_.SendText("banana"));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitForText("Bananas, raw")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Escape"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) { return screen.find("Bananas, raw") == std::string::npos; }))
      << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"M-x"}));
  const auto exit = session_.WaitForExit(10s);
  ASSERT_TRUE(exit.has_value()) << session_.Capture();
  EXPECT_EQ(exit->status, 0);

  const fs::path data = root_ / "home/.local/share/zelvora";
  for (const char* name : {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX"})
    EXPECT_EQ(ReadBytes(data / name), ReadBytes(root_ / "prefix/lib/zelvora" / name)) << name;
}

}  // namespace
