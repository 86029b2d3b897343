#include "core/terminal_backend.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "core/console_rows.h"
#include "core/cp437.h"
#include "core/screen_writer.h"
#include "core/keymap.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace console {
namespace {

// The signals that end a program. Their handler only notes the first one
// (nothing else is safe inside a handler); the key reading acts on it.
// SIGINT comes only from outside: in raw mode Ctrl-C is a key.
constexpr std::array<int, 8> kEndingSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM};

volatile std::sig_atomic_t pendingEndSignal = 0;

extern "C" void NoteEndSignal(int signalNumber) {
  if (pendingEndSignal == 0) pendingEndSignal = signalNumber;
}

EndReason ReasonFor(int signalNumber) {
  if (signalNumber == SIGTERM) return EndReason::kTerminated;
  if (signalNumber == SIGHUP) return EndReason::kHungUp;
  return EndReason::kOtherSignal;
}

// Reads that find nothing although the terminal said input was there: the
// end of the input, or a terminal that is gone.
constexpr int kEmptyReadsOfALostTerminal = 10;

// Pastes come bracketed, so that the decoder can keep a pasted line end
// from acting as Enter: the terminal description's strings where it has
// them, else xterm's, which other terminals ignore. They go straight to
// the terminal (between two updates ncurses holds nothing unsent; putp's
// buffer would be flushed only at the exit).
void SetBracketedPaste(std::FILE* output, bool on) {
  const char* mode = tigetstr(const_cast<char*>(on ? "BE" : "BD"));
  if (mode == nullptr || mode == reinterpret_cast<const char*>(-1)) mode = on ? "\033[?2004h" : "\033[?2004l";
  std::fputs(mode, output);
  std::fflush(output);
}

