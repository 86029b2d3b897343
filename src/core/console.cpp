/*
 * Keeps a text screen in memory as pairs of character and attribute bytes, and passes it to a
 * replaceable backend. Writing, scrolling and clearing change only that memory; Present sends the
 * whole picture, and the calls that wait, ring or give up the terminal do so first. Keys from the
 * backend are turned into bytes in a queue, which ReadKeyByte empties one at a time. All calls
 * share the one state behind State().
 */
#include "core/console.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "core/key_codes.h"

namespace console {
namespace {

// The cursor is held in screen coordinates and moves within window, whereas callers of GotoXY,
// WhereX and WhereY count from the window's corner.
struct ConsoleState {
  VideoBytes video{};
  std::unique_ptr<Backend> backend;
  WindowRect window{1, 1, kColumns, kRows};
  int cursorX = 1;  // screen column
  int cursorY = 1;  // screen row
  bool cursorVisible = true;
  uint8_t textAttr = 0x07;
  std::deque<uint8_t> pendingBytes;
  bool lastKeyShifted = false;
  bool toneOn = false;
  // A beep of several tones rings the bell once: the bell is rung again
  // only after the program has read a key.
  bool rungSinceKey = false;
};

ConsoleState& State() {
  // Built on first use, so the console can be called while other globals are still being
  // constructed.
  static ConsoleState state;
  return state;
}

// Columns and rows count from 1 and a cell takes two bytes: column 3 of row 1 starts at byte 4.
int CellOffset(int column, int row) { return (row - 1) * kColumns * 2 + (column - 1) * 2; }

void FillRow(int row, int left, int right, uint8_t attr) {
  auto& video = State().video;
  for (int c = left; c <= right; ++c) {
    int at = CellOffset(c, row);
    video[at] = ' ';
    video[at + 1] = attr;
  }
}

void CopyRow(int fromRow, int toRow, int left, int right) {
  auto& video = State().video;
  int width = (right - left + 1) * 2;
  std::copy_n(video.begin() + CellOffset(left, fromRow), width, video.begin() + CellOffset(left, toRow));
}

void ScrollUp() {
  auto& s = State();
  // Runs downwards so that each row is copied before it is overwritten.
  for (int r = s.window.top; r < s.window.bottom; ++r) CopyRow(r + 1, r, s.window.left, s.window.right);
  FillRow(s.window.bottom, s.window.left, s.window.right, s.textAttr);
}

// Keeps the column; going back to the left edge is up to the caller.
void LineFeed() {
  auto& s = State();
  if (s.cursorY < s.window.bottom)
    ++s.cursorY;
  else
    ScrollUp();
}

// A key without a character is queued as 0 followed by its scan code, so its reader needs two
// calls of ReadKeyByte.
void PushKey(const KeyEvent& key) {
  auto& s = State();
  s.lastKeyShifted = key.shifted;
  if (key.character != 0) {
    s.pendingBytes.push_back(key.character);
  } else {
    s.pendingBytes.push_back(0);
    s.pendingBytes.push_back(key.scan);
  }
}

// A backend that shows nothing and answers every read with Esc, so that a
// program started without a backend cannot hang.
class NullBackend final : public Backend {
 public:
  bool IsMonochrome() const override { return false; }
  void Present(const VideoBytes&, const CursorState&) override {}
  KeyEvent ReadKey() override { return CharKey(key::kEsc); }
  std::optional<KeyEvent> PollKey() override { return std::nullopt; }
  void Bell() override {}
  void Pause(int) override {}
  void Suspend() override {}
  void Resume() override {}
  void Shutdown() override {}
};

}  // namespace

// Shuts the old backend down before replacing it, then starts with a blank screen and the full
// window. A null backend is accepted; CurrentBackend then puts a NullBackend in its place.
void InstallBackend(std::unique_ptr<Backend> backend) {
  auto& s = State();
  if (s.backend) s.backend->Shutdown();
  s.backend = std::move(backend);
  s.pendingBytes.clear();
  s.window = {1, 1, kColumns, kRows};
  s.cursorX = s.cursorY = 1;
  s.cursorVisible = true;
  s.textAttr = 0x07;
  s.video.fill(0);
  for (int i = 0; i < kVideoBytes; i += 2) {
    s.video[i] = ' ';
    s.video[i + 1] = 0x07;
  }
}

Backend& CurrentBackend() {
  auto& s = State();
  if (!s.backend) s.backend = std::make_unique<NullBackend>();
  return *s.backend;
}

// Looks at the state directly, because CurrentBackend would create a backend just by being asked.
bool HasBackend() { return State().backend != nullptr; }

// Gives the live screen bytes; changes made through it appear with the next Present.
VideoBytes& VideoMemory() { return State().video; }

int VideoMode() { return CurrentBackend().IsMonochrome() ? 7 : 3; }

void SetWindow(int left, int top, int right, int bottom) {
  // An impossible rectangle is ignored as a whole: the old window and the cursor stay.
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom) return;
  auto& s = State();
  s.window = {left, top, right, bottom};
  s.cursorX = left;
  s.cursorY = top;
}

WindowRect Window() { return State().window; }

// In a window starting at column 10, column 3 is screen column 12. A target outside the window
// leaves the cursor where it is instead of being clamped.
void GotoXY(int column, int row) {
  auto& s = State();
  int x = s.window.left + column - 1;
  int y = s.window.top + row - 1;
  if (column < 1 || row < 1 || x > s.window.right || y > s.window.bottom) return;
  s.cursorX = x;
  s.cursorY = y;
}

