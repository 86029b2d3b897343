// The log opened at start: named on the command line, or the one of the
// last run reopened; and the last log remembered after loads and saves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/last_log.h"
#include "app/program.h"
#include "core/os.h"
#include "core/os_state.h"
#include "log/log_record.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;
namespace fs = std::filesystem;

constexpr uint8_t kF2 = 60, kAltL = 38, kAltX = 45;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class StartOptionsTest : public FoodFileTest {
 protected:
  void SetUp() override {
    FoodFileTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 3, 10}));
    settings.dataPath.clear();
    MakeFoods({{"Bread, white, commercially prepared", 101, "1 slice (25 g)", 0, 1.2, 170}});
    ASSERT_TRUE(SaveKeys());
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    const char* state = std::getenv("XDG_STATE_HOME");
    previousStateHome_ = state != nullptr ? state : "";
    stateHome_ = dir.File("state");
    setenv("XDG_STATE_HOME", stateHome_.c_str(), 1);
    keys().OnBlock([this] {
      if (messageBox.IsOpen()) messages.push_back(TrimRight(Text(19, 12, 77)));
      // What the first key of a run finds on the screen.
      if (firstScreen.empty()) firstScreen = {TrimRight(Text(1, 65, 80)), TrimRight(Text(11, 3, 40))};
    });
  }
  void TearDown() override {
    setenv("XDG_STATE_HOME", previousStateHome_.c_str(), 1);
    FoodFileTest::TearDown();
  }
  void ScriptBread(const char* portions) {
    keys().Script(CharKey('b'));
    keys().ScriptText("read\r");
    keys().Script(CharKey(13));
    keys().ScriptText(portions);
  }
  // One run of the program with these options, its keys scripted first.
  int Run(const StartOptions& options) {
    messages.clear();
    firstScreen.clear();
    const int status = RunZelvora(options);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    return status;
  }
  // A log with a meal of bread, saved with F2 under `name`.
  void SaveBreadLog(const char* name) {
    ScriptBread("2\r");
    keys().Script(ExtKey(kF2));
    keys().ScriptText(name);
    keys().ScriptText("\r");
    keys().Script(ExtKey(kAltX));
    ASSERT_EQ(Run({}), 0);
  }
  std::string LastLogText() const {
    const os::Result<std::string> text = os::ReadStateFile("last-log");
    return text.ok() ? *text : std::string("(none)");
  }

  std::vector<std::string> messages;
  std::vector<std::string> firstScreen;
  std::string stateHome_;
  std::string previousStateHome_;
};

StartOptions Reopen() {
  StartOptions options;
  options.reopen = true;
  return options;
}

const std::string kBreadLine = "  2.0 Bread, white, commer        202";

TEST_F(StartOptionsTest, AFileNamedOpensAsTheLoadCommandWouldWithOrWithoutItsExtension) {
  SaveBreadLog("mylog");
  for (const char* name : {"mylog", "mylog.DAT", "MYLOG.dat"}) {
    keys().Script(ExtKey(kAltX));
    EXPECT_EQ(Run({.file = name}), 0);
    EXPECT_EQ(messages, std::vector<std::string>{}) << name;
    ASSERT_EQ(firstScreen.size(), 2u);
    EXPECT_EQ(firstScreen[0], "MYLOG") << name;
    EXPECT_EQ(firstScreen[1], kBreadLine) << name;
  }
}

TEST_F(StartOptionsTest, AFileThatDoesNotExistIsMadeByTheFirstSave) {
  ScriptBread("1\r");
  keys().Script(ExtKey(kF2));  // no name asked
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run({.file = "fresh"}), 0);
  EXPECT_EQ(firstScreen[0], "FRESH");
  EXPECT_EQ(firstScreen[1], "");
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(dir.Read("fresh.DAT").size(), 3 * kLogRecordSize);
}