bool NamesUtf8(const char* locale) {
  if (locale == nullptr) return false;
  std::string name(locale);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

// Glyphs go out as UTF-8. Only the character type category is taken from
// the environment, so number formatting stays the plain one; without a
// UTF-8 locale configured, the built-in one is used.
void UseUtf8Locale() {
  if (NamesUtf8(std::setlocale(LC_CTYPE, ""))) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Sequences bound whatever the terminal description says: terminals and
// multiplexers send these for keys their descriptions may not name.
struct Binding {
  std::string sequence;
  int code;
};

}  // namespace

int TerminalKey(int code) {
  if (code >= 0 && code <= 255) return code;
  if (code >= keymap::term::kFirst) return code;
  if (code >= KEY_F(1) && code <= KEY_F(60)) return keymap::term::Function(code - KEY_F0);
  namespace term = keymap::term;
  switch (code) {
    case KEY_UP: return term::kUp;
    case KEY_DOWN: return term::kDown;
    case KEY_LEFT: return term::kLeft;
    case KEY_RIGHT: return term::kRight;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return term::kHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return term::kEnd;
    case KEY_PPAGE:
    case KEY_A3: return term::kPageUp;
    case KEY_NPAGE:
    case KEY_C3: return term::kPageDown;
    case KEY_IC: return term::kInsert;
    case KEY_DC: return term::kDelete;
    case KEY_SR: return term::kShiftUp;
    case KEY_SF: return term::kShiftDown;
    case KEY_SLEFT: return term::kShiftLeft;
    case KEY_SRIGHT: return term::kShiftRight;
    case KEY_SHOME: return term::kShiftHome;
    case KEY_SEND: return term::kShiftEnd;
    case KEY_SPREVIOUS: return term::kShiftPageUp;
    case KEY_SNEXT: return term::kShiftPageDown;
    case KEY_SIC: return term::kShiftInsert;
    case KEY_SDC: return term::kShiftDelete;
    case KEY_BACKSPACE: return term::kBackspace;
    case KEY_ENTER: return term::kEnter;
    case KEY_BTAB: return term::kBackTab;
    default: return term::kNone;  // KEY_MOUSE and keys the PC lacks
  }
}

namespace {

std::vector<Binding> Bindings() {
  std::vector<Binding> list = {
      {"\033OP", KEY_F(1)},       {"\033OQ", KEY_F(2)},       {"\033OR", KEY_F(3)},       {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},     {"\033[12~", KEY_F(2)},     {"\033[13~", KEY_F(3)},     {"\033[14~", KEY_F(4)},
      {"\033[A", KEY_UP},         {"\033[B", KEY_DOWN},       {"\033[C", KEY_RIGHT},      {"\033[D", KEY_LEFT},
      {"\033OA", KEY_UP},         {"\033OB", KEY_DOWN},       {"\033OC", KEY_RIGHT},      {"\033OD", KEY_LEFT},
      {"\033[1;2A", KEY_SR},      {"\033[1;2B", KEY_SF},      {"\033[1;2C", KEY_SRIGHT},  {"\033[1;2D", KEY_SLEFT},
      {"\033[1~", KEY_HOME},      {"\033[4~", KEY_END},       {"\033[7~", KEY_HOME},      {"\033[8~", KEY_END},
      {"\033[H", KEY_HOME},       {"\033[F", KEY_END},        {"\033OH", KEY_HOME},       {"\033OF", KEY_END},
      {"\033[2~", KEY_IC},        {"\033[3~", KEY_DC},        {"\033[5~", KEY_PPAGE},     {"\033[6~", KEY_NPAGE},
      {"\033[Z", KEY_BTAB},
      {"\033[1;5D", keymap::term::kCtrlLeft},     {"\033[1;5C", keymap::term::kCtrlRight},
      {"\033[1;5H", keymap::term::kCtrlHome},     {"\033[1;5F", keymap::term::kCtrlEnd},
      {"\033[5;5~", keymap::term::kCtrlPageUp},   {"\033[6;5~", keymap::term::kCtrlPageDown},
  };
  // F5-F10 plain, and F1-F10 with Shift (F13-F22), Ctrl (F25-F34) and Alt
  // (F49-F58) in xterm's form: "Esc [ 1 ; m P" for F1-F4, "Esc [ n ; m ~" after.
  static constexpr std::array<int, 6> kTildeNumbers = {15, 17, 18, 19, 20, 21};
  for (size_t i = 0; i < kTildeNumbers.size(); ++i)
    list.push_back({"\033[" + std::to_string(kTildeNumbers[i]) + "~", KEY_F(static_cast<int>(i) + 5)});
  struct Modifier {
    int parameter;
    int offset;
  };
  for (Modifier m : {Modifier{2, 12}, Modifier{5, 24}, Modifier{3, 48}}) {
    std::string parameter = std::to_string(m.parameter);
    for (int i = 0; i < 4; ++i)
      list.push_back({"\033[1;" + parameter + static_cast<char>('P' + i), KEY_F(i + 1 + m.offset)});
    for (size_t i = 0; i < kTildeNumbers.size(); ++i)
      list.push_back({"\033[" + std::to_string(kTildeNumbers[i]) + ";" + parameter + "~",
                      KEY_F(static_cast<int>(i) + 5 + m.offset)});
  }
  return list;
}

// A capability of the terminal description without its padding delays
// ("$<5>"), which only slow terminals of long ago needed; empty if absent.
std::string Capability(const char* name) {
  const char* text = tigetstr(const_cast<char*>(name));
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return {};
  std::string code;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end != nullptr) {
        at = end;
        continue;
      }
    }
    code += *at;
  }
  return code;
}

std::string Filled(const std::string& code, int first, int second = 0) {
  const char* text = tiparm(code.c_str(), first, second);
  return text != nullptr ? std::string(text) : std::string();
}

std::function<std::string(int)> WithOne(const char* name) {
  std::string code = Capability(name);
  if (code.empty()) return {};
  return [code](int value) { return Filled(code, value); };
}

