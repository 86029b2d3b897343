/*
 * Plays whole installations with scripted keys on a screen held in memory, copying from a small
 * distribution directory to a target directory, both inside one temporary directory. The fixture
 * notes the message bar whenever the installer waits for a key, and the tests read the story of a
 * run from those notes, the keys left over and the files in the target. The key-building step goes
 * through the replaceable runKeyBuilder, which normally points to an in-process runner here. That
 * pointer, the kept records, the builder's call list and the distribution path are globals, so
 * SetUp and TearDown have to put them in order around each test.
 */
#include "install/installer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "food/key_files.h"
#include "idxbld/key_builder.h"
#include "support/file_size_limit.h"
#include "support/food_files.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using console::CharKey;

constexpr uint8_t kEnter = 13, kEsc = 27;

FoodRecord Food(const std::string& name, uint8_t origin, uint16_t calories = 100) {
  FoodRecord record;
  record.name = name;
  record.comments = "1 cup";
  record.calories = calories;
  record.sodium = 12;
  record.cholesterol = NotAvailable;
  record.fat = Real6(2);
  record.origin = origin;
  record.source = "test";
  return record;
}

// The loop condition stops before a trailing piece shorter than a record, so that piece is
// dropped.
std::vector<FoodRecord> ReadFoods(const std::string& bytes) {
  std::vector<FoodRecord> records;
  for (size_t at = 0; at + kFoodRecordSize <= bytes.size(); at += kFoodRecordSize) {
    std::array<uint8_t, kFoodRecordSize> image{};
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kFoodRecordSize, image.begin());
    FoodRecord record;
    DecodeFoodRecord(image, record);
    records.push_back(record);
  }
  return records;
}

// Screen text comes back padded with blanks to the full width asked for; without trimming, each
// expected message would need the same padding.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Looks at the owner's execute bit. A missing file also gives false, so a test expecting false has
// to check separately that the file is there.
bool Runnable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

// What the key-building step saw; the runner below builds the keys in
// place, as the delivered tool does.
struct BuilderCall {
  std::string program;
  std::string directory;
  std::string bar;
};
// Globals, because the runner is a plain function with no access to the fixture. MakeDistribution
// resets both.
std::vector<BuilderCall> builderCalls;
bool builderSucceeds = true;

// The call is noted before the success switch is looked at, so failing calls are recorded too. The
// bar is read at this moment because later messages replace it. RunIdxbld gets no directory and
// works in the current one, so the installer must already have changed to the target.
bool BuildKeysHere(const std::string& program) {
  builderCalls.push_back({program, os::CurrentDirectory(), Trimmed(console::ScreenText(8, 18, 64))});
  if (!builderSucceeds) return false;
  std::ostringstream out, err;
  const std::array<std::string_view, 1> arguments = {"INSTALL"};
  return RunIdxbld(arguments, out, err) == 0;
}

// Four records, so the first record carried over from an earlier installation gets position 4.
const std::vector<FoodRecord> kDelivered = {Food("Apple raw", Factory), Food("Bread white", Factory),
                                            Food("Cheddar cheese", Factory), Food("Dates dried", Factory)};

