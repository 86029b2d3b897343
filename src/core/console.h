// The PC text console: 80 x 25 video memory, a text window with cursor,
// the keyboard as the BIOS reports it, tones and pauses.
//
// Everything above this layer writes video memory directly. The backend
// brings the real display up to date only when a person could look at it:
// before blocking for a key, before a pause, before handing the terminal to
// a child program and at shutdown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kVideoBytes = kColumns * kRows * 2;

using VideoBytes = std::array<uint8_t, kVideoBytes>;

// One key as the BIOS keyboard delivers it: an ordinary key has its
// character; an extended key has character 0 and its scan code.
struct KeyEvent {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool shifted = false;  // a Shift key was held (reported for arrow keys)
};

inline constexpr KeyEvent CharKey(uint8_t ch) { return KeyEvent{ch, 0, false}; }
inline constexpr KeyEvent ExtKey(uint8_t scan, bool shifted = false) {
  return KeyEvent{0, scan, shifted};
}

struct CursorState {
  int column = 1;  // screen column, 1-based
  int row = 1;     // screen row, 1-based
  bool visible = false;
};

// A display and keyboard. The terminal backend talks to a real terminal;
// the headless backend serves tests.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsMonochrome() const = 0;
  // Makes the display show video memory and the cursor.
  virtual void Present(const VideoBytes& video, const CursorState& cursor) = 0;
  // Blocks until a key arrives.
  virtual KeyEvent ReadKey() = 0;
  // A key that has already been typed, without blocking.
  virtual std::optional<KeyEvent> PollKey() = 0;
  virtual void Bell() = 0;
  virtual void Pause(int milliseconds) = 0;
  // Hands the terminal to a child program, and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Gives the terminal back in its normal state; idempotent.
  virtual void Shutdown() = 0;
  // The descriptor keys arrive on, for a wait on other things besides;
  // -1 when there is none.
  virtual int InputDescriptor() const { return -1; }
};

// Selects the backend; the previous one is shut down.
void InstallBackend(std::unique_ptr<Backend> backend);
// Installs the terminal backend on the program's own terminal. False, with
// the reason written to standard error, when standard input or output is
// not a terminal or the terminal cannot be used.
bool UseTerminal();
Backend& CurrentBackend();
bool HasBackend();

// Video memory: cell (c, r) at byte (r - 1) * 160 + (c - 1) * 2.
VideoBytes& VideoMemory();
// 7 on a monochrome display, 3 otherwise.
int VideoMode();

// Text window, in 1-based screen cells. Positions are window-relative.
void SetWindow(int left, int top, int right, int bottom);
struct WindowRect {
  int left, top, right, bottom;
};
WindowRect Window();
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void ClearWindow();
void ClearToEndOfLine();
void InsertLine();
void DeleteLine();
// Writes characters at the cursor; CR returns to column 1, LF moves down a
// line (scrolling on the last line), BS moves left, BEL rings; every other
// byte is a code page 437 glyph. Output wraps at the window's right edge.
void WriteText(std::string_view text);
void WriteLineEnd();

// Text colour: foreground 0-15 (16 and up add blink), background 0-7.
void SetTextColor(int foreground);
void SetTextBackground(int background);
uint8_t TextAttr();
void SetTextAttr(uint8_t attr);

// Cursor shape as scan lines; a start line with bit 5 set hides it.
void SetCursorShape(int startLine, int endLine);
bool CursorVisible();

// Keyboard: one byte at a time, extended keys as 0 then the scan code.
uint8_t ReadKeyByte();
bool KeyWaiting();
// The backend's InputDescriptor: a wait that also watches it ends when a
// key may be there (KeyWaiting tells).
int InputDescriptor();
// Bit 0 right Shift, bit 1 left Shift: set when the key just read was
// typed with Shift held.
uint8_t ShiftState();

void ToneOn(int hertz);
void ToneOff();
void Wait(int milliseconds);

// Brings the display up to date now.
void Present();
// Terminal to a child program and back; Resume redraws everything and
// drops keys typed meanwhile.
void Suspend();
void Resume();
// Restores the terminal for good (normal exit, fatal exit, signals).
void Shutdown();

// Why the terminal backend ends the program on its own: a signal that ends
// a program arrived, or the terminal went away under it. Signals only leave
// a note; the backend acts on it at the next key read, so no signal cuts
// into a save.
enum class EndReason {
  kTerminated,    // SIGTERM
  kHungUp,        // SIGHUP
  kTerminalGone,  // reads fail (EIO, end of file), with or without SIGHUP
  kOtherSignal,   // SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM
};
// Called once on such an end, after the terminal has been given back and
// before the program ends as the signal would have ended it (a lost
// terminal ends it as SIGHUP does). It must neither draw nor read keys;
// further end signals meanwhile are only noted.
using EndRequestHandler = void (*)(EndReason reason);
void SetEndRequestHandler(EndRequestHandler handler);
EndRequestHandler CurrentEndRequestHandler();

}  // namespace console