// The current terminal's codes, as the screen writer wants them.
TerminalCodes CodesOfTerminal() {
  TerminalCodes codes;
  std::string cup = Capability("cup");
  codes.moveTo = [cup](int row, int column) { return Filled(cup, row, column); };
  codes.toColumn = WithOne("hpa");
  codes.toRow = WithOne("vpa");
  codes.forward = WithOne("cuf");
  codes.eraseCharacters = WithOne("ech");
  codes.foreground = WithOne("setaf");
  codes.background = WithOne("setab");
  codes.carriageReturn = Capability("cr");
  codes.normal = Capability("sgr0");
  codes.defaultColours = Capability("op");
  codes.bold = Capability("bold");
  codes.blink = Capability("blink");
  codes.reverse = Capability("rev");
  codes.underline = Capability("smul");
  codes.clearScreen = Capability("clear");
  codes.clearToLineEnd = Capability("el");
  codes.insertLine = Capability("il1");
  codes.deleteLine = Capability("dl1");
  codes.erasesInBackground = tigetflag(const_cast<char*>("bce")) > 0;
  codes.wrapsLate = tigetflag(const_cast<char*>("xenl")) > 0;
  codes.wrapsAtEdge = tigetflag(const_cast<char*>("am")) > 0;
  return codes;
}

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(SCREEN* screen, std::FILE* output, int inputFd, bool handleSignals);
  ~TerminalBackend() override { Shutdown(); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool IsMonochrome() const override { return monochrome_; }
  void Present(const VideoBytes& video, const CursorState& cursor) override;
  KeyEvent ReadKey() override;
  std::optional<KeyEvent> PollKey() override;
  void Bell() override;
  void Pause(int milliseconds) override;
  void Suspend() override;
  void Resume() override;
  void Shutdown() override;
  int InputDescriptor() const override { return active_ && !suspended_ ? inputFd_ : -1; }

 private:
  bool TooSmall() const;
  void Redraw();
  void SendPicture();
  void Send(const std::string& bytes);
  void LetCursesDraw();
  void ShowNotice();
  std::optional<KeyEvent> NextKey(bool block);
  enum class Wait { kReady, kTimedOut, kInterrupted, kHungUp };
  Wait WaitForInput(int timeoutMs);
  [[noreturn]] void EndProgram(EndReason reason, int signalNumber);
  void CatchEndSignals();
  void RestoreSignalActions();
  int64_t NowMs() const;

  SCREEN* screen_;
  int inputFd_;
  bool handleSignals_;
  // Signals ignored when the program started (nohup) stay ignored.
  std::array<struct sigaction, kEndingSignals.size()> previousActions_{};
  std::array<bool, kEndingSignals.size()> caught_{};
  bool ending_ = false;
  bool active_ = true;
  bool suspended_ = false;
  bool monochrome_ = true;
  int colors_ = 0;
  std::FILE* output_;
  // Knows what the terminal shows, to send only the cells that changed.
  ScreenWriter writer_;
  // The picture last sent, to skip a present that changes nothing.
  struct Sent {
    VideoBytes video;
    CursorState cursor;
    int width, height;
  };
  std::optional<Sent> sent_;
  std::optional<std::array<TerminalStyle, 256>> styles_;  // by PC attribute
  std::vector<TerminalRow> rows_;  // the rows of the picture last sent
  int leftOutRow_ = 0;             // and the screen row it left out
  // The last picture the program presented, for redrawing.
  VideoBytes video_{};
  CursorState cursor_{};
  bool noticeShown_ = false;
  int cursorVisibility_ = -1;
  // One escape window, the terminal's: ncurses waits it after an Esc, and
  // the decoder only for sequences that ncurses handed on byte by byte.
  keymap::KeyDecoder decoder_{kTerminalEscapeDelayMs};
  std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

TerminalBackend::TerminalBackend(SCREEN* screen, std::FILE* output, int inputFd, bool handleSignals)
    : screen_(screen), inputFd_(inputFd), handleSignals_(handleSignals), output_(output), writer_(CodesOfTerminal()) {
  set_term(screen_);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  // Draw every update to its end even while keys are waiting.
  typeahead(-1);
  // ESCDELAY in the environment, read by ncurses, is the user's choice.
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kTerminalEscapeDelayMs);
  decoder_ = keymap::KeyDecoder(get_escdelay());
  const char* noColor = std::getenv("NO_COLOR");
  monochrome_ = !has_colors() || (noColor != nullptr && *noColor != '\0');
  if (!monochrome_) {
    start_color();
    use_default_colors();
    colors_ = COLORS;
  }
  for (const Binding& binding : Bindings()) define_key(binding.sequence.c_str(), binding.code);
  // ncurses' one refresh: it sends what it holds back (the switch to the
  // full-screen mode) and finds nothing to send when keys are read later.
  wnoutrefresh(stdscr);
  doupdate();
  SetBracketedPaste(output_, true);
  for (int i = 0; i < kVideoBytes; i += 2) {
    video_[static_cast<size_t>(i)] = ' ';
    video_[static_cast<size_t>(i) + 1] = 0x07;
  }
  if (handleSignals_) CatchEndSignals();
}

void TerminalBackend::CatchEndSignals() {
  pendingEndSignal = 0;
  struct sigaction note {};
  note.sa_handler = NoteEndSignal;
  sigemptyset(&note.sa_mask);
  // Other calls go on after the note; only the wait for a key (ppoll, which
  // is never restarted) wakes up to act on it.
  note.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    struct sigaction& previous = previousActions_[i];
    caught_[i] = sigaction(kEndingSignals[i], nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN &&
                 sigaction(kEndingSignals[i], &note, nullptr) == 0;
  }
}

