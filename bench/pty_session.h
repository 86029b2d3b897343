// A program run in a pseudo-terminal of 80 x 25, for the benchmarks that
// time what a user would see: its output is read as it comes, keys are
// written to it, and its end is waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The child's peak resident set (getrusage) is not given: it counts the
// copy of the parent made by the fork, before the program was run.
struct Ending {
  int status = -1;  // as waitpid gives it
};

class Session {
 public:
  Session() = default;
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs argv[0] with the arguments, in `directory`, with exactly the
  // environment given ("NAME=value").
  bool Start(const std::vector<std::string>& argv, const std::string& directory,
             const std::vector<std::string>& environment);
  bool Write(std::string_view bytes);

  // Reads until `text` has appeared in the output since the last Forget;
  // false when the time is up or the program ended first.
  bool ReadUntil(std::string_view text, milliseconds timeout);
  // Reads until nothing came for `quiet` (or `limit` passed); the bytes read.
  size_t Drain(milliseconds quiet, milliseconds limit);
  // The time until the next byte of output arrives; nothing on a timeout.
  std::optional<double> SecondsToNextByte(milliseconds timeout);
  // Forgets the output read so far (ReadUntil looks only at what follows).
  void Forget() { output_.clear(); }
  size_t BytesRead() const { return totalBytes_; }

  // The resident set of the running program (/proc/PID/status VmRSS), kB.
  long ResidentKb() const;
  // Waits for the end, reading the output meanwhile.
  std::optional<Ending> WaitForEnd(milliseconds timeout);
  void Kill();

 private:
  // Reads what is there within `wait`; false when nothing came.
  bool ReadSome(milliseconds wait);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  size_t totalBytes_ = 0;
};

}  // namespace pty
