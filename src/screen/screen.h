// Screen primitives: characters and attributes written straight into video
// memory or into an off-screen image, rectangles saved and restored, frames
// and shadows, and a few console helpers.
//
// Coordinates are 1-based screen columns (1-80) and rows (1-25). A text that
// runs past column 80 continues on the next row; nothing is written beyond
// the last cell of the screen, and rectangles are cut to the screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/console.h"

using ScreenImage = console::VideoBytes;

extern ScreenImage composeImage;
extern ScreenImage savedImage;
// The attribute of every write below; only callers change it.
extern uint8_t currentAttr;

struct TextWindowBounds {
  uint8_t left = 1, top = 1, right = 80, bottom = 25;
};
// The bounds last given to SetTextWindow.
extern TextWindowBounds textWindow;

// Filled double: double lines, interior blanked. Single sides: single lines,
// interior untouched.
enum class FrameStyle { FilledDouble, SingleSides };

bool IsMonochrome();
// Once at start-up, before any drawing.
void InitScreen();
// The image that stands for the screen itself.
ScreenImage& Screen();

void ClearImage(ScreenImage& image);
void CopyImage(const ScreenImage& source, ScreenImage& destination);
void ShowComposed();
void SnapshotScreen();

void PutText(int column, int row, std::string_view text);
void ComposeText(int column, int row, std::string_view text);
void PaintAttr(int column, int row, int count);

// The bytes a packed save of the rectangle needs.
constexpr size_t RectBytes(int x1, int y1, int x2, int y2) {
  return (x2 < x1 || y2 < y1) ? 0 : static_cast<size_t>((x2 - x1 + 1) * (y2 - y1 + 1) * 2);
}
// Cells row after row, each row left to right; cells off the screen keep
// their place in the buffer but are neither read nor written.
void SaveRect(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer);
void RestoreRect(int x1, int y1, int x2, int y2, std::span<const uint8_t> buffer);

void ComposeFrame(int x1, int y1, int x2, int y2, FrameStyle style);
void ComposeShadow(int x1, int y1, int x2, int y2);
void PaintShadow(int x1, int y1, int x2, int y2);

void CursorOff();
void CursorOn();
void FlushKeyboard();
void ErrorBeep();
void SetTextWindow(int left, int top, int right, int bottom);

// Code page 437 frame characters.
namespace frame {
inline constexpr char kDoubleTopLeft = '\xC9', kDoubleTopRight = '\xBB', kDoubleBottomLeft = '\xC8',
                      kDoubleBottomRight = '\xBC', kDoubleVertical = '\xBA', kDoubleHorizontal = '\xCD';
inline constexpr char kSingleTopLeft = '\xDA', kSingleTopRight = '\xBF', kSingleBottomLeft = '\xC0',
                      kSingleBottomRight = '\xD9', kSingleVertical = '\xB3', kSingleHorizontal = '\xC4';
}  // namespace frame
