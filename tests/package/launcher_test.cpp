// The installed commands and the data directory: which food files the
// launcher puts there, which it leaves alone, and what it hands the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "food/food_record.h"
#include "installed_prefix.h"
#include "tmux_session.h"

namespace {

using namespace package_test;

const std::array<std::string, 3> kFoodFiles = {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX"};
// The user's own files, which no case may change.
const std::vector<std::pair<std::string, std::string>> kOwnFiles = {
    {"MY.DAT", std::string("\x01\x02log records\x00", 15)}, {"MY.bak", "older log"}, {"ZELVORA.CFG", "colours"}};
const std::string kOwnFood = "Grandma soup";

// The parameter is unsigned because std::tolower is undefined for negative values other than EOF,
// which a plain char can hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Two installations: "new", as built, and "old", the same but delivering an
// older food database (the last two foods missing, its own keys).
class LauncherTest : public ::testing::Test {
 protected:
  // Runs once for LauncherTest and once for FoodFileRules, which share these static members; the
  // first suite's tree is removed before the second is made. The tests of a suite share both
  // installations and must not alter them.
  static void SetUpTestSuite() {
    root_ = e2e::MakeTemporaryDirectory();
    if (root_.empty() || !InstallInto(root_ / "new")) return;
    fs::copy(root_ / "new", root_ / "old", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const fs::path oldLib = root_ / "old/lib/zelvora";
    const std::string foods = ReadBytes(oldLib / "FOOD.NTX");
    // Cuts exactly two records, 2 * 88 = 176 bytes, so that what remains still ends on a record
    // boundary.
    WriteBytes(oldLib / "FOOD.NTX", foods.substr(0, foods.size() - 2 * kFoodRecordSize));
    // The copied keys describe the longer file. With them gone, finding FOOD.WRD afterwards also
    // proves that idxbld wrote it.
    fs::remove(oldLib / "FOOD.WRD");
    fs::remove(oldLib / "FOOD.IDX");
    // The first argument after the script becomes $0, so the path needs no quoting inside the
    // script. idxbld gets no arguments and works on the directory it is started in.
    installed_ = RunWith({}, {"sh", "-c", "cd \"$0\" && ./idxbld", oldLib.string()}).status == 0 &&
                 fs::exists(oldLib / "FOOD.WRD");
  }
  static void TearDownTestSuite() {
    if (!root_.empty()) fs::remove_all(root_);
  }
  void SetUp() override {
    ASSERT_TRUE(installed_) << "the installation into a temporary prefix failed";
    // Only named here, not created, since the first start has to make it. In a parameterized test
    // the name holds a slash, as in "BeforeTheProgramStarts/FirstStartSeedsTheDeliveredFiles", so
    // the directory lies one level deeper and its parent may be missing too.
    data_ = root_ / ("data-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  }

  static fs::path Lib(const char* installation) { return root_ / installation / "lib/zelvora"; }
  // Runs the foodfind of the chosen installation on this test's data directory. Calling it with
  // "old" and then "new" plays a package upgrade.
  Finished Foodfind(const char* installation, const std::vector<std::string>& words) const {
    std::vector<std::string> command = {(root_ / installation / "bin/foodfind").string()};
    command.insert(command.end(), words.begin(), words.end());
    return RunWith({{"ZELVORA_HOME", data_.string()}}, command);
  }
  // How many files of the data directory have this name in any case.
  int CountNamed(const std::string& name) const {
    // On a file system that tells case apart, food.ntx left beside a new FOOD.NTX would count as
    // 2.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(data_))
      if (Lower(entry.path().filename().string()) == Lower(name)) ++count;
    return count;
  }

  static inline fs::path root_;
  static inline bool installed_ = false;
  fs::path data_;
};

// How the food files came into the data directory before the run being tested. For the two
// packages the launcher put them there itself; files of unknown origin are copied in without it.
enum class Before { kNothing, kOldPackage, kNewPackage, kFilesOfUnknownOrigin };
enum class Change { kNone, kAddOwnFood, kLowerCaseNames };
// What the three food files must be afterwards: equal to the new package's, the new database
// followed by the user's record, or the same bytes as before the run.
enum class Outcome { kNewDelivered, kCarriedOver, kUnchanged };
struct FoodFileCase {
  const char* name;
  Before before;
  Change change;
  Outcome outcome;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const FoodFileCase& c, std::ostream* out) { *out << c.name; }

// Each row becomes a test of its own. The name is part of the test's name, so it must be unique
// and made of letters, digits and underscores.
const FoodFileCase kFoodFileCases[] = {
    {"FirstStartSeedsTheDeliveredFiles", Before::kNothing, Change::kNone, Outcome::kNewDelivered},
    {"FilesAsAnOlderPackageDeliveredAreRefreshed", Before::kOldPackage, Change::kNone, Outcome::kNewDelivered},
    {"OwnFoodsAreCarriedIntoANewerDatabase", Before::kOldPackage, Change::kAddOwnFood, Outcome::kCarriedOver},
    {"OwnFoodsInFilesOfUnknownOriginAreCarriedOver", Before::kFilesOfUnknownOrigin, Change::kAddOwnFood,
     Outcome::kCarriedOver},
    {"OwnFoodsWithTheSameDatabaseAreLeftAlone", Before::kNewPackage, Change::kAddOwnFood, Outcome::kUnchanged},
    {"FilesAsThisPackageDeliveredAreLeftAlone", Before::kNewPackage, Change::kNone, Outcome::kUnchanged},
    {"LowerCaseNamesAreReplacedNotDoubled", Before::kOldPackage, Change::kLowerCaseNames, Outcome::kNewDelivered},
};

class FoodFileRules : public LauncherTest, public ::testing::WithParamInterface<FoodFileCase> {};

// Prepares the directory as the case says, runs the new foodfind once, checks the outcome and the
// user's files, then runs it again to see that nothing more is written.
TEST_P(FoodFileRules, BeforeTheProgramStarts) {
  const FoodFileCase& c = GetParam();
  switch (c.before) {
    case Before::kNothing:
      break;
    case Before::kOldPackage:
      ASSERT_EQ(Foodfind("old", {"banana"}).status, 0);
      break;
    case Before::kNewPackage:
      ASSERT_EQ(Foodfind("new", {"banana"}).status, 0);
      break;
    case Before::kFilesOfUnknownOrigin:
      fs::create_directories(data_);
      for (const std::string& name : kFoodFiles) fs::copy_file(Lib("old") / name, data_ / name);
      break;
  }
  // Written after the seeding, which therefore met no data directory. For kNothing there is still
  // no directory to write into.
  if (c.before != Before::kNothing)
    for (const auto& [name, bytes] : kOwnFiles) WriteBytes(data_ / name, bytes);
  if (c.change == Change::kAddOwnFood) {
    const std::string foods = ReadBytes(data_ / "FOOD.NTX");
    // The size divided by the record size is the next free number: 98 records are numbered 0 to
    // 97, so the added one gets 98. The keys are not rebuilt here, so they don't know this food
    // yet.
    WriteBytes(data_ / "FOOD.NTX", foods + UserFoodRecord(kOwnFood, static_cast<uint16_t>(foods.size() / kFoodRecordSize)));
  } else if (c.change == Change::kLowerCaseNames) {
    for (const std::string& name : kFoodFiles) fs::rename(data_ / name, data_ / Lower(name));
  }
  std::vector<std::string> before;
  if (c.outcome == Outcome::kUnchanged)
    for (const std::string& name : kFoodFiles) before.push_back(ReadBytes(data_ / name));

  // The start being tested is that of the new installation, whatever prepared the directory.
  const Finished run = Foodfind("new", {"banana"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Bananas, raw"), std::string::npos) << run.output;

  const std::string delivered = ReadBytes(Lib("new") / "FOOD.NTX");
  switch (c.outcome) {
    case Outcome::kNewDelivered:
      for (const std::string& name : kFoodFiles) {
        EXPECT_EQ(ReadBytes(data_ / name), ReadBytes(Lib("new") / name)) << name;
        EXPECT_EQ(CountNamed(name), 1) << name;
      }
      break;
    case Outcome::kCarriedOver: {
      const std::string foods = ReadBytes(data_ / "FOOD.NTX");
      // If the new database has 100 foods, the old one has 98 and the user's file 99. The result
      // must have 101: the two foods that were missing are in, and the user's own is kept once.
      ASSERT_EQ(foods.size(), delivered.size() + kFoodRecordSize);
      EXPECT_EQ(foods.substr(0, delivered.size()), delivered);
      FoodRecord own;
      DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize>(
                           reinterpret_cast<const uint8_t*>(foods.data()) + delivered.size(), kFoodRecordSize),
                       own);
      EXPECT_EQ(own.name, kOwnFood);
      EXPECT_EQ(own.origin, User);
      // The record must be renumbered, not just copied. In the same example it was number 98 in
      // the old file and has to be 100 here.
      EXPECT_EQ(own.filePos, delivered.size() / kFoodRecordSize);
      // The keys were built for the combined file.
      const Finished found = Foodfind("new", {"grandma", "soup"});
      EXPECT_EQ(found.status, 0);
      EXPECT_NE(found.output.find(kOwnFood + " | 1 bowl"), std::string::npos) << found.output;
      // The installer's copies of the programs do not stay behind.
      for (const char* copy : {"zelvora", "idxbld", "install", "HANDBOOK.DOC"}) EXPECT_FALSE(fs::exists(data_ / copy)) << copy;
      break;
    }
    case Outcome::kUnchanged:
      for (size_t i = 0; i < kFoodFiles.size(); ++i) EXPECT_EQ(ReadBytes(data_ / kFoodFiles[i]), before[i]) << kFoodFiles[i];
      break;
  }
  if (c.before == Before::kNothing) {
    struct stat info {};
    ASSERT_EQ(stat(data_.c_str(), &info), 0);
    // The mask drops the file type bits; 0700 lets the owner alone list, enter or change the
    // directory.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
  } else {
    for (const auto& [name, bytes] : kOwnFiles) EXPECT_EQ(ReadBytes(data_ / name), bytes) << name;
  }

  // A second start finds everything in order and writes nothing.
  const auto written = fs::last_write_time(data_ / "FOOD.NTX");
  const std::string foods = ReadBytes(data_ / "FOOD.NTX");
  EXPECT_EQ(Foodfind("new", {"banana"}).status, 0);
  // The time is compared as well as the bytes, because rewriting the file with the same content
  // would not show in the bytes.
  EXPECT_EQ(fs::last_write_time(data_ / "FOOD.NTX"), written);
  EXPECT_EQ(ReadBytes(data_ / "FOOD.NTX"), foods);
}

INSTANTIATE_TEST_SUITE_P(Cases, FoodFileRules, ::testing::ValuesIn(kFoodFileCases),
                         [](const ::testing::TestParamInfo<FoodFileCase>& param) { return std::string(param.param.name); });

// The table runs from the weakest setting to the strongest: XDG_DATA_HOME goes before HOME, and
// ZELVORA_HOME before both. ZELVORA_HOME names the directory itself, while "zelvora" is appended
// to XDG_DATA_HOME.
TEST_F(LauncherTest, TheDataDirectoryFollowsTheEnvironment) {
  const fs::path home = data_ / "home";
  fs::create_directories(home);
  const std::string foodfind = (root_ / "new/bin/foodfind").string();
  struct Case {
    Environment environment;
    fs::path expected;
  };
  const Case cases[] = {
      {{{"HOME", home.string()}}, home / ".local/share/zelvora"},
      {{{"HOME", home.string()}, {"XDG_DATA_HOME", (home / "xdg").string()}}, home / "xdg/zelvora"},
      {{{"HOME", home.string()}, {"XDG_DATA_HOME", ""}}, home / ".local/share/zelvora"},
      {{{"HOME", home.string()}, {"XDG_DATA_HOME", (home / "xdg").string()}, {"ZELVORA_HOME", (home / "mine").string()}},
       home / "mine"},
  };
  for (const Case& c : cases) {
    // Two cases expect the same directory, so what an earlier one left must go, or the check for
    // FOOD.NTX would pass without the launcher doing anything.
    fs::remove_all(c.expected);
    EXPECT_EQ(RunWith(c.environment, {foodfind, "apple"}).status, 0) << c.expected;
    EXPECT_TRUE(fs::exists(c.expected / "FOOD.NTX")) << c.expected;
  }
  // Without any of them there is no data directory to use.
  EXPECT_NE(RunWith({}, {foodfind, "apple"}).status, 0);
}

TEST_F(LauncherTest, FoodfindWithADirectoryLeavesTheDataDirectoryAlone) {
  const Finished run = Foodfind("new", {"--dir", Lib("new").string(), "apple"});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("Apples"), std::string::npos);
  // SetUp has only named the directory, so its existence would mean that the launcher made it.
  EXPECT_FALSE(fs::exists(data_));
}

// What zelvora and zelvora-export are handed: the programs are replaced by
// a script that prints its directory and its arguments, one a line.
TEST_F(LauncherTest, ZelvoraRunsInTheDataDirectoryAndReopensWhenNoFileIsNamed) {
  // A separate copy, because its programs are overwritten and other tests still need "new" as
  // installed.
  const fs::path stub = root_ / ("stub-" + data_.filename().string());
  fs::copy(root_ / "new", stub, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  const std::string echo = "#!/bin/sh\npwd\nfor a do printf '%s\\n' \"$a\"; done\n";
  for (const char* program : {"zelvora", "zelvora-export"}) {
    // Removed first so that a link is replaced, not written through to its target. The new file
    // starts without execute permission, which is added below.
    fs::remove(stub / "lib/zelvora" / program);
    WriteBytes(stub / "lib/zelvora" / program, echo);
    fs::permissions(stub / "lib/zelvora" / program, fs::perms::owner_all, fs::perm_options::add);
  }
  // The launcher under the export command's name, whether or not this
  // build has that program.
  fs::remove(stub / "bin/zelvora-export");
  // copy_file fails when the target exists, which is why the name was cleared just before.
  fs::copy_file(stub / "bin/zelvora", stub / "bin/zelvora-export");
  const fs::path here = data_.string() + "-here";
  fs::create_directories(here);
  // HERE.DAT exists only in the user's directory and MINE.DAT only in the data directory, so the
  // path handed on tells where the launcher found the name.
  WriteBytes(here / "HERE.DAT", "");
  const std::string data = data_.string();
  ASSERT_EQ(Foodfind("new", {"apple"}).status, 0);  // makes the data directory
  WriteBytes(data_ / "MINE.DAT", "");

  struct Case {
    const char* command;
    std::vector<std::string> arguments;
    std::string directory;
    std::vector<std::string> handed;
  };
  // zelvora is mostly started in the data directory, so a file found where the user is must be
  // handed over with its full path. zelvora-export stays where the user is, so there it is the
  // file from the data directory that needs one. Names found in neither place pass unchanged.
  const Case cases[] = {
      {"zelvora", {}, data, {"--reopen"}},
      {"zelvora", {"--reopen"}, data, {"--reopen"}},
      {"zelvora", {"--version"}, here.string(), {"--version"}},
      {"zelvora", {"--bad"}, data, {"--reopen", "--bad"}},
      {"zelvora", {"DIARY"}, data, {"DIARY"}},  // for the program to look for in the data directory
      {"zelvora", {"HERE"}, data, {here.string() + "/HERE"}},  // found from where the user is
      {"zelvora", {"/x/LOG.DAT"}, data, {"/x/LOG.DAT"}},
      {"zelvora", {"--", "-odd name"}, data, {"--", "-odd name"}},
      {"zelvora", {"a file", "second"}, data, {"a file", "second"}},  // the program judges a second file
      {"zelvora-export", {"--weeks", "MINE"}, here.string(), {"--weeks", data + "/MINE"}},
      {"zelvora-export", {"HERE.DAT"}, here.string(), {"HERE.DAT"}},
      {"zelvora-export", {"NONE.DAT"}, here.string(), {"NONE.DAT"}},
  };
  for (const Case& c : cases) {
    // `here` becomes $0, and the launcher with its arguments becomes "$@", which keeps "a file"
    // one argument. exec puts the launcher in the shell's place.
    std::vector<std::string> command = {"sh", "-c", "cd \"$0\" && exec \"$@\"", here.string(), (stub / "bin" / c.command).string()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const Finished run = RunWith({{"ZELVORA_HOME", data}}, command);
    ASSERT_EQ(run.status, 0);
    std::string expected = c.directory + "\n";
    // For zelvora with HERE this gives two lines, the data directory and then the path of HERE in
    // `here`. Comparing the whole output also catches an argument that is extra, missing or out of
    // order.
    for (const std::string& argument : c.handed) expected += argument + "\n";
    EXPECT_EQ(run.output, expected) << c.command << " " << (c.arguments.empty() ? "(no arguments)" : c.arguments.front());
  }
  fs::remove_all(stub);
  fs::remove_all(here);
}

}  // namespace
