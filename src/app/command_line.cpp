/*
 * Turns the program's arguments into a CommandLine value and supplies the help and version texts.
 * Parsing prints nothing and ends nothing: a mistake comes back as an action with its error text,
 * and the caller decides what to show. Arguments are taken from left to right, so the first
 * mistake or request for help settles the result.
 */
#include "app/command_line.h"

#ifndef ZELVORA_VERSION
// A build that defines ZELVORA_VERSION itself overrides this value.
#define ZELVORA_VERSION "1.0.0"
#endif

namespace {

// A lone "-" and an empty argument are no options, so both are handled as file names.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

CommandLine UsageError(std::string text) {
  CommandLine line;
  line.action = CommandLine::Action::kUsageError;
  line.error = std::move(text);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool optionsEnded = false;
  bool fileGiven = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && IsOption(argument)) {
      if (argument == "--") {
        optionsEnded = true;
      } else if (argument == "--help" || argument == "-h") {
        // Asking for help wins over everything else on the line.
        line.action = CommandLine::Action::kHelp;
        return line;
      } else if (argument == "--version") {
        // Parsing goes on, so a later --help or mistake still replaces this action.
        line.action = CommandLine::Action::kVersion;
      } else if (argument == "--reopen") {
        line.reopen = true;
      } else {
        // Returns at once, so "--bogus --help" is an error while "--help --bogus" shows the help.
        return UsageError("unknown option " + std::string(argument));
      }
      continue;
    }
    if (fileGiven) return UsageError("only one log can be opened, not also " + std::string(argument));
    if (argument.empty()) return UsageError("an empty file name");
    line.file = std::string(argument);
    fileGiven = true;
  }
  return line;
}

std::string UsageText() {
  return "Usage: zelvora [--reopen] [FILE[.DAT]]\n"
         "       zelvora --help | --version\n"
         "\n"
         "The diet log on the full screen of the terminal.\n"
         "\n"
         "  FILE       open this log at start (\".DAT\" is added when the name has no\n"
         "             extension); a log that does not exist yet is made by the first\n"
         "             save (F2)\n"
         "  --reopen   without FILE: open the log last loaded or saved\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n";
}

std::string VersionText() { return std::string("zelvora ") + ZELVORA_VERSION + "\n"; }
