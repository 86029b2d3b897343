// Text typed and pasted in a real UTF-8 terminal: what code page 437 can
// hold is stored as its character, the rest is refused aloud, and a paste
// never ends a field by itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = ZELVORA_PROGRAM;
const std::string kDistDir = ZELVORA_DIST_DIR;

using e2e::ReadFile;

class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = e2e::MissingForSessions(true)) GTEST_SKIP() << *missing;
    home_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(home_.empty());
    e2e::CopyFoodFiles(kDistDir, home_);
    SessionOptions options = e2e::OnTheTestDate(home_);
    ASSERT_TRUE(session_.Start({kProgram}, options));
    ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
  }
  void TearDown() override {
    session_.Kill();
    if (!home_.empty()) fs::remove_all(home_);
  }
  bool Rang() const { return session_.Format("#{window_bell_flag}") == "1"; }
  // Something that the program answers, so that all sent before it has
  // been read.
  void WaitForText(std::string_view text) { ASSERT_TRUE(session_.WaitForText(text)) << session_.Capture(); }

  fs::path home_;
  TmuxSession session_;
};

TEST_F(TextInputTest, AnAccentTypedIntoANewFoodIsStoredAndShown) {
  ASSERT_TRUE(session_.SendKeys({"F1"}));
  WaitForText("A=Add record");
  ASSERT_TRUE(session_.SendKeys({"a"}));
  ASSERT_TRUE(session_.SendText("Café crème"));
  WaitForText("Café crème");
  ASSERT_TRUE(session_.SendKeys({"Down"}));
  ASSERT_TRUE(session_.SendText("½ cup, 90°"));
  WaitForText("½ cup, 90°");
  ASSERT_TRUE(session_.SendKeys({"F2"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) {
    return screen.find("A=Add record") != std::string::npos && screen.find("Café crème") != std::string::npos;
  })) << session_.Capture();
  EXPECT_FALSE(Rang());
  // In the food file as code page 437 bytes.
  const std::string foods = ReadFile(home_ / "FOOD.NTX");
  EXPECT_NE(foods.find("Caf\x82 cr\x8Ame"), std::string::npos);
  EXPECT_NE(foods.find("\xAB cup, 90\xF8"), std::string::npos);

  // And found again by what was typed.
  ASSERT_TRUE(session_.SendKeys({"Escape"}));
  WaitForText("MEALS");
  ASSERT_TRUE(session_.SendText("café"));
  WaitForText("café");
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) {
    return screen.find("Number of Portions") != std::string::npos || screen.find("entries") != std::string::npos;
  })) << session_.Capture();
  EXPECT_NE(session_.Capture().find("Café crème"), std::string::npos) << session_.Capture();
}

TEST_F(TextInputTest, ACharacterWithoutACodePage437FormBeepsAndChangesNothing) {
  ASSERT_TRUE(session_.SendText("ban"));
  WaitForText("ban");
  ASSERT_FALSE(Rang());
  ASSERT_TRUE(session_.SendText("€"));
  ASSERT_TRUE(session_.WaitUntil([this](const std::string&) { return Rang(); }, 5s)) << "no beep";
  ASSERT_TRUE(session_.SendText("ana"));
  WaitForText("banana");
  EXPECT_EQ(session_.Capture().find("ban?"), std::string::npos);
}

TEST_F(TextInputTest, ANonAsciiCharacterInAFileNameBeepsAndIsLeftOut) {
  ASSERT_TRUE(session_.SendKeys({"F2"}));
  WaitForText("Save as:");
  ASSERT_TRUE(session_.SendText("café"));
  ASSERT_TRUE(session_.WaitUntil([this](const std::string&) { return Rang(); }, 5s)) << session_.Capture();
  ASSERT_TRUE(session_.SendText("s"));
  WaitForText("cafs");
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  WaitForText("CAFS");
  EXPECT_TRUE(fs::exists(home_ / "cafs.DAT") || fs::exists(home_ / "cafs.dat"));
}

TEST_F(TextInputTest, APasteWithALineEndDoesNotSubmitTheField) {
  ASSERT_TRUE(session_.SendText("b"));
  WaitForText("Number of Portions");
  ASSERT_TRUE(session_.Paste("anana\n"));
  WaitForText("banana");
  std::this_thread::sleep_for(300ms);
  // Still in the name field: no search was made (it would show a pick list
  // or the food's own name).
  auto searched = [](const std::string& screen) {
    return screen.find("entries") != std::string::npos || screen.find("Banana") != std::string::npos;
  };
  EXPECT_FALSE(searched(session_.Capture())) << session_.Capture();
  EXPECT_TRUE(Rang()) << "the pasted line end is refused aloud";
  // Enter typed is Enter.
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitUntil(searched)) << session_.Capture();
}

}  // namespace
