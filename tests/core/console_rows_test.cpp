/*
 * Checks which row of a 25-row screen is given up and where the other rows then go. Each case
 * lists texts for a blank screen: Full first lays a text on every row, Screen turns the list into
 * character and attribute bytes, and RowToLeaveOut picks a row from those bytes and the cursor. A
 * second test covers TerminalRowOf, which maps a screen row to its place once a row is left out.
 */
#include "core/console_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::CursorState;
using console::VideoBytes;

// A screen of blanks in one colour with texts put on it.
struct Put {
  int column, row;
  std::string text;  // code page 437 bytes
  uint8_t attr = 0x17;
};

VideoBytes Screen(const std::vector<Put>& puts) {
  VideoBytes video{};
  for (size_t i = 0; i < video.size(); i += 2) {
    video[i] = ' ';
    video[i + 1] = 0x17;
  }
  for (const Put& put : puts)
    for (size_t i = 0; i < put.text.size(); ++i) {
      // Rows and columns count from 1 and a cell takes two bytes: column 5 of row 4 starts at (3 *
      // 80 + 4) * 2 = 488.
      size_t at = static_cast<size_t>((put.row - 1) * 80 + put.column - 1) * 2 + i * 2;
      video[at] = static_cast<uint8_t>(put.text[i]);
      video[at + 1] = put.attr;
    }
  return video;
}

// Every row from 2 to 25 holds something.
std::vector<Put> Full(std::vector<Put> more) {
  std::vector<Put> puts;
  for (int row = 1; row <= 25; ++row) puts.push_back({1, row, "text"});
  // The extra texts go last because a later put overwrites an earlier one in the same cells; that
  // is how a case blanks the text of row 7.
  puts.insert(puts.end(), more.begin(), more.end());
  return puts;
}

TEST(ConsoleRowsTest, TheRowLeftOut) {
  const std::string frameTop = "\xDA\xC4\xC4\xBF";  // a single-line box top
  struct Case {
    const char* what;
    std::vector<Put> puts;
    CursorState cursor;
    int leftOut;
  };
  const CursorState hidden{1, 1, false};
  // Ties for the emptiest row go to the lowest one: with rows 2 and 25 boxed, row 14 holds ten
  // characters and the others four each, so 24 is expected.
  const std::vector<Case> cases = {
      {"an empty screen: row 2", {}, hidden, 2},
      {"NUL and 255 are blanks too", {{1, 2, std::string("\0\xFF", 2)}}, hidden, 2},
      {"row 2 taken: the first blank row below", {{1, 2, "x"}, {1, 3, "x"}, {5, 4, "x"}}, hidden, 5},
      {"blanks in two colours are a strip, not blank",
       Full({{1, 2, "x"}, {1, 7, "    ", 0x07}, {1, 7, "    ", 0x70}}), hidden, 2},
      {"a shadow on a blank row keeps it", {{1, 2, "x"}, {40, 3, "  ", 0x08}}, hidden, 4},
      {"text on every row, none framed on row 2: row 2", Full({}), hidden, 2},
      {"a box on row 2: row 25", Full({{30, 2, frameTop}}), hidden, 25},
      {"boxes on rows 2 and 25: the emptiest row", Full({{30, 2, frameTop}, {30, 25, frameTop}, {10, 14, "xxxxxx"}}),
       hidden, 24},
      {"a shown cursor keeps its blank row", {}, CursorState{5, 2, true}, 3},
      {"a hidden one does not", {}, CursorState{5, 2, false}, 2},
      {"a shown cursor on row 25 keeps it", Full({{30, 2, frameTop}}), CursorState{5, 25, true}, 24},
  };
  for (const Case& c : cases) EXPECT_EQ(console::RowToLeaveOut(Screen(c.puts), c.cursor), c.leftOut) << c.what;
}

TEST(ConsoleRowsTest, RowsBelowTheOneLeftOutMoveUp) {
  EXPECT_EQ(console::TerminalRowOf(1, 2), 1);
  // The row left out has no place on the terminal, which reads as 0.
  EXPECT_EQ(console::TerminalRowOf(2, 2), 0);
  EXPECT_EQ(console::TerminalRowOf(3, 2), 2);
  EXPECT_EQ(console::TerminalRowOf(25, 2), 24);
  EXPECT_EQ(console::TerminalRowOf(24, 25), 24);
  // A left-out row of 0 means that none is, so nothing moves up.
  EXPECT_EQ(console::TerminalRowOf(25, 0), 25);
}

}  // namespace