class InstallerTest : public HeadlessScreenTest {
 protected:
  // The base class goes first, and both paths are set before MakeDistribution, which uses dist_.
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    dist_ = temp_.File("dist");
    target_ = temp_.File("target");
    MakeDistribution();
    runKeyBuilder = BuildKeysHere;
    // The bar begins at column 16 with two blanks; reading from column 18 leaves them out, so
    // bars_ holds just the message.
    keys().OnBlock([this] { bars_.push_back(Trimmed(Text(8, 18, 64))); });
  }
  // These globals outlive the fixture. Records left in keptRecords would otherwise be there when
  // the next test starts.
  void TearDown() override {
    runKeyBuilder = RunKeyBuilderProgram;
    keptRecords.clear();
    HeadlessScreenTest::TearDown();
  }

  // A distribution directory of stand-ins; the key-building tool records
  // how it was run.
  void MakeDistribution() {
    // Starting from nothing lets a test call this again to undo what an earlier round removed or
    // replaced.
    fs::remove_all(dist_);
    fs::create_directory(dist_);
    WriteDist("zelvora", "the diet log", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    WriteDist("FOOD.NTX", FoodFileImage(kDelivered));
    // The script writes its arguments one per line, then its working directory. pwd -P resolves
    // symbolic links, which is why the expected path goes through fs::canonical.
    WriteDist("idxbld", "#!/bin/sh\nprintf '%s\\n' \"$@\" > idxbld.ran\npwd -P >> idxbld.ran\n", fs::perms::owner_all);
    WriteDist("HANDBOOK.DOC", "How to use the diet log.\r\n");
    WriteDist("FOOD.IDX", "delivered index");
    WriteDist("FOOD.WRD", "delivered keys");
    distributionDirectory = dist_;
    builderCalls.clear();
    builderSucceeds = true;
    bars_.clear();
  }

  void WriteDist(const std::string& name, const std::string& bytes, fs::perms perms = fs::perms::owner_read |
                                                                                        fs::perms::owner_write) {
    temp_.Write("dist/" + name, bytes);
    // fs::permissions replaces the whole mode, so the result does not depend on the umask. By
    // default no execute bit is set, which the check on HANDBOOK.DOC relies on.
    fs::permissions(dist_ + "/" + name, perms);
  }
  std::string Dist(const std::string& name) const { return temp_.Read("dist/" + name); }
  std::string Target(const std::string& name) const { return temp_.Read("target/" + name); }

  // An earlier installation: its own food file and key files.
  void MakeEarlierInstallation(const std::vector<FoodRecord>& foods) {
    fs::create_directory(target_);
    temp_.Write("target/FOOD.NTX", FoodFileImage(foods));
    temp_.Write("target/FOOD.IDX", "earlier index");
    temp_.Write("target/FOOD.WRD", "earlier keys");
  }

  // "Y", the path, Enter; then a key for whatever the installer asks next.
  void ScriptHardDisk(const std::string& typed) {
    // A failed ASSERT leaves just this helper. The test then goes on with no keys scripted, and an
    // empty script acts as Esc.
    ASSERT_LT(typed.size(), kMaxDestinationLength) << "the temporary directory's path is too long to type";
    keys().ScriptText("y");
    keys().ScriptText(typed);
    keys().Script(CharKey(kEnter));
  }
  // For runs that succeed. A run that fails shows two messages, so those tests call ScriptHardDisk
  // and add two keys themselves.
  void ScriptInstallInto(const std::string& typed) {
    ScriptHardDisk(typed);
    keys().Script(CharKey(' '));  // the completion message
  }

  // At least one key must have been waited for; back() on an empty vector is undefined.
  const std::string& LastBar() const { return bars_.back(); }

  testing_support::TempDir temp_;
  std::string dist_;
  std::string target_;
  std::vector<std::string> bars_;  // the message bar each time a key was read
};

TEST_F(InstallerTest, BannerAndQuestion) {
  std::vector<std::string> rows;
  // The rows are read while the installer waits, because the screen is cleared before RunInstaller
  // returns.
  keys().OnBlock([&] {
    for (int row = 8; row <= 16; ++row) rows.push_back(Text(row, 15, 65));
  });
  keys().Script(CharKey(kEsc));
  EXPECT_EQ(RunInstaller(), 0);
  // Rows 8 to 16 make 9. A second wait for a key would have added 9 more.
  ASSERT_EQ(rows.size(), 9u);
  // The line character takes several bytes in UTF-8, so the string constructor that repeats one
  // char cannot build it.
  const std::string line = [] {
    std::string s;
    for (int i = 0; i < 47; ++i) s += "═";
    return s;
  }();
  // Columns 15 to 65 are 51 cells: a blank, the frame, 47 cells inside, the frame and a blank.
  EXPECT_EQ(rows[0], std::string(51, ' '));
  EXPECT_EQ(rows[1], " ╔" + line + "╗ ");
  EXPECT_EQ(rows[2], " ║ " + std::string("Are you installing on a hard drive?  Y/N  ") + "    ║ ");
  EXPECT_EQ(rows[3], " ║" + std::string(47, ' ') + "║ ");
  EXPECT_EQ(rows[7], " ╚" + line + "╝ ");
  EXPECT_EQ(rows[8], "   Zelvora Installation Program" + std::string(20, ' '));
}

