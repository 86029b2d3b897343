// The installer in a real terminal: over an earlier installation whose
// food file holds a food the user made, which the installed diet log then
// finds by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kInstall = ZELVORA_INSTALL;
const std::string kProgram = ZELVORA_PROGRAM;
const std::string kDistDir = ZELVORA_DIST_DIR;

constexpr size_t kFoodRecordBytes = 88;

using e2e::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A food record the user made in the database editor, byte by byte: name
// at 0, comments at 31, calories at 62, origin 1 (User) at 74, its own
// number at 75, source at 77.
std::string UserFoodRecord(const std::string& name, uint16_t number) {
  std::string record(kFoodRecordBytes, '\0');
  record[0] = static_cast<char>(name.size());
  record.replace(1, name.size(), name);
  const std::string comments = "1 bowl";
  record[31] = static_cast<char>(comments.size());
  record.replace(32, comments.size(), comments);
  record[62] = static_cast<char>(250 & 0xFF);
  record[74] = 1;
  record[75] = static_cast<char>(number & 0xFF);
  record[76] = static_cast<char>(number >> 8);
  return record;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    root_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(root_.empty());
    dist_ = root_ / "dist";
    target_ = root_ / "diet";
  }
  void TearDown() override {
    session_.Kill();
    if (!root_.empty()) fs::remove_all(root_);
  }

  // A distribution directory of the built programs and food files.
  void MakeDistribution() {
    fs::create_directory(dist_);
    fs::copy_file(kInstall, dist_ / "install");
    fs::copy_file(kProgram, dist_ / "zelvora");
    for (const char* name : {"idxbld", "FOOD.NTX", "FOOD.WRD", "FOOD.IDX"}) fs::copy_file(fs::path(kDistDir) / name, dist_ / name);
    if (fs::exists(fs::path(kDistDir) / "HANDBOOK.DOC")) {
      fs::copy_file(fs::path(kDistDir) / "HANDBOOK.DOC", dist_ / "HANDBOOK.DOC");
    } else {
      WriteFile(dist_ / "HANDBOOK.DOC", "Zelvora handbook\r\n");
    }
  }

  fs::path root_, dist_, target_;
  TmuxSession session_;
};

TEST_F(InstallTest, InstallsOverAnEarlierInstallationAndKeepsTheUsersFood) {
  MakeDistribution();
  const std::string delivered = ReadFile(dist_ / "FOOD.NTX");
  const auto deliveredCount = static_cast<uint16_t>(delivered.size() / kFoodRecordBytes);
  // The earlier installation: the delivered foods, one of the user's own,
  // and the key files that do not know it.
  fs::create_directory(target_);
  WriteFile(target_ / "FOOD.NTX", delivered + UserFoodRecord("Grandmas quokkaberry stew", deliveredCount));
  fs::copy_file(dist_ / "FOOD.WRD", target_ / "FOOD.WRD");
  fs::copy_file(dist_ / "FOOD.IDX", target_ / "FOOD.IDX");
  ASSERT_LT(target_.string().size(), 45u);

  SessionOptions options;
  options.workingDirectory = root_.string();
  ASSERT_TRUE(session_.Start({(dist_ / "install").string()}, options));
  ASSERT_TRUE(session_.WaitForText("Are you installing on a hard drive?  Y/N")) << session_.Capture();
  EXPECT_TRUE(session_.WaitForText("Zelvora Installation Program"));
  ASSERT_TRUE(session_.SendKeys({"y"}));
  ASSERT_TRUE(session_.WaitForText("to install Zelvora:")) << session_.Capture();
  ASSERT_TRUE(session_.SendText(target_.string()));
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitForText("Installation is complete. Press any key", 20s)) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Space"}));
  auto exit = session_.WaitForExit(5s);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 0);
  session_.Kill();

  // The new food file: the delivered records, then the user's, renumbered.
  const std::string installed = ReadFile(target_ / "FOOD.NTX");
  ASSERT_EQ(installed.size(), delivered.size() + kFoodRecordBytes);
  EXPECT_TRUE(installed.substr(0, delivered.size()) == delivered);
  EXPECT_EQ(installed.substr(delivered.size()), UserFoodRecord("Grandmas quokkaberry stew", deliveredCount));
  // Rebuilt for the combined file: a new keyword, and its record in the index.
  EXPECT_TRUE(ReadFile(target_ / "FOOD.WRD") != ReadFile(dist_ / "FOOD.WRD"));
  EXPECT_TRUE(ReadFile(target_ / "FOOD.IDX") != ReadFile(dist_ / "FOOD.IDX"));
  struct stat info {};
  ASSERT_EQ(stat((target_ / "zelvora").c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IXUSR, 0u);

  // The installed diet log finds the user's food through the rebuilt keys.
  TmuxSession diet;
  SessionOptions dietOptions;
  dietOptions.workingDirectory = target_.string();
  ASSERT_TRUE(diet.Start({(target_ / "zelvora").string()}, dietOptions));
  ASSERT_TRUE(diet.WaitForText("MEALS")) << diet.Capture();
  ASSERT_TRUE(diet.SendText("quokkaberry"));
  ASSERT_TRUE(diet.SendKeys({"Enter"}));
  EXPECT_TRUE(diet.WaitForText("Grandmas quokkaberry stew")) << diet.Capture();
  diet.Kill();
}

TEST_F(InstallTest, EscAtTheFirstQuestionLeavesAtOnce) {
  MakeDistribution();
  SessionOptions options;
  options.workingDirectory = root_.string();
  ASSERT_TRUE(session_.Start({(dist_ / "install").string()}, options));
  ASSERT_TRUE(session_.WaitForText("Are you installing on a hard drive?  Y/N")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Escape"}));
  auto exit = session_.WaitForExit(5s);
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 0);
  EXPECT_EQ(session_.Format("#{alternate_on}"), "0");
  EXPECT_FALSE(fs::exists(target_));
}

}  // namespace
