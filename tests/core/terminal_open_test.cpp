#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/terminal_backend.h"

namespace {

// A terminal that cannot place the cursor is refused with a reason
// instead of getting a garbled screen. (A terminal type without any
// description is refused too, but ncurses keeps a block of that failed
// start for good, which the leak checker would report.)
TEST(OpenTerminal, RefusesTerminalsThatCannotDrawTheScreen) {
  std::FILE* output = std::tmpfile();
  std::FILE* input = std::tmpfile();
  ASSERT_NE(output, nullptr);
  ASSERT_NE(input, nullptr);
  struct Case {
    const char* term;
    const char* reason;
  };
  const Case cases[] = {{"dumb", "cannot place the cursor"}};
  for (const auto& c : cases) {
    console::TerminalOptions options;
    options.terminalType = c.term;
    options.output = output;
    options.input = input;
    options.handleSignals = false;
    std::string error;
    EXPECT_EQ(console::OpenTerminal(options, error), nullptr) << c.term;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.term << ": " << error;
  }
  std::fclose(output);
  std::fclose(input);
}

}  // namespace