int WhereX() { return State().cursorX - State().window.left + 1; }
int WhereY() { return State().cursorY - State().window.top + 1; }

void ClearWindow() {
  auto& s = State();
  for (int r = s.window.top; r <= s.window.bottom; ++r) FillRow(r, s.window.left, s.window.right, s.textAttr);
  s.cursorX = s.window.left;
  s.cursorY = s.window.top;
}

void ClearToEndOfLine() {
  auto& s = State();
  FillRow(s.cursorY, s.cursorX, s.window.right, s.textAttr);
}

void InsertLine() {
  auto& s = State();
  // Runs upwards from the bottom, the reverse of DeleteLine, so that no row is overwritten before
  // it is copied. The window's last row is lost.
  for (int r = s.window.bottom; r > s.cursorY; --r) CopyRow(r - 1, r, s.window.left, s.window.right);
  FillRow(s.cursorY, s.window.left, s.window.right, s.textAttr);
}

void DeleteLine() {
  auto& s = State();
  for (int r = s.cursorY; r < s.window.bottom; ++r) CopyRow(r + 1, r, s.window.left, s.window.right);
  FillRow(s.window.bottom, s.window.left, s.window.right, s.textAttr);
}

void WriteText(std::string_view text) {
  auto& s = State();
  for (char raw : text) {
    auto ch = static_cast<uint8_t>(raw);
    switch (ch) {
      case '\r':
        s.cursorX = s.window.left;
        break;
      case '\n':
        LineFeed();
        break;
      case key::kBackspace:
        // Moves the cursor only; the character there stays.
        if (s.cursorX > s.window.left) --s.cursorX;
        break;
      case 7:
        ToneOn(800);
        ToneOff();
        break;
      default: {
        int at = CellOffset(s.cursorX, s.cursorY);
        s.video[at] = ch;
        s.video[at + 1] = s.textAttr;
        // Wraps as soon as the last column is filled, so writing the bottom right cell of the
        // window scrolls it.
        if (++s.cursorX > s.window.right) {
          s.cursorX = s.window.left;
          LineFeed();
        }
      }
    }
  }
}

void WriteLineEnd() { WriteText("\r\n"); }

// Bit 0x10 of the colour becomes the blink bit and the background is kept: 0x1E on attribute 0x17
// gives 0x9E.
void SetTextColor(int foreground) {
  auto& s = State();
  uint8_t blink = (foreground & 0x10) ? uint8_t{0x80} : uint8_t{0};
  s.textAttr = static_cast<uint8_t>((s.textAttr & 0x70) | (foreground & 0x0F) | blink);
}

void SetTextBackground(int background) {
  auto& s = State();
  s.textAttr = static_cast<uint8_t>((s.textAttr & 0x8F) | ((background & 0x07) << 4));
}

uint8_t TextAttr() { return State().textAttr; }
void SetTextAttr(uint8_t attr) { State().textAttr = attr; }

// Only visibility is kept of the shape: bit 0x20 in the start line hides the cursor.
void SetCursorShape(int startLine, int /*endLine*/) { State().cursorVisible = (startLine & 0x20) == 0; }
bool CursorVisible() { return State().cursorVisible; }

void Present() {
  auto& s = State();
  CurrentBackend().Present(s.video, CursorState{s.cursorX, s.cursorY, s.cursorVisible});
}

uint8_t ReadKeyByte() {
  auto& s = State();
  // Presents only when it has to wait for a new key; the second byte of a special key comes
  // straight from the queue.
  if (s.pendingBytes.empty()) {
    Present();
    PushKey(CurrentBackend().ReadKey());
  }
  uint8_t byte = s.pendingBytes.front();
  s.pendingBytes.pop_front();
  s.rungSinceKey = false;
  return byte;
}

bool KeyWaiting() {
  auto& s = State();
  if (!s.pendingBytes.empty()) return true;
  if (auto key = CurrentBackend().PollKey()) {
    // A polled key has left the backend, so it is queued for the next ReadKeyByte.
    PushKey(*key);
    return true;
  }
  return false;
}

int InputDescriptor() { return CurrentBackend().InputDescriptor(); }

// Tells whether shift was held with the key fetched last, not whether it is down now; 0x03 sets
// the bits of both shift keys.
uint8_t ShiftState() { return State().lastKeyShifted ? 0x03 : 0x00; }

void ToneOn(int /*hertz*/) {
  auto& s = State();
  // A new tone needs ToneOff first; a change of pitch while one is on does nothing.
  if (s.toneOn) return;
  s.toneOn = true;
  if (!s.rungSinceKey) {
    Present();
    CurrentBackend().Bell();
    s.rungSinceKey = true;
  }
}

void ToneOff() { State().toneOn = false; }

void Wait(int milliseconds) {
  Present();
  CurrentBackend().Pause(milliseconds);
}

void Suspend() {
  Present();
  CurrentBackend().Suspend();
}

// Drops keys queued before or typed during the break, so they are not taken as commands, and then
// redraws the screen. The backend must be resumed before it is polled.
void Resume() {
  CurrentBackend().Resume();
  State().pendingBytes.clear();
  while (CurrentBackend().PollKey()) {
  }
  Present();
}

namespace {
EndRequestHandler endRequestHandler = nullptr;
}  // namespace

void SetEndRequestHandler(EndRequestHandler handler) { endRequestHandler = handler; }
EndRequestHandler CurrentEndRequestHandler() { return endRequestHandler; }

void Shutdown() {
  auto& s = State();
  // Avoids creating a NullBackend merely to shut it down. The backend stays installed afterwards.
  if (!s.backend) return;
  Present();
  s.backend->Shutdown();
}

}  // namespace console
