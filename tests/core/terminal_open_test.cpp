#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/terminal_backend.h"

namespace {

// Terminals that cannot place the cursor, or that have no description,
// are refused with a reason instead of getting a garbled screen.
TEST(OpenTerminal, RefusesTerminalsThatCannotDrawTheScreen) {
  std::FILE* output = std::tmpfile();
  std::FILE* input = std::tmpfile();
  ASSERT_NE(output, nullptr);
  ASSERT_NE(input, nullptr);
  struct Case {
    const char* term;
    const char* reason;
  };
  const Case cases[] = {{"dumb", "cannot place the cursor"}, {"no-such-terminal-zz", "no terminal description"}};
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
