// A text terminal for tests: it takes the bytes an xterm-like terminal
// understands (cursor moves, erasing, renditions, UTF-8 glyphs, modes) and
// keeps the cells they make; anything it does not know fails the test.
#pragma once

#include <string>
#include <vector>

#include "core/screen_writer.h"

namespace testing_support {

class FakeTerminal {
 public:
  FakeTerminal(int width, int height, bool erasesInBackground);

  void Feed(const std::string& bytes);

  const console::TerminalCell& At(int row, int column) const {
    return cells_[static_cast<size_t>(row * width_ + column)];
  }
  console::TerminalPosition Cursor() const { return {row_, column_}; }
  bool CursorShown() const { return cursorShown_; }

 private:
  void Print(const std::string& byte);
  console::TerminalCell Erased() const;
  size_t Escape(const std::string& bytes, size_t at);
  void Rendition(const std::vector<int>& numbers);

  int width_, height_;
  bool erasesInBackground_;
  std::vector<console::TerminalCell> cells_;
  console::TerminalStyle pen_;
  int row_ = 0, column_ = 0;
  bool pendingWrap_ = false;
  bool cursorShown_ = true;
};

}  // namespace testing_support
