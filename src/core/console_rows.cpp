#include "core/console_rows.h"

#include <cstddef>
#include <cstdint>

namespace console {
namespace {

constexpr int kRowUnderMenuBar = 2;
constexpr int kStatusRow = kRows;

uint8_t Glyph(const VideoBytes& video, int column, int row) {
  return video[static_cast<size_t>((row - 1) * kColumns + (column - 1)) * 2];
}

uint8_t Attribute(const VideoBytes& video, int column, int row) {
  return video[static_cast<size_t>((row - 1) * kColumns + (column - 1)) * 2 + 1];
}

// NUL, space and 255 all show as an empty cell.
bool IsBlankGlyph(uint8_t glyph) { return glyph == 0x00 || glyph == ' ' || glyph == 0xFF; }

// The single and double line glyphs that frames are drawn with.
bool IsFrameGlyph(uint8_t glyph) { return glyph >= 0xB3 && glyph <= 0xDA; }

// A row shows nothing when all its cells are empty in one colour: a shadow
// or a coloured strip of blanks is something.
bool IsBlankRow(const VideoBytes& video, int row) {
  const uint8_t attr = Attribute(video, 1, row);
  for (int column = 1; column <= kColumns; ++column)
    if (!IsBlankGlyph(Glyph(video, column, row)) || Attribute(video, column, row) != attr) return false;
  return true;
}

bool HoldsFrame(const VideoBytes& video, int row) {
  for (int column = 1; column <= kColumns; ++column)
    if (IsFrameGlyph(Glyph(video, column, row))) return true;
  return false;
}

int BlankCells(const VideoBytes& video, int row) {
  int blanks = 0;
  for (int column = 1; column <= kColumns; ++column) blanks += IsBlankGlyph(Glyph(video, column, row)) ? 1 : 0;
  return blanks;
}

}  // namespace

int RowToLeaveOut(const VideoBytes& video, const CursorState& cursor) {
  auto mayGo = [&](int row) { return !cursor.visible || cursor.row != row; };
  if (mayGo(kRowUnderMenuBar) && IsBlankRow(video, kRowUnderMenuBar)) return kRowUnderMenuBar;
  for (int row = kRowUnderMenuBar + 1; row <= kRows; ++row)
    if (mayGo(row) && IsBlankRow(video, row)) return row;
  if (mayGo(kRowUnderMenuBar) && !HoldsFrame(video, kRowUnderMenuBar)) return kRowUnderMenuBar;
  if (mayGo(kStatusRow) && !HoldsFrame(video, kStatusRow)) return kStatusRow;
  int best = 0;
  int bestBlanks = -1;
  for (int row = kRows; row >= kRowUnderMenuBar; --row) {
    if (!mayGo(row)) continue;
    int blanks = BlankCells(video, row);
    if (blanks > bestBlanks) {
      best = row;
      bestBlanks = blanks;
    }
  }
  return best;
}

int TerminalRowOf(int row, int leftOut) {
  if (leftOut == 0 || row < leftOut) return row;
  if (row == leftOut) return 0;
  return row - 1;
}

}  // namespace console
