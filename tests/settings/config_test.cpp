/*
 * Checks how the configuration travels between the file zelvora.cfg, the global configRecord and
 * the live settings. The record is 94 bytes: a saved flag at offset 0, ten colours at 1 to 10, a
 * reserved byte, print destination and selection at 12 and 13, a path length at 14 and 79 bytes of
 * path. Loading fills the record and the settings, with defaults where the file gives nothing.
 * Saving writes the whole record, but a colour save leaves the options in it as they were. The
 * fixture scrambles the settings first, so a field that loading misses shows.
 */
#include "settings/config.h"

#include "settings/config_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/headless_backend.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

// Takes numbers so that zero bytes and values above 0x7F can be written plainly; a zero inside a
// string literal would cut the text short.
std::string ByteString(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// A record as another program run would have left it: every colour
// different from the defaults, a reserved byte set, a 13-character path.
const std::string kFullFile = ByteString({0x01,                                                       // options saved
                                          0x1E, 0x4E, 0x71, 0x4C, 0x08, 0x3C, 0x2F, 0x0E, 0x3F, 0x1B,  // colours
                                          0x5A,                                                       // reserved
                                          0x00,                                                       // to a file
                                          0x02,                                                       // weeks
                                          13}) +
                              "/home/u/diet/" + std::string(66, '\0');

// The colour settings in file order (offsets 1 to 10).
std::array<uint8_t, 10> Colors() {
  // The order must match the file, since tests compare entry i with the byte at offset i + 1.
  return {settings.colors.background, settings.colors.titles, settings.colors.lists,         settings.colors.messages, settings.colors.shadows,
          settings.colors.hotLetter,  settings.colors.scrollBar, settings.colors.menuHighlight, settings.colors.menus,    settings.colors.editor};
}
// Repeats bytes 1 to 10 of kFullFile, so the two change together.
constexpr std::array<uint8_t, 10> kFileColors = {0x1E, 0x4E, 0x71, 0x4C, 0x08, 0x3C, 0x2F, 0x0E, 0x3F, 0x1B};
constexpr std::array<uint8_t, 10> kDefaultColors = {0x17, 0x4F, 0x70, 0x47, 0x06, 0x34, 0x20, 0x0B, 0x30, 0x30};
constexpr std::array<uint8_t, 10> kMonoColors = {0x02, 0x70, 0x02, 0x02, 0x02, 0x70, 0x70, 0x70, 0x02, 0x02};

// 0xEE appears in none of the expected tables, so a colour that loading forgets to set cannot pass
// by chance.
void Scramble() {
  settings.colors.background = settings.colors.titles = settings.colors.lists = settings.colors.messages = settings.colors.shadows = 0xEE;
  settings.colors.hotLetter = settings.colors.scrollBar = settings.colors.menuHighlight = settings.colors.menus = settings.colors.editor = 0xEE;
  settings.printDestination = 0xEE;
  settings.printSelection = 0xEE;
  settings.dataPath = "stale/";
}

class ConfigTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    Scramble();
    configRecord = {};
  }
  void TearDown() override {
    settings.colors = Palette{};
    settings.dataPath.clear();
    settings.printSelection = 0;
    settings.printDestination = 1;
    settings.monoDisplay = false;
    configRecord = {};
    HeadlessScreenTest::TearDown();
  }

  static void UseMonochromeDisplay() {
    console::InstallBackend(std::make_unique<console::HeadlessBackend>(true));
  }
  // Directory order is not fixed, which does not matter here because the tests expect exactly one
  // name.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  testing_support::TempDir dir_;
};

TEST_F(ConfigTest, WithoutAFileAColourDisplayGetsTheDefaults) {
  EXPECT_FALSE(LoadConfiguration().ok());  // no file: the defaults
  EXPECT_FALSE(settings.monoDisplay);
  EXPECT_EQ(Colors(), kDefaultColors);
  EXPECT_EQ(settings.printDestination, 1);
  EXPECT_EQ(settings.printSelection, 0);
  EXPECT_EQ(settings.dataPath, "");
  EXPECT_EQ(configRecord.optionsSaved, 0);
  // The default differs between the two: the live setting is 1 while the record holds 0, and the 0
  // is what a colour save writes at offset 12.
  EXPECT_EQ(configRecord.printDestination, 0);

  EXPECT_EQ(SaveColors(), 0);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(dir_.Read("zelvora.cfg"),
            ByteString({0x00, 0x17, 0x4F, 0x70, 0x47, 0x06, 0x34, 0x20, 0x0B, 0x30, 0x30, 0, 0, 0, 0}) +
                std::string(79, '\0'));
  EXPECT_EQ(Files(), std::vector<std::string>{"zelvora.cfg"});  // no temporary file left
}

