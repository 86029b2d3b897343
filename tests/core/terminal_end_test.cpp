// What ends the program on the terminal backend: a signal noted while the
// program was busy, or the terminal gone (reads at end of input, no
// SIGHUP), reaches the end request handler at the next key read, and the
// program ends as the signal would have ended it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/console.h"
#include "core/terminal_backend.h"

namespace {

void ReportReason(console::EndReason reason) {
  std::fprintf(stderr, "end reason %d\n", static_cast<int>(reason));
}

// In the death test's child: the backend on a fresh pseudo terminal, which
// is not the child's controlling terminal, so closing it sends no SIGHUP.
void RunOnPseudoTerminal(int raisedSignal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::_Exit(90);
  struct winsize size {};
  size.ws_col = 80;
  size.ws_row = 25;
  ioctl(master, TIOCSWINSZ, &size);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) std::_Exit(91);
  std::FILE* in = fdopen(slave, "r");
  std::FILE* out = fdopen(dup(slave), "w");
  console::TerminalOptions options;
  options.terminalType = "xterm";
  options.input = in;
  options.output = out;
  std::string error;
  auto backend = console::OpenTerminal(options, error);
  if (!backend) std::_Exit(92);
  console::InstallBackend(std::move(backend));
  console::SetEndRequestHandler(ReportReason);
  if (raisedSignal != 0) {
    // Noted only: the program goes on until it reads a key.
    raise(raisedSignal);
    std::fprintf(stderr, "still running\n");
  } else {
    close(master);
  }
  console::ReadKeyByte();
  std::_Exit(93);
}

TEST(TerminalEnd, TheNextKeyReadEndsTheProgramAfterTheHandler) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    int raised;  // 0: the terminal is closed instead
    int endsBy;
    console::EndReason reason;
  };
  const Case cases[] = {
      {SIGTERM, SIGTERM, console::EndReason::kTerminated},
      {SIGHUP, SIGHUP, console::EndReason::kHungUp},
      {SIGUSR1, SIGUSR1, console::EndReason::kOtherSignal},
      {0, SIGHUP, console::EndReason::kTerminalGone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raised);
    const std::string reason = "end reason " + std::to_string(static_cast<int>(c.reason));
    const std::string expected = c.raised != 0 ? "still running\n" + reason : reason;
    EXPECT_EXIT(RunOnPseudoTerminal(c.raised), ::testing::KilledBySignal(c.endsBy), expected);
  }
}

}  // namespace