void TerminalBackend::RestoreSignalActions() {
  for (size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (caught_[i]) sigaction(kEndingSignals[i], &previousActions_[i], nullptr);
    caught_[i] = false;
  }
}

int64_t TerminalBackend::NowMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count();
}

bool TerminalBackend::TooSmall() const { return getmaxx(stdscr) < kColumns || getmaxy(stdscr) < kFewestRows; }

void TerminalBackend::SendPicture() {
  const int height = getmaxy(stdscr);
  const int width = getmaxx(stdscr);
  if (sent_ && sent_->video == video_ && sent_->cursor.column == cursor_.column && sent_->cursor.row == cursor_.row &&
      sent_->cursor.visible == cursor_.visible && sent_->width == width && sent_->height == height)
    return;
  if (!styles_) {
    styles_.emplace();
    for (int attr = 0; attr < 256; ++attr)
      (*styles_)[static_cast<size_t>(attr)] = StyleForAttribute(static_cast<uint8_t>(attr), colors_, monochrome_);
  }
  // A terminal one row short shows the screen without the row it can spare
  // best now; when that row changes, every row below it moves.
  const int leftOut = height < kRows ? RowToLeaveOut(video_, cursor_) : 0;
  // When the row left out changes to or from the last one, the rows
  // between the two move by one on the terminal: a line inserted or
  // deleted moves them there, so they need not be sent again.
  if (sent_ && leftOutRow_ != 0 && leftOut != 0) {
    if (leftOutRow_ < leftOut && leftOut == kRows) Send(writer_.MoveRows(leftOutRow_ - 1, true));
    if (leftOutRow_ > leftOut && leftOutRow_ == kRows) Send(writer_.MoveRows(leftOut - 1, false));
  }
  // Only rows whose video memory changed are made again.
  const bool sameRows = sent_ && leftOut == leftOutRow_ && !rows_.empty();
  if (!sameRows) rows_.assign(static_cast<size_t>(leftOut == 0 ? kRows : kRows - 1), TerminalRow{});
  for (int row = 1; row <= kRows; ++row) {
    const int shownRow = TerminalRowOf(row, leftOut);
    if (shownRow == 0) continue;
    const auto first = video_.begin() + (row - 1) * kColumns * 2;
    if (sameRows && std::equal(first, first + kColumns * 2, sent_->video.begin() + (row - 1) * kColumns * 2)) continue;
    TerminalRow& cells = rows_[static_cast<size_t>(shownRow - 1)];
    for (int column = 0; column < kColumns; ++column) {
      auto at = static_cast<size_t>(((row - 1) * kColumns + column) * 2);
      TerminalCell& cell = cells[static_cast<size_t>(column)];
      cell.style = (*styles_)[video_[at + 1]];
      cell.glyph = cell.style.hidden ? U' ' : cp437::ToUnicode(video_[at]);
      cell.style.hidden = false;
    }
  }
  sent_ = Sent{video_, cursor_, width, height};
  leftOutRow_ = leftOut;
  std::optional<TerminalPosition> place;
  if (cursor_.visible) {
    const int row = std::clamp(cursor_.row, 1, kRows);
    // RowToLeaveOut keeps a shown cursor's row; were it left out all the
    // same, the cursor would wait on the row above.
    int shownRow = TerminalRowOf(row, leftOut);
    if (shownRow == 0) shownRow = row - 1;
    place = TerminalPosition{shownRow - 1, std::clamp(cursor_.column, 1, kColumns) - 1};
  }
  // The picture is drawn from the top left; rows and columns the terminal
  // has beyond it stay blank.
  Send(writer_.Update(rows_, width, height, place));
  const int visibility = cursor_.visible ? 1 : 0;
  if (visibility != cursorVisibility_) {
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
}

void TerminalBackend::Send(const std::string& bytes) {
  if (bytes.empty()) return;
  std::fwrite(bytes.data(), 1, bytes.size(), output_);
  std::fflush(output_);
}

// ncurses draws what the backend does not (the notice, the terminal's
// first and last state), from the normal rendition; it clears the screen
// first, so what the backend knew the terminal to show is gone.
void TerminalBackend::LetCursesDraw() {
  Send(writer_.Normal());
  writer_.Forget();
  sent_.reset();
  clearok(curscr, TRUE);
}

void TerminalBackend::ShowNotice() {
  LetCursesDraw();
  werase(stdscr);
  int width = getmaxx(stdscr);
  int height = getmaxy(stdscr);
  auto lines = SizeNoticeLines(width, height);
  int top = std::max(0, (height - static_cast<int>(lines.size())) / 2);
  for (size_t i = 0; i < lines.size(); ++i) {
    int length = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + static_cast<int>(i), std::max(0, (width - length) / 2), lines[i].c_str(), width);
  }
  if (cursorVisibility_ != 0) {
    curs_set(0);
    cursorVisibility_ = 0;
  }
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = true;
}