TEST_F(ConfigTest, ReadsEveryFieldAtItsOffsetWhateverTheCaseOfTheName) {
  dir_.Write("ZELVORA.CFG", kFullFile);
  EXPECT_TRUE(LoadConfiguration().ok());
  EXPECT_EQ(Colors(), kFileColors);
  EXPECT_EQ(settings.colors.background, 0x1E);
  EXPECT_EQ(settings.colors.messages, 0x4C);
  EXPECT_EQ(settings.colors.editor, 0x1B);
  EXPECT_EQ(settings.printDestination, 0);
  EXPECT_EQ(settings.printSelection, 2);
  EXPECT_EQ(settings.dataPath, "/home/u/diet/");
  EXPECT_EQ(configRecord.optionsSaved, 1);
  EXPECT_EQ(configRecord.reserved, 0x5A);
}

TEST_F(ConfigTest, SavingColorsKeepsTheOtherBytesAsLoaded) {
  dir_.Write("ZELVORA.CFG", kFullFile);
  EXPECT_TRUE(LoadConfiguration().ok());
  settings.colors.menus = 0x71;
  settings.dataPath = "/elsewhere/";  // changed, not saved as an option
  settings.printSelection = 3;
  EXPECT_EQ(SaveColors(), 0);
  std::string expected = kFullFile;
  // menus is the ninth colour, so its byte is at offset 9. The path and the print selection
  // changed above must not reach the file, because a colour save takes them from the record.
  expected[9] = 0x71;
  EXPECT_EQ(dir_.Read("ZELVORA.CFG"), expected);
  EXPECT_EQ(Files(), std::vector<std::string>{"ZELVORA.CFG"});  // replaced, not doubled
}

TEST_F(ConfigTest, SavedOptionsReadBackUnchanged) {
  EXPECT_FALSE(LoadConfiguration().ok());  // no file: the defaults
  settings.colors.background = 0x1F;
  settings.colors.editor = 0x5E;
  settings.printDestination = 0;
  settings.printSelection = 3;
  settings.dataPath = "/data/diet/";
  // PausedMs adds up over the test, so the pause of the save is taken as a difference.
  const long pausedBefore = keys().PausedMs();
  EXPECT_EQ(SaveOptions(), 0);
  EXPECT_GE(keys().PausedMs() - pausedBefore, 100);
  EXPECT_FALSE(messageBox.IsOpen());
  const std::string written = dir_.Read("zelvora.cfg");
  EXPECT_EQ(written, ByteString({0x01, 0x1F, 0x4F, 0x70, 0x47, 0x06, 0x34, 0x20, 0x0B, 0x30, 0x5E, 0, 0, 3, 11}) +
                         "/data/diet/" + std::string(68, '\0'));
  // The print command takes the saved options from the record.
  EXPECT_EQ(configRecord.optionsSaved, 1);
  EXPECT_EQ(configRecord.printSelection, 3);
  // A colour save after it keeps what was saved, not later changes.
  settings.dataPath = "/unsaved/";
  EXPECT_EQ(SaveColors(), 0);
  EXPECT_EQ(dir_.Read("zelvora.cfg"), written);

  Scramble();
  EXPECT_TRUE(LoadConfiguration().ok());
  EXPECT_EQ(settings.colors.background, 0x1F);
  EXPECT_EQ(settings.colors.editor, 0x5E);
  EXPECT_EQ(settings.colors.titles, 0x4F);
  EXPECT_EQ(settings.printDestination, 0);
  EXPECT_EQ(settings.printSelection, 3);
  EXPECT_EQ(settings.dataPath, "/data/diet/");
  EXPECT_EQ(SaveOptions(), 0);
  EXPECT_EQ(dir_.Read("zelvora.cfg"), written);
  EXPECT_EQ(Files(), std::vector<std::string>{"zelvora.cfg"});
}

