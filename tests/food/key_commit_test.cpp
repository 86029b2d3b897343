#include "food/key_commit.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "food/food_keys.h"
#include "food/key_files.h"
#include "food/drivers/key_sets.h"
#include "support/food_files.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

using testing_support::kKeySetMaxRecords;
using testing_support::MakeKeySet;

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// A marker file as a save writes it: each path ended by a NUL.
std::string Marker(const std::vector<std::string>& paths) {
  std::string bytes;
  for (const std::string& path : paths) bytes += path + '\0';
  return bytes;
}

std::vector<std::string> DirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class KeyCommitTest : public testing::Test {
 protected:
  void SetUp() override { FreeKeys(); }
  void TearDown() override { FreeKeys(); }

  // The keys of set `number`, as text.
  std::string SetText(uint32_t number) {
    auto [where, added] = sets_.try_emplace(number);
    if (added) {
      EXPECT_TRUE(MakeKeySet(number));
      where->second = DescribeKeys(KeyListAsTable());
    }
    return where->second;
  }
  // What a start finds: the loaded keys as text, or nothing.
  static std::optional<std::string> Loaded() {
    if (LoadKeys(kKeySetMaxRecords) != KeyLoadResult::kLoaded) return std::nullopt;
    return DescribeKeys(KeyListAsTable());
  }
  void WritePair(const std::string& keys, const std::string& index, const std::string& prefix = "") const {
    dir_.Write(prefix + "food.wrd", keys);
    dir_.Write(prefix + "food.idx", index);
  }

  testing_support::TempDir dir_;
  std::map<uint32_t, std::string> sets_;
};

// A temporary name as a save of this process gives it (".NAME.PID.N.tmp").
std::string TemporaryName(std::string_view target, int n) {
  return "./." + std::string(target) + "." + std::to_string(getpid()) + "." + std::to_string(n) + ".tmp";
}

// A save cut short at each of its steps: a start finds the old pair until
// the marker is in place, and the new one from then on, whichever of the
// renames had happened.
TEST_F(KeyCommitTest, AStartCompletesOrIgnoresAnInterruptedSave) {
  ASSERT_TRUE(MakeKeySet(1));
  const KeyTable oldTable = KeyListAsTable();
  ASSERT_TRUE(MakeKeySet(2));
  const KeyTable newTable = KeyListAsTable();
  const std::string keyTemp = TemporaryName("food.wrd", 1), indexTemp = TemporaryName("food.idx", 2);
  const std::string marker = Marker({keyTemp, "food.wrd", indexTemp, "food.idx"});
  struct Case {
    const char* what;
    bool markerWritten, keysRenamed, indexRenamed;
    bool newPair;
  };
  const Case cases[] = {
      {"both new files written, no marker", false, false, false, false},
      {"marker written", true, false, false, true},
      {"index renamed", true, false, true, true},
      {"key file renamed", true, true, false, true},
      {"both renamed, marker left", true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WritePair(AsText(EncodeKeyFile(oldTable)), AsText(EncodeIndexFile(oldTable)));
    dir_.Write(c.keysRenamed ? "food.wrd" : keyTemp, AsText(EncodeKeyFile(newTable)));
    dir_.Write(c.indexRenamed ? "food.idx" : indexTemp, AsText(EncodeIndexFile(newTable)));
    if (c.markerWritten) dir_.Write(std::string(kKeyCommitFileName), marker);
    ASSERT_EQ(LoadKeys(kKeySetMaxRecords), KeyLoadResult::kLoaded);
    EXPECT_TRUE(DescribeKeys(KeyListAsTable()) == DescribeKeys(c.newPair ? newTable : oldTable));
    // Whatever the save left is gone.
    EXPECT_EQ(DirectoryNames(dir_.Path()), (std::vector<std::string>{"food.idx", "food.wrd"}));
  }
}

// A marker is only obeyed for temporary files beside their targets, and
// not at all where the files are read-only; nothing is removed then.
TEST_F(KeyCommitTest, AMarkerMovesNoOtherFilesAndNothingReadOnly) {
  ASSERT_TRUE(MakeKeySet(1));
  const KeyTable oldTable = KeyListAsTable();
  const std::string oldKeys = AsText(EncodeKeyFile(oldTable)), oldIndex = AsText(EncodeIndexFile(oldTable));
  ASSERT_TRUE(MakeKeySet(2));
  const KeyTable newTable = KeyListAsTable();
  const std::string newKeys = AsText(EncodeKeyFile(newTable)), newIndex = AsText(EncodeIndexFile(newTable));

  // Names that are no temporary file of their target: left where they are.
  WritePair(oldKeys, oldIndex);
  dir_.Write("other", newKeys);
  dir_.Write(TemporaryName("food.idx", 1), newIndex);
  dir_.Write(std::string(kKeyCommitFileName), Marker({"other", "food.wrd", TemporaryName("food.idx", 1), "food.idx"}));
  EXPECT_TRUE(Loaded() == DescribeKeys(oldTable));
  EXPECT_EQ(dir_.Read("other"), newKeys);
  EXPECT_EQ(DirectoryNames(dir_.Path()), (std::vector<std::string>{"food.idx", "food.wrd", "other"}));

  // A read-only directory: the pair stays half done until it is writable.
  std::filesystem::remove(dir_.File("other"));
  dir_.Write(TemporaryName("food.wrd", 2), newKeys);
  dir_.Write(TemporaryName("food.idx", 2), newIndex);
  dir_.Write(std::string(kKeyCommitFileName),
             Marker({TemporaryName("food.wrd", 2), "food.wrd", TemporaryName("food.idx", 2), "food.idx"}));
  const std::vector<std::string> pending = DirectoryNames(dir_.Path());
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  EXPECT_EQ(FinishKeyCommit(), os::kAccessDenied);
  EXPECT_EQ(DirectoryNames(dir_.Path()), pending);
  EXPECT_EQ(dir_.Read("food.wrd"), oldKeys);
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0755), 0);
  EXPECT_TRUE(Loaded() == DescribeKeys(newTable));
  EXPECT_EQ(DirectoryNames(dir_.Path()), (std::vector<std::string>{"food.idx", "food.wrd"}));
}