void TerminalBackend::Present(const VideoBytes& video, const CursorState& cursor) {
  video_ = video;
  cursor_ = cursor;
  if (!active_ || suspended_) return;
  set_term(screen_);
  if (TooSmall()) {
    if (!noticeShown_) ShowNotice();
    return;
  }
  noticeShown_ = false;
  SendPicture();
}

// Everything again, as after a resize or a child program. ncurses has its
// own refresh first (after a child program it takes the terminal back
// with it), so that it finds nothing left to send at the next key read.
void TerminalBackend::Redraw() {
  LetCursesDraw();
  werase(stdscr);
  wnoutrefresh(stdscr);
  doupdate();
  noticeShown_ = false;
  cursorVisibility_ = -1;
  Present(video_, cursor_);
}

// The keys ncurses holds or the terminal has sent are taken without
// waiting; only then does the backend wait, in ppoll with the end signals
// let through, so that a signal noted at any moment is acted on before the
// next wait or ends the wait.
std::optional<KeyEvent> TerminalBackend::NextKey(bool block) {
  set_term(screen_);
  int emptyReads = 0;
  while (true) {
    if (handleSignals_ && pendingEndSignal != 0) EndProgram(ReasonFor(pendingEndSignal), pendingEndSignal);
    if (auto key = decoder_.Next()) {
      // While the notice shows, keys are read but do not reach the program.
      if (!TooSmall()) return key;
      continue;
    }
    wtimeout(stdscr, 0);
    const int input = wgetch(stdscr);
    const int64_t now = NowMs();
    if (input != ERR) {
      emptyReads = 0;
      if (input == KEY_RESIZE) {
        Redraw();
        continue;
      }
      decoder_.Feed(TerminalKey(input), now);
      continue;
    }
    // ncurses hands out an Esc with nothing behind it only once its escape
    // delay has passed.
    decoder_.EscapeWindowPassed();
    if (decoder_.HasKey()) continue;
    const auto deadline = decoder_.Deadline();
    if (!deadline && !block) return std::nullopt;
    const int timeout = deadline ? static_cast<int>(std::max<int64_t>(0, *deadline - now + 1)) : -1;
    switch (WaitForInput(timeout)) {
      case Wait::kTimedOut:
        if (deadline) decoder_.Expire(NowMs());
        break;
      case Wait::kInterrupted:
        break;
      case Wait::kReady:
        if (++emptyReads > kEmptyReadsOfALostTerminal) EndProgram(EndReason::kTerminalGone, SIGHUP);
        break;
      case Wait::kHungUp:
        EndProgram(EndReason::kTerminalGone, SIGHUP);
    }
  }
}

TerminalBackend::Wait TerminalBackend::WaitForInput(int timeoutMs) {
  sigset_t held;
  sigset_t previous;
  sigemptyset(&held);
  for (int s : kEndingSignals) sigaddset(&held, s);
  sigaddset(&held, SIGWINCH);
  sigprocmask(SIG_BLOCK, &held, &previous);
  // Held from here on, a signal can only come inside ppoll and end it.
  if (handleSignals_ && pendingEndSignal != 0) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return Wait::kInterrupted;
  }
  struct pollfd input {};
  input.fd = inputFd_;
  input.events = POLLIN;
  struct timespec limit {};
  limit.tv_sec = timeoutMs / 1000;
  limit.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1'000'000L;
  const int ready = ppoll(&input, 1, timeoutMs < 0 ? nullptr : &limit, &previous);
  const int error = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (ready < 0) return error == EINTR || error == EAGAIN || error == ENOMEM ? Wait::kInterrupted : Wait::kHungUp;
  if (ready == 0) return Wait::kTimedOut;
  if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return Wait::kHungUp;
  return Wait::kReady;
}

// The terminal first, so the user has it back at once; then the program's
// own last words (a rescue of unsaved work), while further end signals are
// still only noted; then the end the signal itself gives.
void TerminalBackend::EndProgram(EndReason reason, int signalNumber) {
  ending_ = true;
  Shutdown();
  if (EndRequestHandler handler = CurrentEndRequestHandler()) handler(reason);
  struct sigaction defaults {};
  defaults.sa_handler = SIG_DFL;
  sigemptyset(&defaults.sa_mask);
  sigaction(signalNumber, &defaults, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signalNumber);
  std::_Exit(128 + signalNumber);
}