TEST_F(ConfigTest, APrintSelectionOutside0To3LoadsAs0) {
  struct Case {
    int stored;
    int loaded;
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{4, 0}, Case{0x7F, 0}, Case{0x80, 0}, Case{0xFF, 0}}) {
    std::string file = kFullFile;
    // Values are tried on both sides of the limit and of 0x80: a byte read as signed would turn
    // 0x80 and 0xFF negative and slip under a check for more than 3.
    file[13] = static_cast<char>(c.stored);
    dir_.Write("zelvora.cfg", file);
    EXPECT_TRUE(LoadConfiguration().ok());
    EXPECT_EQ(settings.printSelection, c.loaded) << c.stored;
  }
  EXPECT_EQ(GuardPrintSelection(2), 2);
  EXPECT_EQ(GuardPrintSelection(0x90), 0);
}

// A cut file gives what it holds whole; the rest is the default.
TEST_F(ConfigTest, AShortFileLoadsWhatItHoldsAndDefaultsTheRest) {
  for (size_t size : {0, 1, 5, 11, 12, 13, 14, 15, 27, 28, 60}) {
    SCOPED_TRACE(size);
    dir_.Write("zelvora.cfg", kFullFile.substr(0, size));
    Scramble();
    EXPECT_TRUE(LoadConfiguration().ok());
    std::array<uint8_t, 10> expected = kDefaultColors;
    // A colour counts when its offset i + 1 lies inside the file: 5 bytes hold offsets 0 to 4, so
    // four colours come from the file and six are defaults.
    for (size_t i = 0; i < 10 && i + 1 < size; ++i) expected[i] = kFileColors[i];
    EXPECT_EQ(Colors(), expected);
    // An empty file still loads with success, unlike a missing one. The path is all or nothing: 27
    // bytes hold the length and 12 of 13 characters, which gives an empty path, and 28 give the
    // whole.
    EXPECT_EQ(settings.printDestination, size > 12 ? 0 : 1);
    EXPECT_EQ(settings.printSelection, size > 13 ? 2 : 0);
    EXPECT_EQ(settings.dataPath, size >= 28 ? "/home/u/diet/" : "");  // length byte plus 13 characters
    EXPECT_EQ(configRecord.optionsSaved, size > 0 ? 1 : 0);
  }
}

TEST_F(ConfigTest, APathLengthAbove79ReadsAs79) {
  std::string file = kFullFile.substr(0, 14) + ByteString({200});
  std::string path;
  for (int i = 0; i < 79; ++i) path.push_back(static_cast<char>('a' + i % 26));
  // The path fills its 79 bytes exactly, from offset 15 to 93, so the record ends at 94 bytes and
  // the text after it must be ignored.
  file += path + "trailing bytes beyond the record";
  dir_.Write("zelvora.cfg", file);
  EXPECT_TRUE(LoadConfiguration().ok());
  EXPECT_EQ(settings.dataPath, path);
  EXPECT_EQ(Colors(), kFileColors);  // the rest of the record is unharmed
  EXPECT_EQ(SaveOptions(), 0);
  const std::string written = dir_.Read("zelvora.cfg");
  ASSERT_EQ(written.size(), 94u);
  EXPECT_EQ(static_cast<uint8_t>(written[14]), 79);
  EXPECT_EQ(written.substr(15), path);
}

TEST_F(ConfigTest, APathTooLongForTheRecordIsNotStoredCut) {
  dir_.Write("zelvora.cfg", kFullFile);
  EXPECT_TRUE(LoadConfiguration().ok());
  // 80 characters, one more than the record has room for. The save still succeeds, but the path in
  // the record stays the earlier one.
  settings.dataPath = "/" + std::string(79, 'x');
  EXPECT_EQ(SaveOptions(), 0);
  EXPECT_EQ(dir_.Read("zelvora.cfg").substr(14, 14), ByteString({13}) + "/home/u/diet/");
}

TEST_F(ConfigTest, MonochromeReadsTheOptionsAndWritesTheFileColoursBack) {
  UseMonochromeDisplay();
  dir_.Write("zelvora.cfg", kFullFile);
  EXPECT_TRUE(LoadConfiguration().ok());
  EXPECT_TRUE(settings.monoDisplay);
  EXPECT_EQ(Colors(), kMonoColors);
  EXPECT_EQ(settings.printDestination, 0);
  EXPECT_EQ(settings.printSelection, 2);
  EXPECT_EQ(settings.dataPath, "/home/u/diet/");

  settings.printSelection = 1;
  settings.printDestination = 1;
  EXPECT_EQ(SaveOptions(), 0);
  // The settings hold the monochrome palette, yet the file keeps the colours it came with, so just
  // the two print bytes at offsets 12 and 13 differ.
  std::string expected = kFullFile;
  expected[12] = 1;
  expected[13] = 1;
  EXPECT_EQ(dir_.Read("zelvora.cfg"), expected);
}

