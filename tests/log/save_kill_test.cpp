// Saves killed at random moments (SIGKILL) through the real save command,
// run by the save_loop driver: whenever the kill comes, the log is whole
// and is the log before or after the save, the backup is a complete log,
// and what killed saves leave behind never stops a later save. A write
// over the file size limit is a disk error, not the end of the program.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "log/data_file_fixture.h"

namespace {

using namespace data_file_testing;

// The short form kills 200 saves; ZELVORA_LONG_TESTS=1 (scripts/test
// --long) 3000, ZELVORA_KILL_LOOPS=N any number above 200.
int KillCount() {
  const char* longTests = std::getenv("ZELVORA_LONG_TESTS");
  if (longTests != nullptr && std::string(longTests) == "1") return 3000;
  const char* wanted = std::getenv("ZELVORA_KILL_LOOPS");
  const int count = wanted != nullptr ? std::atoi(wanted) : 0;
  return count > 200 ? count : 200;
}

Bytes DayDated(DayNumber date) {
  Bytes record = kOldDayBytes;
  for (size_t i = 0; i < 4; ++i) record[log_offset::kDate + i] = static_cast<uint8_t>(date >> (8 * i));
  return record;
}

// The driver started on the directory; its stdout goes to outFd (or
// nowhere), and a file size limit applies when one is given.
pid_t StartDriver(const std::string& directory, long saves, int outFd = -1,
                  std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const std::string count = std::to_string(saves);
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = outFd >= 0 ? outFd : open("/dev/null", O_WRONLY);
    dup2(out, STDOUT_FILENO);
    // The driver's own start must ignore SIGXFSZ, not an inherited setting.
    signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = *fileSizeLimit;
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execl(ZELVORA_SAVE_LOOP, ZELVORA_SAVE_LOOP, directory.c_str(), count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

struct DriverEnd {
  int status = 0;  // as waitpid gives it
  std::string output;
};

DriverEnd RunDriver(const std::string& directory, long saves, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  int pipeFds[2];
  EXPECT_EQ(pipe(pipeFds), 0);
  const pid_t pid = StartDriver(directory, saves, pipeFds[1], fileSizeLimit);
  close(pipeFds[1]);
  DriverEnd end;
  char buffer[512];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) end.output.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  waitpid(pid, &end.status, 0);
  return end;
}

bool ExitedWith(const DriverEnd& end, int code) { return WIFEXITED(end.status) && WEXITSTATUS(end.status) == code; }

class SaveKillTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    // A log of some size, so that a save takes a while: a meal today, one
    // two days before, 3,000 earlier days and a week.
    std::string log = FileOf({kViewStateBytes, kAppleBytes, kEggBytes});
    for (DayNumber back = 3010; back > 10; --back) log += FileOf({DayDated(kToday - back)});
    log += FileOf({kWeekBytes});
    dir.Write("T.DAT", log);
    // Three saves: the log with the extra meal, without it, and with it
    // again, which must be the first one byte for byte.
    for (std::string* state : {&withMeal, &withoutMeal}) {
      ASSERT_TRUE(ExitedWith(RunDriver(dir.Path(), 1), 0));
      *state = dir.Read("T.DAT");
    }
    ASSERT_TRUE(ExitedWith(RunDriver(dir.Path(), 1), 0));
    ASSERT_EQ(dir.Read("T.DAT"), withMeal);
    ASSERT_EQ(dir.Read("T.bak"), withoutMeal);
    ASSERT_NE(withMeal, withoutMeal);
  }

  bool IsOneOfTheLogs(const std::string& bytes) const { return bytes == withMeal || bytes == withoutMeal; }

  // The file loads without a stop.
  static bool LoadsWhole(const std::string& path) {
    if (!OpenDataFile(path).ok()) return false;
    ClearAllLogs();
    const LogReadOutcome outcome = ReadLogRecords();
    os::Close(dataFile);
    return !outcome.StoppedEarly();
  }

  std::string withMeal;
  std::string withoutMeal;
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheLogBeforeOrAfterAndACompleteBackup) {
  // Kills fall anywhere in the time that four saves of this log take.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(ExitedWith(RunDriver(dir.Path(), 4), 0));
  const auto fourSaves = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(0, fourSaves.count());
  std::vector<pid_t> killed;
  int leftoversSeen = 0;
  const int kills = KillCount();
  for (int kill = 0; kill < kills; ++kill) {
    const pid_t pid = StartDriver(dir.Path(), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Killed, not ended by a failure of its own.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << " status " << status;
    killed.push_back(pid);

    ASSERT_TRUE(fs::exists(dir.File("T.DAT"))) << "kill " << kill;
    ASSERT_TRUE(IsOneOfTheLogs(dir.Read("T.DAT"))) << "kill " << kill;
    ASSERT_TRUE(LoadsWhole("T.DAT")) << "kill " << kill;
    if (fs::exists(dir.File("T.bak"))) {
      ASSERT_TRUE(IsOneOfTheLogs(dir.Read("T.bak"))) << "kill " << kill;
      ASSERT_TRUE(LoadsWhole("T.bak")) << "kill " << kill;
    }
    if (FilesInDir().size() > 2) ++leftoversSeen;
  }
  // Some kills came in the middle of a save (a temporary file was left),
  // else the loop proved nothing.
  EXPECT_GT(leftoversSeen, 0);
  RecordProperty("kills_mid_save", leftoversSeen);

  // Leftovers of 500 killed saves beside the log and its backup, and
  // files of other names that are not the save's to remove.
  for (int n = 0; n < 500; ++n) {
    const std::string owner = std::to_string(killed[static_cast<size_t>(n) % killed.size()]);
    dir.Write(".T.DAT." + owner + "." + std::to_string(1000 + n) + ".tmp", "partial");
    dir.Write(".T.bak." + owner + "." + std::to_string(1000 + n) + ".tmp", "partial");
  }
  const std::set<std::string> others = {".T.DAT.notes", ".U.DAT." + std::to_string(killed[0]) + ".1.tmp",
                                        "T.DAT.1.1.tmp", "." + std::to_string(getpid()) + ".T.DAT.tmp"};
  for (const std::string& name : others) dir.Write(name, "keep");
  // This process is running: its names are left alone by another's save.
  const std::string running = ".T.DAT." + std::to_string(getpid()) + ".1.tmp";
  dir.Write(running, "mine");

  const DriverEnd end = RunDriver(dir.Path(), 1);
  EXPECT_TRUE(ExitedWith(end, 0)) << end.output;
  std::set<std::string> expected = others;
  expected.insert({"T.DAT", "T.bak", running});
  EXPECT_EQ(FilesInDir(), expected);
  EXPECT_TRUE(IsOneOfTheLogs(dir.Read("T.DAT")));
}

TEST_F(SaveKillTest, AWriteOverTheFileSizeLimitIsADiskFileError) {
  const std::string before = dir.Read("T.DAT");
  const std::string backup = dir.Read("T.bak");
  const DriverEnd end = RunDriver(dir.Path(), 1, rlim_t{64 * 1024});
  ASSERT_FALSE(WIFSIGNALED(end.status)) << "ended by signal " << WTERMSIG(end.status);
  EXPECT_TRUE(ExitedWith(end, 3)) << end.status;  // the save failed, the program ran on
  EXPECT_NE(end.output.find("Disk file error"), std::string::npos) << end.output;
  EXPECT_EQ(dir.Read("T.DAT"), before);
  EXPECT_EQ(dir.Read("T.bak"), backup);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"T.DAT", "T.bak"}));
}

}  // namespace