TEST_F(InstallerTest, MessageBarIsFortyNineCellsOfBlackOnGrey) {
  RunInstaller();  // the script is empty: Esc ends it at once
  ShowInstallMessage("Installing files...");
  // Two blanks, the 19 characters of the message and 28 blanks fill the 49 cells from column 16 to
  // 64.
  EXPECT_EQ(Text(8, 16, 64), "  Installing files..." + std::string(28, ' '));
  // Attr takes the column first, while Text takes the row first. Columns 15 and 65 lie just
  // outside the bar and must keep the normal 0x07; in 0x70 the high digit is the grey background
  // and the low one the black text.
  EXPECT_EQ(Attr(15, 8), 0x07);
  EXPECT_EQ(Attr(16, 8), 0x70);
  EXPECT_EQ(Attr(64, 8), 0x70);
  EXPECT_EQ(Attr(65, 8), 0x07);
  // An empty message still repaints the full width, so nothing of the previous one stays behind.
  ShowInstallMessage("");
  EXPECT_EQ(Text(8, 16, 64), std::string(49, ' '));
}

TEST_F(InstallerTest, EscAtTheFirstQuestionEndsWithoutInstalling) {
  keys().Script(CharKey(kEsc));
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(bars_.size(), 1u);  // no completion message waited for a key
  EXPECT_FALSE(fs::exists(target_));
  EXPECT_EQ(Row(10), std::string(80, ' '));  // the screen is cleared at the end
}

TEST_F(InstallerTest, DriveBIsNotAvailable) {
  keys().ScriptText("n");
  keys().Script(CharKey('x'));
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  // One wait at the question and one at the quit message.
  ASSERT_EQ(bars_.size(), 2u);
  EXPECT_EQ(bars_[1], "Press any key to quit INSTALL");
  EXPECT_GE(keys().PausedMs(), 2000);
}

TEST_F(InstallerTest, FreshInstallCopiesEveryFileAndKeepsProgramsRunnable) {
  ScriptInstallInto(target_);
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_EQ(LastBar(), "Installation is complete. Press any key");
  // Comparing contents also proves that each file exists, which the Runnable checks below cannot
  // do for HANDBOOK.DOC.
  for (std::string_view name : kDeliveredFiles) {
    EXPECT_EQ(Target(std::string(name)), Dist(std::string(name))) << name;
  }
  EXPECT_TRUE(Runnable(target_ + "/zelvora"));
  EXPECT_TRUE(Runnable(target_ + "/idxbld"));
  EXPECT_FALSE(Runnable(target_ + "/HANDBOOK.DOC"));
  // Without an earlier food file there is nothing to add, so the delivered key files fit as they
  // are.
  EXPECT_TRUE(builderCalls.empty());
  // The installer changes the current directory of the whole process and leaves it at the target.
  // The path is made canonical because the temporary directory may be reached through a symbolic
  // link.
  EXPECT_EQ(os::CurrentDirectory(), fs::canonical(target_).string());
}

TEST_F(InstallerTest, TypedPathFormsThatNameTheSameDirectory) {
  std::string backslashed = target_;
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  for (const std::string& typed : {target_ + "/", backslashed}) {
    SCOPED_TRACE(typed);
    // Makes the second round a fresh installation too; with the first round's FOOD.NTX in place,
    // the installer would treat it as an earlier one.
    fs::remove_all(target_);
    ScriptInstallInto(typed);
    RunInstaller();
    EXPECT_EQ(LastBar(), "Installation is complete. Press any key");
    EXPECT_EQ(Target("FOOD.NTX"), Dist("FOOD.NTX"));
  }
}

TEST_F(InstallerTest, PathsThatAreRefusedAreAskedAgain) {
  std::string question;
  // question is overwritten at each wait, so after the run it holds what stood there when Esc was
  // read: the first question, asked again.
  keys().OnBlock([&] {
    bars_.push_back(Trimmed(Text(8, 18, 64)));
    question = Trimmed(Text(10, 18, 63));
  });
  // Two relative paths and the distribution directory itself. Installing into the latter would
  // mean copying the files onto themselves.
  for (const std::string& typed : {std::string("diet"), std::string("./diet"), dist_}) {
    SCOPED_TRACE(typed);
    bars_.clear();
    // The bell count runs on through all rounds, so each round compares with its own start.
    const int bells = keys().Bells();
    ScriptHardDisk(typed);
    keys().Script(CharKey(kEsc));  // at the question, asked again
    EXPECT_EQ(RunInstaller(), 0);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    EXPECT_EQ(LastBar(), "Invalid path name");
    EXPECT_EQ(question, "Are you installing on a hard drive?  Y/N");
    EXPECT_GT(keys().Bells(), bells);
    EXPECT_FALSE(fs::exists(temp_.File("diet")));
  }
  // After the round that typed dist_, the delivered food file must be unchanged.
  EXPECT_EQ(Dist("FOOD.NTX"), FoodFileImage(kDelivered));
}

