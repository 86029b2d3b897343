// The command line of zelvora, read before the terminal is touched.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Action = CommandLine::Action;

// Goes through a table of argument lists, from none at all to unknown options, and checks how each
// one is parsed. Case counts in option names: --help asks for help, while --Help is a usage error.
TEST(CommandLineTest, Arguments) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    bool reopen;
    std::string file;
  } kCases[] = {
      {{}, Action::kRun, false, ""},
      {{"diary"}, Action::kRun, false, "diary"},
      {{"DIARY.DAT"}, Action::kRun, false, "DIARY.DAT"},
      {{"--reopen"}, Action::kRun, true, ""},
      {{"--reopen", "diary"}, Action::kRun, true, "diary"},
      {{"diary", "--reopen"}, Action::kRun, true, "diary"},
      {{"--", "-odd-name"}, Action::kRun, false, "-odd-name"},
      {{"-"}, Action::kRun, false, "-"},
      {{"--help"}, Action::kHelp, false, ""},
      {{"-h"}, Action::kHelp, false, ""},
      {{"--bogus", "--help"}, Action::kUsageError, false, ""},
      {{"diary", "--help"}, Action::kHelp, false, ""},
      {{"--version"}, Action::kVersion, false, ""},
      {{"--bogus"}, Action::kUsageError, false, ""},
      {{"-x", "diary"}, Action::kUsageError, false, ""},
      {{"--Help"}, Action::kUsageError, false, ""},
      {{"one", "two"}, Action::kUsageError, false, ""},
      {{"--", "one", "two"}, Action::kUsageError, false, ""},
      {{""}, Action::kUsageError, false, ""},
  };
  for (const auto& c : kCases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // The arguments are printed with a failure, since the rows have no names of their own.
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(line.action, c.action) << shown;
    // Only a non-empty error text is required, so its wording can change without touching the
    // table.
    if (c.action == Action::kUsageError) {
      EXPECT_FALSE(line.error.empty()) << shown;
    }
    // For help, version and usage errors the reopen and file columns are fill-ins that nothing
    // compares.
    if (c.action != Action::kRun) continue;
    EXPECT_EQ(line.reopen, c.reopen) << shown;
    EXPECT_EQ(line.file, c.file) << shown;
  }
}

}  // namespace
