/*
 * Runs a child program behind a pseudo-terminal, gathers its output and collects its exit status.
 * Start sets pid_ and master_; ReadSome does the reading, and the timed waits loop around it.
 * ReadUntil searches output_, while Drain compares totalBytes_, so clearing output_ leaves the
 * byte counts alone. Once WaitForEnd has seen the end, both handles are -1 and the destructor's
 * Kill has nothing left to do.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace pty {

namespace {

int RemainingMs(Clock::time_point deadline) {
  // The cast drops fractions, so 0.9 ms left counts as expired. A negative result must not get
  // out, because poll would take it as a wait without end.
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Session::~Session() { Kill(); }

bool Session::Start(const std::vector<std::string>& argv, const std::string& directory,
                    const std::vector<std::string>& environment) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);

  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(&master_, nullptr, nullptr, &size);
  if (pid < 0) return false;
  if (pid == 0) {
    // Only the child gets here. _exit skips the exit handlers and stdio buffers copied from the
    // parent, which would otherwise run or be written twice. The parent's Start still returns
    // true; a failure shows up later as exit status 126 or 127.
    if (chdir(directory.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  pid_ = pid;
  output_.clear();
  totalBytes_ = 0;
  return true;
}

bool Session::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // The terminal may take only part of the bytes, so the rest is offered again.
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool Session::ReadSome(milliseconds wait) {
  struct pollfd ready {master_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
  std::array<char, 65536> buffer;
  // On Linux the read fails once the child's side is closed, so false means either silence or a
  // closed terminal.
  const ssize_t got = read(master_, buffer.data(), buffer.size());
  if (got <= 0) return false;
  output_.append(buffer.data(), static_cast<size_t>(got));
  totalBytes_ += static_cast<size_t>(got);
  return true;
}

bool Session::ReadUntil(std::string_view text, milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (output_.find(text) == std::string::npos) {
    if (RemainingMs(deadline) == 0) return false;
    if (!ReadSome(milliseconds(RemainingMs(deadline)))) {
      // Nothing within the time, or the terminal closed: the program ended.
      if (RemainingMs(deadline) > 0) return false;
    }
  }
  return true;
}

size_t Session::Drain(milliseconds quiet, milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  const size_t before = totalBytes_;
  while (RemainingMs(deadline) > 0 && ReadSome(quiet)) {
  }
  return totalBytes_ - before;
}

std::optional<double> Session::SecondsToNextByte(milliseconds timeout) {
  const Clock::time_point start = Clock::now();
  struct pollfd ready {master_, POLLIN, 0};
  if (poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ReadSome(milliseconds(0));
  return seconds;
}

long Session::ResidentKb() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The search from position 0 is a prefix test; strtol skips the padding after the 6 characters
    // and stops before the unit.
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return 0;
}

std::optional<Ending> Session::WaitForEnd(milliseconds timeout) {
  if (pid_ < 0) return std::nullopt;
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // The process is reaped, so its number may be reused; forgetting it keeps Kill from
      // signalling a stranger.
      pid_ = -1;
      close(master_);
      master_ = -1;
      return Ending{status};
    }
    if (done < 0 || RemainingMs(deadline) == 0) return std::nullopt;
    // Reading keeps the program from blocking on a full terminal; the
    // short wait keeps the end's moment precise.
    if (!ReadSome(milliseconds(0))) {
      struct timespec pause {0, 50'000};
      nanosleep(&pause, nullptr);
    }
  }
}

void Session::Kill() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    // Reaps the child so that no zombie stays; SIGKILL cannot be caught, so no time limit is set.
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
}

}  // namespace pty