KeyEvent TerminalBackend::ReadKey() {
  if (!active_) return CharKey(key::kEsc);
  return *NextKey(true);
}

std::optional<KeyEvent> TerminalBackend::PollKey() {
  if (!active_ || suspended_) return std::nullopt;
  return NextKey(false);
}

void TerminalBackend::Bell() {
  if (!active_ || suspended_) return;
  set_term(screen_);
  beep();
}

void TerminalBackend::Pause(int milliseconds) {
  if (milliseconds > 0) napms(milliseconds);
}

void TerminalBackend::Suspend() {
  if (!active_ || suspended_) return;
  set_term(screen_);
  LetCursesDraw();
  SetBracketedPaste(output_, false);
  def_prog_mode();
  endwin();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!active_ || !suspended_) return;
  set_term(screen_);
  suspended_ = false;
  reset_prog_mode();
  SetBracketedPaste(output_, true);
  Redraw();
  flushinp();
  decoder_.Clear();
}

void TerminalBackend::Shutdown() {
  if (!active_) return;
  active_ = false;
  set_term(screen_);
  if (handleSignals_ && !ending_) RestoreSignalActions();
  if (!suspended_) {
    LetCursesDraw();
    flushinp();
    SetBracketedPaste(output_, false);
    endwin();
  }
  delscreen(screen_);
  screen_ = nullptr;
}

}  // namespace

TerminalStyle StyleForAttribute(uint8_t attr, int colors, bool monochrome) {
  TerminalStyle style;
  int foreground = attr & 0x07;
  int background = (attr >> 4) & 0x07;
  bool bright = (attr & 0x08) != 0;
  style.blink = (attr & 0x80) != 0;
  if (monochrome || colors < 8) {
    if (foreground == 0 && background == 0) {
      style.hidden = true;
      style.blink = false;
      return style;
    }
    style.reverse = (background == 7 && foreground != 7) || (background != 0 && foreground == 0);
    style.underline = foreground == 1 && background == 0;
    style.bold = bright;
    return style;
  }
  // The plain grey on black is the terminal's own colours.
  if ((attr & 0x7F) == 0x07) return style;
  // PC colour numbers run blue, green, cyan, red; ANSI ones red, green, yellow, blue.
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  style.background = kAnsi[static_cast<size_t>(background)];
  style.foreground = kAnsi[static_cast<size_t>(foreground)];
  if (bright) {
    if (colors >= 16)
      style.foreground += 8;
    else
      style.bold = true;
  }
  return style;
}

std::vector<std::string> SizeNoticeLines(int width, int height) {
  std::string need = "Zelvora needs a terminal of at least 80 x 24;";
  std::string have = "this one is " + std::to_string(width) + " x " + std::to_string(height);
  if (static_cast<int>(need.size() + 1 + have.size()) <= width) return {need + " " + have};
  return {need, have};
}

std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error) {
  UseUtf8Locale();
  const char* type = options.terminalType != nullptr ? options.terminalType : std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    error = "TERM is not set";
    return nullptr;
  }
  SCREEN* screen = newterm(type, options.output != nullptr ? options.output : stdout,
                           options.input != nullptr ? options.input : stdin);
  if (screen == nullptr) {
    error = "no terminal description for TERM=" + std::string(type);
    return nullptr;
  }
  // A full-screen program needs a terminal that can place the cursor.
  const char* moveCursor = tigetstr(const_cast<char*>("cup"));
  if (moveCursor == nullptr || moveCursor == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(screen);
    error = "the terminal TERM=" + std::string(type) + " cannot place the cursor";
    return nullptr;
  }
  std::FILE* input = options.input != nullptr ? options.input : stdin;
  return std::make_unique<TerminalBackend>(screen, options.output != nullptr ? options.output : stdout, fileno(input),
                                           options.handleSignals);
}

bool UseTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("This program needs a terminal: its standard input and output must be one.\n", stderr);
    return false;
  }
  std::string error;
  auto backend = OpenTerminal(TerminalOptions{}, error);
  if (!backend) {
    std::fprintf(stderr, "This program cannot use the terminal: %s.\n", error.c_str());
    return false;
  }
  InstallBackend(std::move(backend));
  return true;
}

}  // namespace console