TEST_F(InstallerTest, DirectoryThatCannotBeMade) {
  // The parent "none" does not exist, and the installer is not to create it along with the target,
  // as the last check confirms.
  const std::string missing = temp_.File("none/target");
  // The work area's rows one after another: the text as written, wrapped
  // at the area's edge.
  std::vector<std::string> areas;
  keys().OnBlock([&] {
    bars_.push_back(Trimmed(Text(8, 18, 64)));
    std::string area;
    for (int row = 10; row <= 14; ++row) area += Text(row, 18, 63);
    // Waits at the question and while the path is typed show other text, so this keeps just the
    // waits below the error message.
    if (area.starts_with("Unable")) areas.push_back(area);
  });
  ScriptHardDisk(missing);
  keys().Script(CharKey(kEnter));  // try again
  ScriptHardDisk(missing);
  keys().Script(CharKey(kEsc));  // give up
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  // Columns 18 to 63 make rows of 46 cells. If this text has 60 characters, it ends in the second
  // row, and the next line starts at (60 / 46 + 1) * 46 = 92, the third row. The rows are joined
  // without a separator, so a wrapped path is still found in one piece.
  const std::string first = "Unable to create directory " + missing;
  ASSERT_EQ(areas.size(), 2u);  // at Enter and at Esc
  for (const std::string& area : areas) {
    EXPECT_EQ(area.find(first), 0u) << area;
    // The second line begins on the row after the first line's end.
    EXPECT_EQ(area.find("Press Escape to exit INSTALL, Enter to try again"), (first.size() / 46 + 1) * 46) << area;
  }
  EXPECT_EQ(bars_.back(), "Invalid path name");  // after Enter, before Esc
  EXPECT_FALSE(fs::exists(temp_.File("none")));
}

TEST_F(InstallerTest, UserRecordsOfAnEarlierInstallationAreCarriedOverAndKeyed) {
  // The user records stand at 1, 4 and 5, between factory and deleted ones, so that picking them
  // and keeping their order are both tested.
  const std::vector<FoodRecord> earlier = {Food("Apple raw", Factory),         Food("Lentil stew", User, 310),
                                           Food("Bread white", Factory),       Food("Old soup", Deleted),
                                           Food("Granny oat cookies", User, 95), Food("Zucchini bake", User, 210)};
  MakeEarlierInstallation(earlier);
  ScriptInstallInto(target_);
  EXPECT_EQ(RunInstaller(), 0);
  EXPECT_EQ(LastBar(), "Installation is complete. Press any key");

  const std::vector<FoodRecord> installed = ReadFoods(Target("FOOD.NTX"));
  ASSERT_EQ(installed.size(), kDelivered.size() + 3);
  // The delivered records come first and byte for byte as delivered; the user's follow them.
  EXPECT_EQ(Target("FOOD.NTX").substr(0, kDelivered.size() * kFoodRecordSize), Dist("FOOD.NTX"));
  const std::vector<const FoodRecord*> users = {&earlier[1], &earlier[4], &earlier[5]};
  for (size_t i = 0; i < users.size(); ++i) {
    const FoodRecord& got = installed[kDelivered.size() + i];
    EXPECT_EQ(got.name, users[i]->name);
    EXPECT_EQ(got.calories, users[i]->calories);
    EXPECT_EQ(got.cholesterol, NotAvailable);
    EXPECT_EQ(got.origin, User);
    // filePos must match the new place: "Lentil stew" was record 1 in the earlier file and is
    // record 4 here.
    EXPECT_EQ(got.filePos, kDelivered.size() + i);
  }

  // The keys belong to the combined file: neither the delivered nor the
  // earlier pair.
  KeyTable table;
  ASSERT_TRUE(BuildKeyTable(installed, table));
  const std::vector<uint8_t> keyBytes = EncodeKeyFile(table);
  const std::vector<uint8_t> indexBytes = EncodeIndexFile(table);
  EXPECT_EQ(Target("FOOD.WRD"), std::string(keyBytes.begin(), keyBytes.end()));
  EXPECT_EQ(Target("FOOD.IDX"), std::string(indexBytes.begin(), indexBytes.end()));

  ASSERT_EQ(builderCalls.size(), 1u);
  // The program is named by the path as typed, whereas the directory is what the system reports,
  // hence the canonical form.
  EXPECT_EQ(builderCalls[0].program, target_ + "/idxbld");
  EXPECT_EQ(builderCalls[0].directory, fs::canonical(target_).string());
  EXPECT_EQ(builderCalls[0].bar, "Executing idxbld...");
  EXPECT_EQ(Target("zelvora"), Dist("zelvora"));
  EXPECT_EQ(Target("HANDBOOK.DOC"), Dist("HANDBOOK.DOC"));
}