TEST_F(StartOptionsTest, ADamagedFileGivesTheLoadMessageAndAnEmptyUntitledLog) {
  SaveBreadLog("mylog");
  std::string damaged = dir.Read("mylog.DAT");
  damaged[2 * kLogRecordSize + 9] = 7;  // the day entry after the meal: no kind
  dir.Write("bad.DAT", damaged);
  keys().Script(CharKey(' '));  // the message's key
  keys().Script(ExtKey(kF2));   // untitled: asks for a name
  keys().Script(CharKey(27));
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run({.file = "bad"}), 0);
  EXPECT_EQ(messages, (std::vector<std::string>{"Can't read this file", "Save as:"}));
  EXPECT_EQ(TrimRight(Text(1, 65, 80)), "");
  EXPECT_EQ(TrimRight(Text(11, 3, 40)), "");  // the meal read before the damage is not kept
  EXPECT_EQ(dir.Read("bad.DAT"), damaged);
}

TEST_F(StartOptionsTest, TheLastLogLoadedOrSavedIsReopenedOnlyWhenAskedAndQuietlyWhenGone) {
  SaveBreadLog("mylog");
  EXPECT_EQ(LastLogText(), dir.File("mylog.DAT") + "\n");
  // The state directory is the user's alone.
  EXPECT_EQ(fs::status(stateHome_ + "/zelvora").permissions() & fs::perms::all, fs::perms::owner_all);

  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run(Reopen()), 0);
  EXPECT_EQ(firstScreen, (std::vector<std::string>{"MYLOG", kBreadLine}));

  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run({}), 0);  // not asked: an empty start
  EXPECT_EQ(firstScreen, (std::vector<std::string>{"", ""}));

  // A file named wins over the last one; loading another log makes it the last.
  fs::copy_file(dir.File("mylog.DAT"), dir.File("other.DAT"));
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run({.file = "other", .reopen = true}), 0);
  EXPECT_EQ(firstScreen[0], "OTHER");
  EXPECT_EQ(LastLogText(), dir.File("other.DAT") + "\n");

  // A relative name loaded with Alt-L is remembered with its full path.
  fs::create_directory(dir.File("sub"));
  fs::copy_file(dir.File("mylog.DAT"), dir.File("sub/deep.DAT"));
  keys().Script(ExtKey(kAltL));
  keys().ScriptText("sub/deep\r");  // typed in the list: the name is asked
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(LastLogText(), dir.File("sub/deep.DAT") + "\n");
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run(Reopen()), 0);
  EXPECT_EQ(firstScreen, (std::vector<std::string>{"DEEP", kBreadLine}));

  fs::remove(dir.File("sub/deep.DAT"));
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run(Reopen()), 0);
  EXPECT_EQ(messages, std::vector<std::string>{});
  EXPECT_EQ(firstScreen, (std::vector<std::string>{"", ""}));
}

TEST_F(StartOptionsTest, AStateFileThatCannotBeWrittenIsNotMentioned) {
  dir.Write("plain-file", "");
  setenv("XDG_STATE_HOME", dir.File("plain-file/state").c_str(), 1);
  SaveBreadLog("mylog");
  // The name asked for, as it was typed; nothing else.
  for (const std::string& message : messages) EXPECT_TRUE(message.starts_with("Save as:")) << message;
  EXPECT_EQ(dir.Read("mylog.DAT").size(), 3 * kLogRecordSize);
  keys().Script(ExtKey(kAltX));
  EXPECT_EQ(Run(Reopen()), 0);
  EXPECT_EQ(firstScreen, (std::vector<std::string>{"", ""}));
}

TEST(NameToLoadTest, AFullPathTooLongForTheLoaderIsTakenFromTheCurrentDirectory) {
  const std::string here = os::AbsolutePath(".");
  const std::string longName = std::string(90, 'a') + ".DAT";
  EXPECT_EQ(NameToLoad("/logs/DIARY.DAT"), "/logs/DIARY.DAT");
  EXPECT_EQ(NameToLoad(here + "/" + longName), "./" + longName);
  const std::string elsewhere = "/nowhere/" + std::string(80, 'b') + "/DIARY.DAT";
  EXPECT_EQ(NameToLoad(elsewhere), elsewhere);
}

}  // namespace
