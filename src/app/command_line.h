// The command line of zelvora: what to do before the screen opens.
//
//   zelvora [--reopen] [FILE]     zelvora --help     zelvora --version
#pragma once

#include <span>
#include <string>
#include <string_view>

// Exit statuses of the command line itself.
inline constexpr int kUsageErrorStatus = 2;

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  bool reopen = false;  // open the log of the last run when no file is named
  std::string file;     // the log to open at start, as typed
  std::string error;    // kUsageError: what was wrong
};

// The arguments after the program's name. "--" ends the options, so a
// file whose name begins with "-" can be named.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The text of --help (and, after the error, of a wrong command line).
std::string UsageText();
std::string VersionText();
