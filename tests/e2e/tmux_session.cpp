/*
 * Runs a program inside a detached tmux server on a private socket, types to it and reads back its
 * screen. Start writes a tmux configuration and launches the command through env and a small
 * shell. Keys, text, pastes and screen reads then each run a short-lived tmux client through
 * RunProgram, which needs the pane that Start made. WaitUntil polls the screen, while WaitForExit
 * polls a file in which the shell leaves the exit status. Kill notes the pane's processes, ends
 * the server and waits for them, so that directories can be removed afterwards.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// Session name given to new-session and aimed at by every later command. One fixed name is enough,
// because each TmuxSession talks to a server of its own.
constexpr const char* kTarget = "e2e";

std::string Hex(std::string_view bytes) {
  static constexpr const char* kDigits = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    // Plain char may be signed: without the cast a byte such as 0x82 would be negative and index
    // before the digit table.
    auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A program that cannot be found gives 127 from the child of RunProgram, so it counts as not
// running.
bool ProgramRuns(const std::vector<std::string>& command) {
  std::string ignored;
  return RunProgram(command, &ignored) == 0;
}

}  // namespace

// The command must not be empty, as its first element is the program to find on the PATH. The
// result is the exit status, 127 when the program could not be executed, and -1 when the pipe or
// fork failed or a signal ended the child. On a failed pipe or fork, output is left untouched.
int RunProgram(const std::vector<std::string>& command, std::string* output) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    // Only standard output is collected; error messages are dropped, so they never mix with a
    // captured screen.
    int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDERR_FILENO);
    }
    close(pipeFds[0]);
    close(pipeFds[1]);
    // A test run from inside tmux must still reach its own server.
    unsetenv("TMUX");
    std::vector<char*> argv;
    for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process, which would
    // otherwise run or be flushed twice.
    _exit(127);
  }
  // The parent must give up its write end first, or read would never see the end of the output.
  close(pipeFds[1]);
  std::string text;
  char buffer[4096];
  ssize_t got;
  // The pipe is drained before waitpid: a child with more output than the pipe holds would block
  // on writing and never end.
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
    if (got > 0) text.append(buffer, static_cast<size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (output != nullptr) *output = std::move(text);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path MakeTemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-e2e-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so the string it was given holds the real name
  // afterwards.
  return mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
}

void CopyFoodFiles(const std::filesystem::path& dist, const std::filesystem::path& to) {
  // copy_file throws when a source is missing or a target already exists, so the target directory
  // must not hold these files yet.
  for (const char* name : {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX"}) std::filesystem::copy_file(dist / name, to / name);
}

TmuxSession::TmuxSession() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, the counter the sessions within
  // one of them.
  socket_ = "zelvora-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  directory_ = MakeTemporaryDirectory().string();
}

TmuxSession::~TmuxSession() {
  Kill();
  if (!directory_.empty()) {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
}

bool TmuxSession::TmuxAvailable() { return ProgramRuns({"tmux", "-V"}); }

namespace {

// libfaketime itself, preloaded without the faketime wrapper: the wrapper
// sets up shared semaphores (sem_open) that fail now and then when many
// sessions start at once.
std::string FakeTimeLibrary() {
  std::error_code error;
  // Looks one level below /usr/lib, where the directory name depends on the architecture. If
  // /usr/lib cannot be opened the loop has nothing to visit and the result is empty.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib", error)) {
    const std::filesystem::path library = entry.path() / "faketime" / "libfaketime.so.1";
    if (std::filesystem::exists(library, error)) return library.string();
  }
  return {};
}

}  // namespace

bool TmuxSession::FakeTimeAvailable() { return !FakeTimeLibrary().empty(); }

TmuxSession::Result TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-L", socket_};
  command.insert(command.end(), arguments.begin(), arguments.end());
  Result result;
  result.status = RunProgram(command, &result.output);
  return result;
}

bool TmuxSession::Start(const std::vector<std::string>& command, const SessionOptions& options) {
  // A session holds one server at a time; a second Start is refused until Kill has cleared
  // running_.
  if (directory_.empty() || command.empty() || running_) return false;
  std::string config = directory_ + "/tmux.conf";
  {
    std::ofstream out(config);
    // The pane stays after the program ends, so its exit status can be read;
    // no status line, so the pane has the whole window.
    out << "set -g remain-on-exit on\n"
           "set -g escape-time 10\n"
           "set -g status off\n"
           "set -g history-limit 200\n"
           "set -g default-terminal \""
        << options.term << "\"\n";
    if (!out) return false;
  }
  std::vector<std::string> arguments = {"-f", config, "new-session", "-d", "-s", kTarget,
                                        "-x", std::to_string(options.width), "-y", std::to_string(options.height)};
  if (!options.workingDirectory.empty()) {
    arguments.push_back("-c");
    arguments.push_back(options.workingDirectory);
  }
  // env runs the program in place (same process), with exactly these variables changed.
  arguments.push_back("--");
  arguments.push_back("env");
  arguments.push_back("TERM=" + options.term);
  // env applies assignments in order and the last one wins, so a default added after the test's
  // own value would replace it. These flags hold the defaults back.
  bool noColorGiven = false;
  bool stateHomeGiven = false;
  for (const auto& [name, value] : options.environment) {
    arguments.push_back(name + "=" + value);
    if (name == "NO_COLOR") noColorGiven = true;
    if (name == "XDG_STATE_HOME") stateHomeGiven = true;
  }
  if (!noColorGiven) arguments.push_back("NO_COLOR=");
  // The program's state files stay in the session's directory unless the
  // test shares one between sessions.
  if (!stateHomeGiven) arguments.push_back("XDG_STATE_HOME=" + directory_ + "/state");
  if (!options.fakeTime.empty()) {
    // "@": the clock starts at that moment and runs on, as faketime(1) sets it.
    arguments.push_back("LD_PRELOAD=" + FakeTimeLibrary());
    arguments.push_back("FAKETIME=@" + options.fakeTime);
  }
  // A shell around the program records its exit status; the status file's
  // path and the program's arguments reach it as arguments, never as text
  // of the script. (tmux's own pane_dead_status is sometimes never set.)
  arguments.push_back("/bin/sh");
  arguments.push_back("-c");
  // $0 is the status file and "$@" the program with its arguments. The status goes to a second
  // file that mv renames into place, so WaitForExit sees either no file or a complete one: a
  // program ending with 3 leaves "3".
  arguments.push_back("\"$@\"; status=$?; echo $status > \"$0.new\" && mv \"$0.new\" \"$0\"; exit $status");
  arguments.push_back(StatusFile());
  arguments.insert(arguments.end(), command.begin(), command.end());
  // new-session -d returns once the session exists, not when the program has drawn anything;
  // callers must wait for text before they type.
  running_ = Tmux(arguments).status == 0;
  return running_;
}

bool TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", kTarget};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  return Tmux(arguments).status == 0;
}

bool TmuxSession::SendBytes(std::string_view bytes) {
  std::vector<std::string> arguments = {"send-keys", "-t", kTarget, "-H"};
  std::string hex = Hex(bytes);
  // Hex gives two digits a byte, so each pair becomes one argument: "\x1bx" is sent as 1b and 78.
  for (size_t i = 0; i < hex.size(); i += 2) arguments.push_back(hex.substr(i, 2));
  return Tmux(arguments).status == 0;
}

bool TmuxSession::SendText(std::string_view text) {
  // With -l a text such as "Enter" is typed letter by letter instead of being taken as a key name,
  // and "--" lets the text begin with a dash.
  return Tmux({"send-keys", "-t", kTarget, "-l", "--", std::string(text)}).status == 0;
}

bool TmuxSession::Paste(std::string_view text) {
  if (Tmux({"set-buffer", "-b", "paste", "--", std::string(text)}).status != 0) return false;
  // -p allows bracketed paste and -d drops the buffer after use.
  return Tmux({"paste-buffer", "-p", "-d", "-b", "paste", "-t", kTarget}).status == 0;
}

std::string TmuxSession::Capture(bool withEscapes) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", kTarget};
  if (withEscapes) arguments.push_back("-e");
  return Tmux(arguments).output;
}

std::vector<std::string> TmuxSession::Lines() const {
  std::vector<std::string> lines;
  std::string screen = Capture();
  size_t start = 0;
  // Empty rows are kept so that an index is a screen row, but the final line feed adds none:
  // "a\n\nb\n" gives "a", "" and "b".
  while (start < screen.size()) {
    size_t end = screen.find('\n', start);
    if (end == std::string::npos) end = screen.size();
    lines.push_back(screen.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool TmuxSession::WaitUntil(const std::function<bool(const std::string&)>& done,
                            std::chrono::milliseconds timeout) const {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The screen is looked at before the clock, so even a zero timeout gets one check.
    if (done(Capture())) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(5ms);
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return WaitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, timeout);
}

std::string TmuxSession::Format(std::string_view format) const {
  // The line end is stripped so that callers can compare with a bare "1" or "0".
  std::string out = Tmux({"display-message", "-p", "-t", kTarget, std::string(format)}).output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// No answer from tmux turns into 0, which ProcessTree treats as no process.
int TmuxSession::PanePid() const { return std::atoi(Format("#{pane_pid}").c_str()); }

bool TmuxSession::Resize(int width, int height) {
  return Tmux({"resize-window", "-t", kTarget, "-x", std::to_string(width), "-y", std::to_string(height)}).status == 0;
}

std::optional<ExitInfo> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (true) {
    std::ifstream in(StatusFile());
    int status = 0;
    if (in >> status) {
      ExitInfo info;
      info.status = status;
      // Undoes the shell's convention: 137 means signal 9.
      if (status > 128) info.signal = status - 128;
      return info;
    }
    if (std::chrono::steady_clock::now() > until) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

namespace {

// The pid and its descendants, as /proc lists them.
std::vector<int> ProcessTree(int pid) {
  std::vector<int> tree;
  if (pid <= 0) return tree;
  tree.push_back(pid);
  // The list grows while it is walked, so children of children are found too; indexing stays valid
  // when push_back moves the elements.
  for (size_t i = 0; i < tree.size(); ++i) {
    const std::string task = std::to_string(tree[i]);
    std::ifstream children("/proc/" + task + "/task/" + task + "/children");
    for (int child = 0; children >> child;) tree.push_back(child);
  }
  return tree;
}

// Gone, or a zombie waiting for its parent.
bool ProcessEnded(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The command name stands in parentheses and may itself contain some, so the search is for the
  // last one. In "42 (a) b) Z 1" the state letter is two places after it.
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

}  // namespace

void TmuxSession::Kill() {
  if (!running_) return;
  // Must come before kill-server: afterwards there is no server left to ask for the pane's pid.
  const std::vector<int> processes = ProcessTree(PanePid());
  Tmux({"kill-server"});
  running_ = false;
  // A program hung up with unsaved work writes its rescue files on the way
  // out: the test's directory must outlive it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // One deadline of five seconds covers all the processes together, so a stuck one cannot hold up
  // the test for long.
  for (int pid : processes)
    while (!ProcessEnded(pid) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace e2e