TEST_F(ConfigTest, MonochromeWithoutAFileSavesTheDefaultColours) {
  UseMonochromeDisplay();
  EXPECT_FALSE(LoadConfiguration().ok());  // no file: the defaults
  EXPECT_EQ(Colors(), kMonoColors);
  // Here the print destination defaults to 0, where a colour display gets 1.
  EXPECT_EQ(settings.printDestination, 0);
  EXPECT_EQ(settings.printSelection, 0);
  EXPECT_EQ(SaveOptions(), 0);
  EXPECT_EQ(dir_.Read("zelvora.cfg"),
            ByteString({0x01, 0x17, 0x4F, 0x70, 0x47, 0x06, 0x34, 0x20, 0x0B, 0x30, 0x30, 0, 0, 0, 0}) +
                std::string(79, '\0'));
}

TEST_F(ConfigTest, AFailedWriteIsReportedAndNothingCountsAsSaved) {
  std::filesystem::create_directory(dir_.File("zelvora.cfg"));  // cannot be replaced by a file
  EXPECT_FALSE(LoadConfiguration().ok());  // a directory is not a configuration
  EXPECT_EQ(Colors(), kDefaultColors);

  FillPattern();
  const ScreenImage before = Screen();
  std::vector<std::string> shown;
  // The message is read off the screen at the moment the program waits, as it is gone again once
  // the key is taken; the two spaces answer one message each.
  keys().OnBlock([&] { shown.push_back(Text(19, 12, 26)); });
  keys().Script(console::CharKey(' '));
  keys().Script(console::CharKey(' '));
  settings.printSelection = 2;
  EXPECT_NE(SaveOptions(), 0);
  EXPECT_NE(SaveColors(), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"Disk file error", "Disk file error"}));
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
  // The new selection of 2 must not stay in the record when the write failed.
  EXPECT_EQ(configRecord.optionsSaved, 0);
  EXPECT_EQ(configRecord.printSelection, 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("zelvora.cfg")));
  EXPECT_EQ(Files(), std::vector<std::string>{"zelvora.cfg"});
}

// The model gives its failures back and leaves the screen to the command.
TEST_F(ConfigTest, LoadingAndStoringGiveTheFailureAndShowNothing) {
  std::filesystem::create_directory(dir_.File("zelvora.cfg"));
  FillPattern();
  const ScreenImage before = Screen();
  int waits = 0;
  // No key is scripted, so the count must stay 0: these functions return the failure, and showing
  // a message is left to SaveOptions and SaveColors.
  keys().OnBlock([&] { ++waits; });

  EXPECT_FALSE(ReadConfigFile().ok());
  EXPECT_FALSE(LoadConfiguration().ok());
  EXPECT_EQ(Colors(), kDefaultColors);
  settings.printSelection = 2;
  EXPECT_FALSE(StoreOptions().ok());
  EXPECT_FALSE(StoreColors().ok());
  EXPECT_FALSE(WriteConfigFile(configRecord).ok());

  EXPECT_EQ(waits, 0);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(keys().PausedMs(), 0);
  EXPECT_EQ(configRecord, DefaultConfigRecord());  // nothing counts as saved
}

TEST_F(ConfigTest, ReadingAFileGivesTheRecordAndTheBytesItHeld) {
  dir_.Write("zelvora.cfg", kFullFile.substr(0, 13));
  const os::Result<StoredConfig> stored = ReadConfigFile();
  ASSERT_TRUE(stored.ok());
  // 13 bytes end with offset 12, the print destination. Its value 0 is also the default, so
  // bytesHeld is what tells a stored 0 from a missing one.
  EXPECT_EQ(stored->bytesHeld, 13u);
  EXPECT_EQ(stored->record.printDestination, 0);
  EXPECT_EQ(stored->record.printSelection, DefaultConfigRecord().printSelection);  // beyond the file
  EXPECT_EQ(stored->record.background, 0x1E);
}

}  // namespace
