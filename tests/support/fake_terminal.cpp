/*
 * Turns a stream of terminal bytes into a grid of styled cells and fails the running test on bytes
 * it does not know. Feed sends glyphs to Print and escape sequences to Escape, which hands colours
 * and other renditions to Rendition. The pen set there colours later glyphs and, if the terminal
 * erases in the background colour, later blanks too. Cursor, pen and pending wrap last from one
 * Feed to the next, but a sequence or a UTF-8 glyph must arrive whole within one call.
 */
#include "support/fake_terminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "core/cp437.h"

namespace testing_support {

using console::TerminalCell;
using console::TerminalStyle;

FakeTerminal::FakeTerminal(int width, int height, bool erasesInBackground)
    : width_(width), height_(height), erasesInBackground_(erasesInBackground),
      cells_(static_cast<size_t>(width * height)) {
  // A visible filler with the default style exposes cells that the writer took for blank and never
  // painted.
  for (auto& cell : cells_) cell.glyph = U'#';  // whatever was there before
}

void FakeTerminal::Feed(const std::string& bytes) {
  // The loop has no step of its own, since each branch moves on by the length of what it used.
  for (size_t i = 0; i < bytes.size();) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x1b) {
      i = Escape(bytes, i);
    } else if (byte == '\r') {
      column_ = 0;
      pendingWrap_ = false;
      ++i;
    } else if (byte < 0x20 || byte == 0x7f) {
      ADD_FAILURE() << "control byte " << int{byte} << " at " << i;
      ++i;
    } else {
      // The first byte of a UTF-8 glyph tells its length: a box line sent as E2 94 82 starts with
      // E2, which is below F0, so three bytes are taken.
      size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      Print(cp437::FromUtf8(bytes.substr(i, length)));
      i += length;
    }
  }
}

void FakeTerminal::Print(const std::string& byte) {
  ASSERT_EQ(byte.size(), 1u);
  // A glyph in the last column leaves the cursor there and only the next glyph wraps. This lets
  // the bottom right cell be filled without a scroll: at width 80 the 80th glyph sets the flag and
  // the 81st goes to the next row.
  if (pendingWrap_) {
    column_ = 0;
    ASSERT_LT(++row_, height_) << "the terminal would scroll";
    pendingWrap_ = false;
  }
  TerminalCell& cell = cells_[static_cast<size_t>(row_ * width_ + column_)];
  cell.glyph = cp437::ToUnicode(static_cast<uint8_t>(byte[0]));
  cell.style = pen_;
  if (column_ + 1 == width_)
    pendingWrap_ = true;
  else
    ++column_;
}

TerminalCell FakeTerminal::Erased() const {
  TerminalCell cell;
  // Only the background is taken from the pen; bold, underline and the like never reach an erased
  // cell. -1 is the default colour.
  cell.style.background = erasesInBackground_ ? pen_.background : -1;
  return cell;
}