TEST_F(InstallerTest, TheDeliveredKeyBuilderRunsInTheDestinationWithInstall) {
  // Puts the real runner back, so the script from the target directory is started as a program.
  runKeyBuilder = RunKeyBuilderProgram;
  MakeEarlierInstallation({Food("Lentil stew", User)});
  ScriptInstallInto(target_);
  RunInstaller();
  EXPECT_EQ(LastBar(), "Installation is complete. Press any key");
  // The copied script ran, so it kept its execute permission.
  EXPECT_EQ(Target("idxbld.ran"), "INSTALL\n" + fs::canonical(target_).string() + "\n");
  // The keyboard is given up once, for the one program that is run.
  EXPECT_EQ(keys().Suspends(), 1);
}

TEST_F(InstallerTest, AnEarlierFileWithoutUserRecordsGetsTheDeliveredKeys) {
  // Neither record is the user's own, so nothing is carried over, and the delivered key files
  // match the delivered food file.
  MakeEarlierInstallation({Food("Apple raw", Factory), Food("Old soup", Deleted)});
  ScriptInstallInto(target_);
  RunInstaller();
  EXPECT_EQ(LastBar(), "Installation is complete. Press any key");
  EXPECT_EQ(Target("FOOD.NTX"), Dist("FOOD.NTX"));
  EXPECT_EQ(Target("FOOD.WRD"), Dist("FOOD.WRD"));
  EXPECT_EQ(Target("FOOD.IDX"), Dist("FOOD.IDX"));
  EXPECT_TRUE(builderCalls.empty());
}

