// Printing in a real terminal through the spooler found on PATH: a fake
// `lp` placed first on PATH stands in for the system's.
#include <gtest/gtest.h>

#include <signal.h>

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
constexpr std::string_view kPrinting = "Printing ...    (press <ESC> to cancel)";

using e2e::ReadFile;
using e2e::WaitForFile;

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = e2e::MissingForSessions(true)) GTEST_SKIP() << *missing;
    home_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(home_.empty());
    e2e::CopyFoodFiles(kDistDir, home_);
    fs::create_directory(home_ / "bin");
  }
  void TearDown() override {
    session_.Kill();
    if (!home_.empty()) fs::remove_all(home_);
  }

  // An `lp` in bin/ that runs the script; PATH holds nothing else.
  void InstallLp(const std::string& script) {
    const fs::path lp = home_ / "bin" / "lp";
    std::ofstream(lp) << "#!/bin/sh\ncd '" << home_.string() << "'\n" << script;
    fs::permissions(lp, fs::perms::owner_all);
  }

  // Starts the program with one meal in the log, on the MEALS screen.
  void StartWithAMeal() {
    SessionOptions options = e2e::OnTheTestDate(home_);
    options.environment = {{"PATH", (home_ / "bin").string()}};
    ASSERT_TRUE(session_.Start({kProgram}, options));
    ASSERT_TRUE(session_.WaitForText("MEALS")) << session_.Capture();
    ASSERT_TRUE(e2e::EnterMeal(session_, "egg", "2", "  2.0 Egg"));
  }

  // Tools, Print, Print Screen: the report of everything to the printer.
  void Print() {
    ASSERT_TRUE(session_.SendKeys({"F10"}));
    ASSERT_TRUE(session_.SendKeys({"t"}));
    ASSERT_TRUE(session_.WaitForText("Change Colors")) << session_.Capture();
    ASSERT_TRUE(session_.SendKeys({"p"}));
    ASSERT_TRUE(session_.WaitForText("Print Screen")) << session_.Capture();
    ASSERT_TRUE(session_.SendKeys({"p"}));
  }

  fs::path home_;
  TmuxSession session_;
};

TEST_F(PrintingTest, TheLpFirstOnPathGetsTheWholeReportAndTheMessageStaysUntilItEnds) {
  // It takes the report, then keeps the program waiting a little.
  InstallLp("/bin/cat > printing.txt\n/bin/mv printing.txt printed.txt\nexec /bin/sleep 2\n");
  StartWithAMeal();
  Print();
  ASSERT_TRUE(WaitForFile(home_ / "printed.txt")) << session_.Capture();
  EXPECT_NE(session_.Capture().find(kPrinting), std::string::npos) << "the spooler still runs";
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) { return screen.find(kPrinting) == std::string::npos; }))
      << session_.Capture();
  EXPECT_EQ(session_.Capture().find("Printer error"), std::string::npos);

  const std::string printed = ReadFile(home_ / "printed.txt");
  // Five margin lines of the page header, then the title; every line ends
  // in CR LF; the page and the job end the report.
  EXPECT_EQ(printed.rfind("    \r\n    \r\n    \r\n    \r\n    \r\n    ", 0), 0u) << printed;
  EXPECT_NE(printed.find("   Egg"), std::string::npos) << printed;
  ASSERT_GE(printed.size(), 2u);
  EXPECT_EQ(printed.substr(printed.size() - 2), "\f\x18");
  std::istringstream lines(printed.substr(0, printed.size() - 2));
  for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.back(), '\r') << line;
}

TEST_F(PrintingTest, EscEndsASpoolerThatTakesTooLong) {
  // It never reads: the report waits in the pipe.
  InstallLp("echo $$ > pid.txt\nexec /bin/sleep 30\n");
  StartWithAMeal();
  Print();
  ASSERT_TRUE(WaitForFile(home_ / "pid.txt")) << session_.Capture();
  ASSERT_TRUE(session_.WaitForText(kPrinting)) << session_.Capture();
  std::this_thread::sleep_for(500ms);
  ASSERT_NE(session_.Capture().find(kPrinting), std::string::npos) << "the message waits for the spooler";
  const int pid = std::stoi(ReadFile(home_ / "pid.txt"));
  ASSERT_EQ(kill(pid, 0), 0);

  ASSERT_TRUE(session_.SendKeys({"Escape"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) { return screen.find(kPrinting) == std::string::npos; },
                                 5s))
      << session_.Capture();
  // Ended and waited for: not even a zombie is left.
  EXPECT_NE(kill(pid, 0), 0);
  // The screen is back as it was, and nothing was said.
  EXPECT_NE(session_.Capture().find("  2.0 Egg"), std::string::npos) << session_.Capture();
  EXPECT_EQ(session_.Capture().find("Printer error"), std::string::npos);
}

TEST_F(PrintingTest, WithoutLpOrLprOnPathItSaysPrinterError) {
  StartWithAMeal();  // bin/ stays empty
  Print();
  ASSERT_TRUE(session_.WaitForText("Printer error")) << session_.Capture();
  ASSERT_TRUE(session_.SendKeys({"Enter"}));
  ASSERT_TRUE(session_.WaitUntil([](const std::string& screen) {
    return screen.find("Printer error") == std::string::npos && screen.find(kPrinting) == std::string::npos;
  })) << session_.Capture();
}

}  // namespace
