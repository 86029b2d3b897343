// One program running in a terminal of its own, for end-to-end tests: a
// tmux server on a private socket holds an 80 x 25 (or any size) window;
// the test types with send-keys and reads the screen with capture-pane.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

struct SessionOptions {
  std::string term = "xterm-256color";  // TERM in the program's environment
  int width = 80;
  int height = 25;
  // More variables for the program, e.g. {"NO_COLOR", "1"}. NO_COLOR is
  // empty (unset for the program) unless given here; XDG_STATE_HOME is a
  // directory of the session's own.
  std::vector<std::pair<std::string, std::string>> environment;
  // When set, the program runs under faketime at this time ("2024-02-29 12:00:00").
  std::string fakeTime;
  // The program's current directory; empty for the test's own.
  std::string workingDirectory;
};

struct ExitInfo {
  int status = -1;  // as a shell reports it: 128 + n when signal n ended the program
  int signal = 0;   // that signal, or 0
};

// A new empty directory below the system's temporary directory; an empty
// path when none could be made.
std::filesystem::path MakeTemporaryDirectory();
// FOOD.NTX and its key files, copied from the distribution directory `dist`
// into `to`.
void CopyFoodFiles(const std::filesystem::path& dist, const std::filesystem::path& to);

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether tmux can be run at all (tests skip without it).
  static bool TmuxAvailable();
  static bool FakeTimeAvailable();

  // Starts the command (program and arguments; no text is given to a shell).
  bool Start(const std::vector<std::string>& command, const SessionOptions& options = {});

  // Keys by tmux name ("M-F2", "S-Up", "Escape", "x"), sent together.
  bool SendKeys(const std::vector<std::string>& keys);
  // Raw bytes as the terminal would send them, e.g. "\x1bx".
  bool SendBytes(std::string_view bytes);
  // Text typed literally (UTF-8).
  bool SendText(std::string_view text);
  // Text pasted as a terminal pastes it: bracketed when the program asked
  // for that, line feeds sent as CR.
  bool Paste(std::string_view text);

  // The screen as text, one line a row; with escapes, the colours and
  // attributes as SGR sequences.
  std::string Capture(bool withEscapes = false) const;
  std::vector<std::string> Lines() const;
  // Polls the screen until the text shows, or the time is up (long enough
  // for a machine busy with other tests).
  bool WaitForText(std::string_view text, std::chrono::milliseconds timeout = 15s) const;
  bool WaitUntil(const std::function<bool(const std::string& screen)>& done,
                 std::chrono::milliseconds timeout = 15s) const;

  // A tmux format of the pane, e.g. "#{alternate_on}".
  std::string Format(std::string_view format) const;
  // The process of the pane: the shell that waits for the program.
  int PanePid() const;
  bool Resize(int width, int height);
  // Waits for the program to end; nothing when it is still running.
  std::optional<ExitInfo> WaitForExit(std::chrono::milliseconds timeout = 15s) const;
  // Ends the server and everything in it; also done on destruction.
  void Kill();

  const std::string& Directory() const { return directory_; }

 private:
  struct Result {
    int status = -1;
    std::string output;
  };
  Result Tmux(const std::vector<std::string>& arguments) const;
  std::string StatusFile() const { return directory_ + "/exit-status"; }

  std::string socket_;
  std::string directory_;  // private directory: configuration, scratch files
  bool running_ = false;
};

// Runs a program (no shell) and gives its exit status and standard output.
int RunProgram(const std::vector<std::string>& command, std::string* output = nullptr);

}  // namespace e2e