// The number of kills; ZELVORA_LONG_TESTS=1 (scripts/test --long) asks
// for many more.
int KillCount() {
  const char* longTests = std::getenv("ZELVORA_LONG_TESTS");
  return longTests != nullptr && std::string(longTests) == "1" ? 3000 : 200;
}

struct Saver {
  pid_t pid = -1;
  int output = -1;
};

Saver StartSaver(uint32_t firstSet) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  const std::string program = ZELVORA_KEY_PAIR_SAVER;
  const std::string first = std::to_string(firstSet);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(first.c_str()), nullptr};
  Saver saver;
  EXPECT_EQ(posix_spawn(&saver.pid, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  saver.output = pipeFds[0];
  return saver;
}

// Kills the saver and gives the sets it announced.
std::vector<uint32_t> KillSaver(Saver& saver) {
  ::kill(saver.pid, SIGKILL);
  int status = 0;
  ::waitpid(saver.pid, &status, 0);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(saver.output, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(saver.output);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended on its own: " << status;
  std::vector<uint32_t> sets;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    sets.push_back(static_cast<uint32_t>(std::stoul(text.substr(at, end - at))));
  return sets;
}

// A saver killed at random moments of its saves, again and again: every
// start after a kill loads the set saved last or the one being saved.
TEST_F(KeyCommitTest, AKilledSaveLeavesTheOldPairOrTheNew) {
  ASSERT_TRUE(MakeKeySet(0));
  ASSERT_TRUE(SaveKeys().ok());
  uint32_t onDisk = 0, nextSet = 1;
  std::mt19937 random(20260302);
  std::uniform_int_distribution<int> delayMicroseconds(0, 30000);
  int oldFound = 0, newFound = 0;
  for (int kill = 0; kill < KillCount(); ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    Saver saver = StartSaver(nextSet);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    const std::vector<uint32_t> announced = KillSaver(saver);
    // Saves before the last one announced are done; the last may be.
    const uint32_t before = announced.size() >= 2 ? announced[announced.size() - 2] : onDisk;
    const uint32_t during = announced.empty() ? onDisk : announced.back();
    const std::optional<std::string> loaded = Loaded();
    ASSERT_TRUE(loaded.has_value()) << "no pair loads after the kill";
    if (*loaded == SetText(during)) {
      onDisk = during;
      ++newFound;
    } else {
      ASSERT_TRUE(*loaded == SetText(before)) << "neither set " << before << " nor set " << during;
      onDisk = before;
      ++oldFound;
    }
    nextSet = during + 1;
  }
  std::cout << "kills leaving the set before: " << oldFound << ", the set being saved: " << newFound << "\n";
  EXPECT_EQ(DirectoryNames(dir_.Path()), (std::vector<std::string>{"food.idx", "food.wrd"}));
}

}  // namespace
