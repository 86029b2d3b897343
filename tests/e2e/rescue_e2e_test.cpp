// Unsaved changes survive an end from outside: SIGTERM, SIGHUP or the
// terminal closed under the program leave them in RESCUE.DAT, which the
// next start announces once and Alt-L loads.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = ZELVORA_PROGRAM;
const std::string kDistDir = ZELVORA_DIST_DIR;
constexpr const char* kAnnouncement = "Unsaved changes were kept in RESCUE.DAT";

// The processes whose parent is `parent`, from /proc.
std::vector<int> ChildrenOf(int parent) {
  std::vector<int> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (command) state ppid ...: the command may hold spaces, so read after its ")".
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    std::string state;
    int ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

// The program's process below `root` (the pane runs it under faketime and
// a shell); 0 when none.
int ProgramBelow(int root) {
  std::error_code error;
  const fs::path program = fs::canonical(kProgram, error);
  std::vector<int> pending = {root};
  while (!pending.empty()) {
    const int pid = pending.back();
    pending.pop_back();
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) == program) return pid;
    for (int child : ChildrenOf(pid)) pending.push_back(child);
  }
  return 0;
}

using e2e::WaitForFile;

class RescueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = e2e::MissingForSessions(true)) GTEST_SKIP() << *missing;
    home_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(home_.empty());
    e2e::CopyFoodFiles(kDistDir, home_);
  }
  void TearDown() override {
    if (!home_.empty()) fs::remove_all(home_);
  }
  static void Start(TmuxSession& session, const fs::path& home) {
    SessionOptions options = e2e::OnTheTestDate(home);
    ASSERT_TRUE(session.Start({kProgram}, options));
    ASSERT_TRUE(session.WaitForText("MEALS")) << session.Capture();
  }
  // Two eggs today, not saved.
  static void EnterAMeal(TmuxSession& session) {
    ASSERT_TRUE(e2e::EnterMeal(session, "egg", "2", "  2.0 Egg"));
  }
  static int ProgramPid(const TmuxSession& session) {
    return ProgramBelow(session.PanePid());
  }
  // The next start announces the rescue once; Alt-L loads it.
  void ExpectAnnouncedAndLoadable() {
    TmuxSession again;
    Start(again, home_);
    ASSERT_TRUE(again.WaitForText(kAnnouncement)) << again.Capture();
    ASSERT_TRUE(again.SendKeys({"Space"}));
    ASSERT_TRUE(again.WaitUntil([](const std::string& screen) { return screen.find(kAnnouncement) == std::string::npos; }))
        << again.Capture();
    ASSERT_TRUE(again.SendKeys({"M-l"}));
    ASSERT_TRUE(again.WaitForText("RESCUE")) << again.Capture();  // the picker lists it
    ASSERT_TRUE(again.SendKeys({"Enter"}));
    ASSERT_TRUE(again.WaitForText("  2.0 Egg")) << again.Capture();
    ASSERT_TRUE(again.SendKeys({"M-x"}));
    ASSERT_TRUE(again.WaitForExit(5s).has_value());
    again.Kill();

    TmuxSession third;
    Start(third, home_);
    // The message box would be on the first screen drawn.
    EXPECT_EQ(third.Capture().find("Unsaved changes"), std::string::npos) << third.Capture();
  }

  fs::path home_;
};

struct SignalCase {
  int number;
  const char* name;
};
void PrintTo(const SignalCase& signal, std::ostream* out) { *out << signal.name; }

class RescueOnSignalTest : public RescueTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(RescueOnSignalTest, UnsavedMealIsKeptInRescueFile) {
  TmuxSession session;
  Start(session, home_);
  EnterAMeal(session);
  const int pid = ProgramPid(session);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, GetParam().number), 0);
  auto exit = session.WaitForExit(5s);
  ASSERT_TRUE(exit.has_value()) << session.Capture();
  EXPECT_EQ(exit->status, 128 + GetParam().number);
  EXPECT_TRUE(fs::exists(home_ / "RESCUE.DAT"));
  session.Kill();
  ExpectAnnouncedAndLoadable();
}

INSTANTIATE_TEST_SUITE_P(Signals, RescueOnSignalTest,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGHUP, "SIGHUP"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(RescueTest, TerminalClosedUnderTheProgramKeepsTheUnsavedMeal) {
  TmuxSession session;
  Start(session, home_);
  EnterAMeal(session);
  const int pid = ProgramPid(session);
  ASSERT_GT(pid, 0);
  session.Kill();  // the pane's terminal goes away
  ASSERT_TRUE(WaitForFile(home_ / "RESCUE.LST"));
  EXPECT_TRUE(fs::exists(home_ / "RESCUE.DAT"));
  ExpectAnnouncedAndLoadable();
}

TEST_F(RescueTest, NothingUnsavedLeavesNoRescue) {
  TmuxSession session;
  Start(session, home_);
  const int pid = ProgramPid(session);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  ASSERT_TRUE(session.WaitForExit(5s).has_value());
  EXPECT_FALSE(fs::exists(home_ / "RESCUE.DAT"));
  EXPECT_FALSE(fs::exists(home_ / "RESCUE.LST"));
}

}  // namespace
