/*
 * Holds the waits, start options and key sequences that session tests share. The check for missing
 * tools comes before any session is started, the options then fix the working directory and the
 * date, and the remaining steps drive a started session or look at the files it leaves. They
 * report failure by what they return, so the calling test decides whether to stop.
 */
#include "session_steps.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

std::optional<std::string> MissingForSessions(bool fixedDate) {
  if (!TmuxSession::TmuxAvailable()) return "tmux is not installed";
  if (fixedDate && !TmuxSession::FakeTimeAvailable()) return "faketime is not installed";
  return std::nullopt;
}

SessionOptions OnTheTestDate(const std::filesystem::path& home) {
  SessionOptions options;
  options.workingDirectory = home.string();
  options.fakeTime = "2026-12-30 09:00:00";
  return options;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
  // Looks again every 20 ms, on the steady clock, so setting the system time cannot stretch or cut
  // the wait.
  for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

::testing::AssertionResult EnterMeal(TmuxSession& session, std::string_view food, std::string_view portions,
                                     std::string_view shown) {
  const auto failed = [&](std::string_view step) {
    return ::testing::AssertionFailure() << step << "\n" << session.Capture();
  };
  if (!session.SendText(food) || !session.SendKeys({"Enter"})) return failed("the food was not typed");
  if (!session.WaitForText("entries")) return failed("no pick list");
  // The pick list stays on the screen while the portions are asked.
  if (!session.SendKeys({"Enter"}) || !session.SendText(portions) || !session.SendKeys({"Enter"}) ||
      !session.WaitForText(shown))
    return failed("the meal is not shown");
  return ::testing::AssertionSuccess();
}

std::optional<ExitInfo> QuitWithAltX(TmuxSession& session) {
  // An attempt waits up to 2 s, so a program that never ends costs about 10 s.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!session.SendKeys({"M-x"})) break;
    if (auto exit = session.WaitForExit(2s)) return exit;
  }
  return std::nullopt;
}

}  // namespace e2e