// Returns the index just past the sequence, from which Feed goes on.
size_t FakeTerminal::Escape(const std::string& bytes, size_t at) {
  if (bytes.compare(at, 3, "\x1b(B") == 0) return at + 3;
  // Keypad modes: nothing that shows.
  if (bytes.compare(at, 2, "\x1b=") == 0 || bytes.compare(at, 2, "\x1b>") == 0) return at + 2;
  EXPECT_EQ(bytes[at + 1], '[') << "unknown escape at " << at;
  size_t end = at + 2;
  const bool privateMode = end < bytes.size() && bytes[end] == '?';
  if (privateMode) ++end;
  while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
  // Leaves out the bracket, the question mark and the command letter: ESC [ ? 2 5 l gives "25".
  const std::string list = bytes.substr(at + 2 + (privateMode ? 1 : 0), end - at - 2 - (privateMode ? 1 : 0));
  std::vector<int> numbers;
  // The <= makes an empty list yield a single 0, so a bare ESC [ m resets the pen, and "5;" yields
  // 5 and 0.
  for (size_t from = 0; from <= list.size();) {
    size_t semicolon = list.find(';', from);
    if (semicolon == std::string::npos) semicolon = list.size();
    std::string number = list.substr(from, semicolon - from);
    numbers.push_back(number.empty() ? 0 : std::stoi(number));
    from = semicolon + 1;
  }
  const int first = list.empty() ? 0 : numbers[0];
  const char command = end < bytes.size() ? bytes[end] : '\0';
  if (privateMode) {
    EXPECT_TRUE(command == 'h' || command == 'l') << "unknown mode sequence";
    for (int mode : numbers) {
      if (mode == 25) cursorShown_ = command == 'h';
      // The alternate screen is a fresh one.
      if (mode == 1049 && command == 'h') {
        for (auto& cell : cells_) cell = TerminalCell{};
        row_ = column_ = 0;
      }
    }
    return end + 1;
  }
  // A colour change at the right edge must not cancel the wrap that the next glyph is due.
  if (command != 'm') pendingWrap_ = false;
  switch (command) {
    case 'H':
      // Sequences count from 1 and the grid from 0, so 5;10 becomes row 4, column 9. Without two
      // numbers the cursor goes home.
      row_ = (numbers.size() >= 2 ? numbers[0] : 1) - 1;
      column_ = (numbers.size() >= 2 ? numbers[1] : 1) - 1;
      break;
    case 'G': column_ = (first == 0 ? 1 : first) - 1; break;
    case 'd': row_ = (first == 0 ? 1 : first) - 1; break;
    case 'C': column_ = std::min(width_ - 1, column_ + (first == 0 ? 1 : first)); break;
    case 'L':  // a line inserted: the rows below move down, the last goes
    case 'M':  // a line deleted: the rows below move up, a blank comes last
      EXPECT_TRUE(list.empty() || first == 1);
      {
        // For an insertion the last row is rotated up to the cursor row; for a deletion the cursor
        // row is rotated down to the end. The row so moved still has its old cells, so it is
        // blanked as the freed one.
        auto rowAt = [&](int r) { return cells_.begin() + r * width_; };
        if (command == 'L')
          std::rotate(rowAt(row_), rowAt(height_ - 1), rowAt(height_));
        else
          std::rotate(rowAt(row_), rowAt(row_ + 1), rowAt(height_));
        const int freed = command == 'L' ? row_ : height_ - 1;
        for (int c = 0; c < width_; ++c) cells_[static_cast<size_t>(freed * width_ + c)] = Erased();
      }
      column_ = 0;
      break;
    case 'X':
      // Blanks cells in place up to the right edge; nothing shifts and the cursor stays.
      for (int c = column_; c < std::min(width_, column_ + (first == 0 ? 1 : first)); ++c)
        cells_[static_cast<size_t>(row_ * width_ + c)] = Erased();
      break;
    case 'K':
      EXPECT_EQ(first, 0);
      for (int c = column_; c < width_; ++c) cells_[static_cast<size_t>(row_ * width_ + c)] = Erased();
      break;
    case 'J':
      if (first == 2) {
        for (auto& cell : cells_) cell = Erased();
      } else {
        EXPECT_EQ(first, 0);
        for (int c = column_; c < width_; ++c) cells_[static_cast<size_t>(row_ * width_ + c)] = Erased();
        for (int r = row_ + 1; r < height_; ++r)
          for (int c = 0; c < width_; ++c) cells_[static_cast<size_t>(r * width_ + c)] = Erased();
      }
      break;
    case 'm': Rendition(numbers); break;
    case 't': break;  // window title stack
    case 'r':  // the scrolling region; only the whole screen is expected
      EXPECT_TRUE(list.empty() || (numbers.size() == 2 && numbers[0] == 1 && numbers[1] == height_)) << list;
      row_ = column_ = 0;
      break;
    case 'l': EXPECT_EQ(first, 4) << "only insert mode may be switched"; break;  // insert mode off
    default: ADD_FAILURE() << "unknown sequence " << command;
  }
  // Print indexes the grid by row and column without a check of its own, so a cursor sent outside
  // is reported here.
  EXPECT_TRUE(row_ >= 0 && row_ < height_ && column_ >= 0 && column_ < width_);
  return end + 1;
}

void FakeTerminal::Rendition(const std::vector<int>& numbers) {
  // Numbers apply from left to right on top of the present pen. Both colour forms share one
  // numbering: 31 gives 1, 91 gives 9, and 38;5;9 gives 9 as well.
  for (size_t k = 0; k < numbers.size(); ++k) {
    const int n = numbers[k];
    if (n == 0) pen_ = TerminalStyle{};
    else if (n == 1) pen_.bold = true;
    else if (n == 4) pen_.underline = true;
    else if (n == 5) pen_.blink = true;
    else if (n == 7) pen_.reverse = true;
    else if (n >= 30 && n <= 37) pen_.foreground = n - 30;
    else if (n >= 90 && n <= 97) pen_.foreground = n - 90 + 8;
    else if (n == 39) pen_.foreground = -1;
    else if (n >= 40 && n <= 47) pen_.background = n - 40;
    else if (n == 49) pen_.background = -1;
    else if ((n == 38 || n == 48) && k + 2 < numbers.size() && numbers[k + 1] == 5) {
      (n == 38 ? pen_.foreground : pen_.background) = numbers[k + 2];
      // Skips the 5 and the colour number, which would otherwise be read as renditions, the 5 as
      // blink.
      k += 2;
    } else {
      ADD_FAILURE() << "unknown rendition " << n;
    }
  }
}

}  // namespace testing_support
