/*
 * Parses the command line, opens the terminal and hands control to RunZelvora, whose result
 * becomes the exit status. Help and version go to standard output with status 0; a usage error or
 * a terminal that cannot be opened goes to standard error with status 2 or 1.
 */
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "core/console.h"
#include "core/terminal_backend.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  // The command line is settled before the terminal is touched.
  const CommandLine line = ParseCommandLine(arguments);
  switch (line.action) {
    case CommandLine::Action::kHelp:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::kUsageError:
      std::fprintf(stderr, "zelvora: %s\n%s", line.error.c_str(), UsageText().c_str());
      return kUsageErrorStatus;
    case CommandLine::Action::kRun:
      break;
  }
  std::string error;
  std::unique_ptr<console::Backend> terminal = console::OpenTerminal({}, error);
  if (!terminal) {
    std::fprintf(stderr, "zelvora: %s\n", error.c_str());
    return 1;
  }
  // The backend must be in place before RunZelvora, which draws and reads keys through the
  // console.
  console::InstallBackend(std::move(terminal));
  StartOptions options;
  options.file = line.file;
  options.reopen = line.reopen;
  return RunZelvora(options);
}
