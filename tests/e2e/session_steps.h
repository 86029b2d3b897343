// Steps many end-to-end tests take with a program in a tmux session.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tmux_session.h"

namespace e2e {

// Why the session tests cannot run here: no tmux, or, for a test that
// fixes the date, no faketime. Nothing when they can.
std::optional<std::string> MissingForSessions(bool fixedDate);
// The options of a program started in `home` on the tests' fixed date.
SessionOptions OnTheTestDate(const std::filesystem::path& home);

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout = 15s);

// On the MEALS list: types `food`, picks the first food of its pick list,
// gives the portions, and waits until `shown` is on the screen.
::testing::AssertionResult EnterMeal(TmuxSession& session, std::string_view food, std::string_view portions,
                                     std::string_view shown);

// Alt-X is read by the main loop only; one typed while a command (or the
// start) is still busy is flushed, so it is given again until the program
// ends. Nothing when it did not end.
std::optional<ExitInfo> QuitWithAltX(TmuxSession& session);

}  // namespace e2e