TEST_F(InstallerTest, CollectingCountsOnlyUserRecords) {
  struct Case {
    std::vector<FoodRecord> foods;
    size_t kept;
    std::string bar;
  };
  const std::vector<Case> cases = {
      {{Food("A", User), Food("B", Factory), Food("C", User), Food("D", Deleted), Food("E", User)},
       3,
       "3 user-created records saved"},
      {{Food("A", Factory), Food("D", Deleted)}, 0, "No user-created records were found"},
      {{}, 0, "No user-created records were found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    // A partial record at the end is no record.
    temp_.Write("FOOD.NTX", FoodFileImage(c.foods) + "partial");
    // Finding no user record still counts as success. The count of 0 after a round that kept 3
    // shows that each call replaces keptRecords instead of adding to it.
    ASSERT_TRUE(CollectUserRecords());
    EXPECT_EQ(keptRecords.size(), c.kept);
    EXPECT_EQ(Trimmed(Text(8, 18, 64)), c.bar);
  }
  temp_.Write("FOOD.NTX", FoodFileImage({Food("A", User), Food("B", User), Food("C", User)}));
  ASSERT_TRUE(CollectUserRecords());
  // The kept records stay in file order.
  EXPECT_EQ(keptRecords[0].name, "A");
  EXPECT_EQ(keptRecords[2].name, "C");
}

TEST_F(InstallerTest, CopyLinesAndAddingLinesInTheWorkArea) {
  RunInstaller();  // Esc: leaves the screen set up for the steps below
  DrawBanner();
  fs::create_directory(target_);
  ASSERT_EQ(os::ChangeDirectory(target_), os::kOk);
  ASSERT_TRUE(CopyDeliveredFile("HANDBOOK.DOC", target_ + "/"));
  // The name takes the first 18 cells, "copied" the next 6, and 22 blanks fill the row of 46.
  EXPECT_EQ(Text(10, 18, 63), "HANDBOOK.DOC      copied" + std::string(22, ' '));

  console::ClearWindow();
  for (int i = 1; i <= 6; ++i) keptRecords.push_back(Food("Stew " + std::to_string(i), User));
  os::RecordFile newFoods;
  // With the third argument the copy is handed back as an open file under another name, and
  // AppendUserRecords finishes it as FOOD.NTX.
  ASSERT_TRUE(CopyDeliveredFile("FOOD.NTX", target_ + "/", &newFoods));
  EXPECT_FALSE(fs::exists(target_ + "/FOOD.NTX"));  // not in place before the records are in it
  ASSERT_TRUE(AppendUserRecords(newFoods));
  // Each line end after the fifth record scrolls the area by one row.
  for (int row = 10; row <= 13; ++row) {
    // The area has five rows, 10 to 14, and the line ends after the fifth and sixth records scroll
    // it twice. Stew 1 and 2 are gone, row 10 shows Stew 3 (10 - 7), row 13 shows Stew 6, and row
    // 14 is empty.
    EXPECT_EQ(Trimmed(Text(row, 18, 63)), "Adding:    Stew " + std::to_string(row - 7)) << row;
  }
  EXPECT_EQ(Trimmed(Text(14, 18, 63)), "");
  const std::vector<FoodRecord> installed = ReadFoods(Target("FOOD.NTX"));
  ASSERT_EQ(installed.size(), kDelivered.size() + 6);
  EXPECT_EQ(installed.back().name, "Stew 6");
  // Four delivered and six added records take positions 0 to 9.
  EXPECT_EQ(installed.back().filePos, kDelivered.size() + 5);
}

// Whatever fails on the way, the earlier food file keeps the user's
// records, and the installer does not claim success.
TEST_F(InstallerTest, FailuresNeverLoseTheUsersFoods) {
  const std::vector<FoodRecord> earlier = {Food("Apple raw", Factory), Food("Lentil stew", User),
                                           Food("Zucchini bake", User)};
  const std::string bigProgram(4096, 'x');
  struct Case {
    const char* what;
    std::function<void()> arrange;
    rlim_t fileSizeLimit;  // 0: none
    std::string failureBar;
  };
  // The limits are chosen for where they strike. With 2048 bytes the combined food file of 6 * 88
  // = 528 fits, but the 4096-byte idxbld does not. With 4 * 88 + 100 = 452 bytes the delivered
  // records and one user record (440) fit, and the second user record does not.
  const std::vector<Case> cases = {
      {"a delivered file is missing", [&] { fs::remove(dist_ + "/HANDBOOK.DOC"); }, 0,
       "Unable to read HANDBOOK.DOC. Press any key"},
      {"a program after the food file does not fit", [&] { WriteDist("idxbld", bigProgram, fs::perms::owner_all); },
       2048, "Insufficient disk space. Press any key"},
      {"the user's records do not fit", [] {}, kDelivered.size() * kFoodRecordSize + 100,
       "Insufficient disk space. Press any key"},
      {"the earlier food file cannot be read",
       [&] { fs::permissions(target_ + "/FOOD.NTX", fs::perms::none); }, 0, "Unable to read FOOD.NTX. Press any key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(target_);
    MakeDistribution();
    MakeEarlierInstallation(earlier);
    // Read before arrange runs, since one case makes this file unreadable.
    const std::string before = Target("FOOD.NTX");
    c.arrange();
    if (c.what == std::string("the earlier food file cannot be read") && ::access((target_ + "/FOOD.NTX").c_str(), R_OK) == 0) {
      continue;  // running as root: every file can be read
    }
    ScriptHardDisk(target_);
    keys().Script(CharKey(' '));  // the failure
    keys().Script(CharKey(' '));  // the closing message
    {
      // The limit is set only for the cases that need it and ends with the block, before the
      // checks and the next round's writes.
      std::optional<testing_support::FileSizeLimit> limit;
      if (c.fileSizeLimit != 0) limit.emplace(c.fileSizeLimit);
      // The status is 0 after a failure too; the message bar is what tells the outcomes apart.
      EXPECT_EQ(RunInstaller(), 0);
    }
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    ASSERT_GE(bars_.size(), 2u);
    // The failure is reported first and the closing message second, each waiting for a key.
    EXPECT_EQ(bars_[bars_.size() - 2], c.failureBar);
    EXPECT_EQ(LastBar(), "Installation is not complete. Press any key");
    // The case that took away all permissions needs them back before the file can be compared.
    fs::permissions(target_ + "/FOOD.NTX", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Target("FOOD.NTX"), before);
    EXPECT_EQ(Target("FOOD.WRD"), "earlier keys");
    EXPECT_TRUE(builderCalls.empty());
    // No half-written file is left behind.
    for (const auto& entry : fs::directory_iterator(target_)) {
      const std::string name = entry.path().filename().string();
      // A copy that was broken off under a temporary name would show up as a name outside the
      // delivered list.
      EXPECT_NE(std::find(kDeliveredFiles.begin(), kDeliveredFiles.end(), name), kDeliveredFiles.end()) << name;
    }
  }
}

TEST_F(InstallerTest, AKeyBuilderThatFailsIsReported) {
  // The runner now returns false before it writes any key file.
  builderSucceeds = false;
  MakeEarlierInstallation({Food("Apple raw", Factory), Food("Lentil stew", User)});
  ScriptHardDisk(target_);
  keys().Script(CharKey(' '));
  keys().Script(CharKey(' '));
  RunInstaller();
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  ASSERT_GE(bars_.size(), 2u);
  EXPECT_EQ(bars_[bars_.size() - 2], "Unable to build the key files. Press any key");
  EXPECT_EQ(LastBar(), "Installation is not complete. Press any key");
  // The records made it into the new food file all the same.
  const std::vector<FoodRecord> installed = ReadFoods(Target("FOOD.NTX"));
  // Four delivered records and the one carried over: the food file is complete before the key
  // builder is started.
  ASSERT_EQ(installed.size(), kDelivered.size() + 1);
  EXPECT_EQ(installed.back().name, "Lentil stew");
}

// The file work fails without a word on the screen; the commands above
// show the messages.
TEST_F(InstallerTest, FileWorkReportsFailuresWithoutShowingThem) {
  fs::create_directory(target_);
  ASSERT_EQ(os::ChangeDirectory(target_), os::kOk);
  // A known pattern fills the screen, so that any output from the calls below would change a row.
  FillPattern();
  std::vector<std::string> before;
  for (int row = 1; row <= 25; ++row) before.push_back(Row(row));

  const CopyOutcome missing = CopyFileInto("NOSUCH.DOC", target_ + "/", nullptr);
  // The outcome names the step as well as the status, so a caller can tell a source that cannot be
  // read from a target that cannot be written.
  EXPECT_EQ(missing.step, CopyStep::kReading);
  EXPECT_EQ(missing.status, os::Status(os::kFileNotFound));
  EXPECT_FALSE(fs::exists(target_ + "/NOSUCH.DOC"));
  const CopyOutcome copied = CopyFileInto("HANDBOOK.DOC", target_ + "/", nullptr);
  EXPECT_TRUE(copied.ok());
  EXPECT_EQ(Target("HANDBOOK.DOC"), Dist("HANDBOOK.DOC"));

  // The distribution has a FOOD.NTX but the target does not yet, so this result shows that the
  // name is looked up in the current directory.
  const os::Result<std::vector<FoodRecord>> none = ReadUserRecords("FOOD.NTX");
  EXPECT_EQ(none.status(), os::Status(os::kFileNotFound));
  temp_.Write("target/FOOD.NTX", FoodFileImage({Food("A", User), Food("B", Factory), Food("C", User)}));
  const os::Result<std::vector<FoodRecord>> kept = ReadUserRecords("FOOD.NTX");
  ASSERT_TRUE(kept.ok());
  ASSERT_EQ(kept->size(), 2u);
  // "B" is a factory record and is skipped, so "C" moves up to index 1.
  EXPECT_EQ((*kept)[1].name, "C");

  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), before[static_cast<size_t>(row - 1)]) << row;
  EXPECT_TRUE(bars_.empty());  // no key was waited for
}

}  // namespace
