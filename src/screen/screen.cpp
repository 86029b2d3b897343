/*
 * Writes pairs of character and attribute bytes into 80-column images, either video memory or the
 * off-screen composeImage. The Put or Paint functions and their Compose counterparts share one
 * helper and differ in the image they pass to it. The attribute comes from currentAttr, so a
 * caller sets that first. A composed picture appears when ShowComposed copies it to the screen;
 * SnapshotScreen copies the other way.
 */
#include "screen/screen.h"

#include <algorithm>

ScreenImage composeImage{};
ScreenImage savedImage{};
uint8_t currentAttr = 0x07;
TextWindowBounds textWindow;

namespace {

constexpr int kRowBytes = console::kColumns * 2;

// Two bytes a cell, character first: column 3 of row 11 is at 10 * 160 + 2 * 2 = 1604. Nothing is
// checked here, and a position before the first cell comes out negative.
int CellOffset(int column, int row) { return (row - 1) * kRowBytes + (column - 1) * 2; }

bool OnScreen(int column, int row) {
  return column >= 1 && column <= console::kColumns && row >= 1 && row <= console::kRows;
}

void WriteText(ScreenImage& image, int column, int row, std::string_view text) {
  int at = CellOffset(column, row);
  // Only the offset is tested, not the column, which is what lets a text run on into the next row.
  // A start before the first cell drops the whole text.
  if (at < 0) return;
  for (char ch : text) {
    if (at + 1 >= console::kVideoBytes) break;
    image[at] = static_cast<uint8_t>(ch);
    image[at + 1] = currentAttr;
    at += 2;
  }
}

void SetAttr(ScreenImage& image, int column, int row) {
  if (OnScreen(column, row)) image[CellOffset(column, row) + 1] = currentAttr;
}

void PutChar(ScreenImage& image, int column, int row, char ch) {
  if (!OnScreen(column, row)) return;
  image[CellOffset(column, row)] = static_cast<uint8_t>(ch);
  image[CellOffset(column, row) + 1] = currentAttr;
}

void Frame(ScreenImage& image, int x1, int y1, int x2, int y2, FrameStyle style) {
  using namespace frame;
  bool single = style == FrameStyle::SingleSides;
  char horizontal = single ? kSingleHorizontal : kDoubleHorizontal;
  char vertical = single ? kSingleVertical : kDoubleVertical;
  PutChar(image, x1, y1, single ? kSingleTopLeft : kDoubleTopLeft);
  PutChar(image, x2, y1, single ? kSingleTopRight : kDoubleTopRight);
  PutChar(image, x1, y2, single ? kSingleBottomLeft : kDoubleBottomLeft);
  PutChar(image, x2, y2, single ? kSingleBottomRight : kDoubleBottomRight);
  for (int c = x1 + 1; c < x2; ++c) {
    PutChar(image, c, y1, horizontal);
    PutChar(image, c, y2, horizontal);
  }
  for (int r = y1 + 1; r < y2; ++r) {
    PutChar(image, x1, r, vertical);
    PutChar(image, x2, r, vertical);
    if (style == FrameStyle::FilledDouble)
      for (int c = x1 + 1; c < x2; ++c) PutChar(image, c, r, ' ');
  }
}

// The shadow is two columns wide at the left and one row high at the bottom. With (48, 3, 79, 14)
// it covers columns 48 and 49 of rows 3 to 13, then columns 48 to 79 of row 14. Only attributes
// change, so the characters under it stay.
void Shadow(ScreenImage& image, int x1, int y1, int x2, int y2) {
  for (int r = y1; r < y2; ++r) {
    SetAttr(image, x1, r);
    SetAttr(image, x1 + 1, r);
  }
  for (int c = x1; c <= x2; ++c) SetAttr(image, c, y2);
}

}  // namespace

// Mode 7 is the PC's monochrome text mode.
bool IsMonochrome() { return console::VideoMode() == 7; }

void InitScreen() {
  composeImage.fill(0);
  savedImage.fill(0);
}

ScreenImage& Screen() { return console::VideoMemory(); }

void ClearImage(ScreenImage& image) {
  for (int at = 0; at < console::kVideoBytes; at += 2) {
    image[at] = ' ';
    image[at + 1] = currentAttr;
  }
}

void CopyImage(const ScreenImage& source, ScreenImage& destination) {
  if (&source != &destination) destination = source;
}

void ShowComposed() { CopyImage(composeImage, Screen()); }

// Leaves both off-screen images equal to the screen, so composing can go on from what is shown.
void SnapshotScreen() {
  CopyImage(Screen(), savedImage);
  CopyImage(savedImage, composeImage);
}

void PutText(int column, int row, std::string_view text) { WriteText(Screen(), column, row, text); }
void ComposeText(int column, int row, std::string_view text) { WriteText(composeImage, column, row, text); }

void PaintAttr(int column, int row, int count) {
  auto& screen = Screen();
  int at = CellOffset(column, row);
  // Like a text, the run goes on into the next row past column 80 and stops at the last cell.
  for (int i = 0; i < count && at >= 0 && at + 1 < console::kVideoBytes; ++i, at += 2) screen[at + 1] = currentAttr;
}

void SaveRect(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer) {
  const auto& screen = Screen();
  size_t at = 0;
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c, at += 2) {
      if (at + 1 >= buffer.size()) return;
      // The continue still runs the step at += 2, so a cell off the screen keeps its two bytes and
      // the later cells stay aligned for RestoreRect. A window at column 1 saves from column -1
      // and relies on this.
      if (!OnScreen(c, r)) continue;
      buffer[at] = screen[CellOffset(c, r)];
      buffer[at + 1] = screen[CellOffset(c, r) + 1];
    }
}

void RestoreRect(int x1, int y1, int x2, int y2, std::span<const uint8_t> buffer) {
  auto& screen = Screen();
  size_t at = 0;
  for (int r = y1; r <= y2; ++r)
    for (int c = x1; c <= x2; ++c, at += 2) {
      // The buffer holds no geometry, so the bounds must be those of the save; a buffer that is
      // too short ends the copy early.
      if (at + 1 >= buffer.size()) return;
      if (!OnScreen(c, r)) continue;
      screen[CellOffset(c, r)] = buffer[at];
      screen[CellOffset(c, r) + 1] = buffer[at + 1];
    }
}

void ComposeFrame(int x1, int y1, int x2, int y2, FrameStyle style) { Frame(composeImage, x1, y1, x2, y2, style); }
void ComposeShadow(int x1, int y1, int x2, int y2) { Shadow(composeImage, x1, y1, x2, y2); }
void PaintShadow(int x1, int y1, int x2, int y2) { Shadow(Screen(), x1, y1, x2, y2); }

void CursorOff() { console::SetCursorShape(0x20, 0); }
void CursorOn() { console::SetCursorShape(6, 7); }

void FlushKeyboard() {
  while (console::KeyWaiting()) console::ReadKeyByte();
}

// The caller is held up until both tones have ended.
void ErrorBeep() {
  console::ToneOn(350);
  console::Wait(150);
  console::ToneOff();
  console::ToneOn(180);
  console::Wait(150);
  console::ToneOff();
}

void SetTextWindow(int left, int top, int right, int bottom) {
  console::SetWindow(left, top, right, bottom);
  // The console gets the values as given, but the stored copy has byte fields: -1 is kept as 0 and
  // 300 as 255.
  auto clampByte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
  textWindow = {clampByte(left), clampByte(top), clampByte(right), clampByte(bottom)};
}
