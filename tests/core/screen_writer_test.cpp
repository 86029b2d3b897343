/*
 * Replays what ScreenWriter sends into a fake terminal and checks that the screen ends up as
 * asked. XtermCodes supplies the escape strings the writer may use, Pictures makes random screens
 * and changes to them, and the first test runs both against several terminal sizes and abilities.
 * Writer and terminal live through all pictures of a setup, so the returned bytes must be fed in
 * order, or the two fall out of step. The other tests look at the bytes alone: none for an
 * unchanged picture, and rendition codes joined into one.
 */
#include "core/screen_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/fake_terminal.h"

namespace {

using console::TerminalCell;
using console::TerminalCodes;
using console::TerminalPosition;
using console::TerminalRow;
using console::TerminalStyle;
using testing_support::FakeTerminal;

// The codes of an xterm-like terminal; `lean` leaves out the optional ones.
TerminalCodes XtermCodes(bool erasesInBackground, bool lean) {
  TerminalCodes codes;
  // Rows and columns count from 0 here but from 1 in the escape codes, so cell (0, 0) becomes
  // ESC[1;1H.
  codes.moveTo = [](int row, int column) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H"; };
  if (!lean) {
    codes.toColumn = [](int column) { return "\x1b[" + std::to_string(column + 1) + "G"; };
    codes.toRow = [](int row) { return "\x1b[" + std::to_string(row + 1) + "d"; };
    codes.forward = [](int count) { return "\x1b[" + std::to_string(count) + "C"; };
    codes.eraseCharacters = [](int count) { return "\x1b[" + std::to_string(count) + "X"; };
    codes.carriageReturn = "\r";
    codes.clearToLineEnd = "\x1b[K";
    codes.insertLine = "\x1b[L";
    codes.deleteLine = "\x1b[M";
  }
  // Colours 8 to 15 use the codes from 90 on: 12 gives ESC[94m.
  codes.foreground = [](int colour) {
    return colour < 8 ? "\x1b[3" + std::to_string(colour) + "m" : "\x1b[9" + std::to_string(colour - 8) + "m";
  };
  codes.background = [](int colour) { return "\x1b[4" + std::to_string(colour) + "m"; };
  codes.normal = "\x1b(B\x1b[m";
  codes.defaultColours = "\x1b[39;49m";
  codes.bold = "\x1b[1m";
  codes.blink = "\x1b[5m";
  codes.reverse = "\x1b[7m";
  codes.underline = "\x1b[4m";
  codes.clearScreen = "\x1b[H\x1b[2J";
  codes.erasesInBackground = erasesInBackground;
  codes.wrapsLate = true;
  codes.wrapsAtEdge = true;
  return codes;
}

// Pictures from a few glyphs and looks, so that runs and blank tails occur.
class Pictures {
 public:
  explicit Pictures(unsigned seed) : random_(seed) {}
  TerminalCell Cell() {
    static const char32_t kGlyphs[] = {U' ', U' ', U' ', U'a', U'Z', U'═', U'║', U'░', U'é'};
    TerminalCell cell;
    cell.glyph = kGlyphs[Pick(std::size(kGlyphs))];
    // Backgrounds run from -1 to 7 and foregrounds from -1 to 15. The colour functions in
    // XtermCodes cannot spell -1, so the writer must reach such a look through other codes.
    cell.style.background = static_cast<int>(Pick(9)) - 1;
    cell.style.foreground = static_cast<int>(Pick(17)) - 1;
    cell.style.bold = Pick(6) == 0;
    cell.style.blink = Pick(12) == 0;
    cell.style.reverse = Pick(10) == 0;
    cell.style.underline = Pick(12) == 0;
    return cell;
  }
  // A region of the picture made new: one cell, a row, a block, or all.
  void Change(std::vector<TerminalRow>& rows) {
    const int height = static_cast<int>(rows.size());
    int top = static_cast<int>(Pick(static_cast<size_t>(height))), left = static_cast<int>(Pick(80));
    int bottom = top, right = left;
    switch (Pick(4)) {
      case 0: break;
      case 1: left = 0, right = 79; break;
      case 2: bottom = std::min(height - 1, top + 5), right = std::min(79, left + 20); break;
      default: top = 0, left = 0, bottom = height - 1, right = 79;
    }
    TerminalCell fill = Cell();
    bool uniform = Pick(2) == 0;  // a block of one look, as windows are
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = uniform ? fill : Cell();
  }
  // n must be at least 1: for 0 the unsigned n - 1 wraps to the largest size_t. Each draw advances
  // random_, so adding or reordering calls changes the pictures that follow.
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
};

TEST(ScreenWriterTest, TheTerminalShowsEachPictureAndTheCursorWhereAsked) {
  struct Setup {
    const char* what;
    int width, height, rows;
    bool erasesInBackground, lean;
  };
  const std::vector<Setup> setups = {
      {"80 x 25, clearing in colour", 80, 25, 25, true, false},
      {"80 x 24 showing 24 rows", 80, 24, 24, true, false},
      {"clearing in the terminal's colours", 80, 25, 25, false, false},
      {"only absolute moves, no line erase", 80, 25, 25, true, true},
      {"a larger terminal", 100, 30, 25, true, false},
  };
  for (const Setup& setup : setups) {
    Pictures pictures(7);
    FakeTerminal terminal(setup.width, setup.height, setup.erasesInBackground);
    console::ScreenWriter writer(XtermCodes(setup.erasesInBackground, setup.lean));
    std::vector<TerminalRow> rows(static_cast<size_t>(setup.rows));
    for (auto& row : rows)
      for (auto& cell : row) cell = pictures.Cell();
    for (int picture = 0; picture < 300; ++picture) {
      if (picture > 0) pictures.Change(rows);
      if (picture % 7 == 3) {
        // Rows from one on move down or up by one as a whole, as when the
        // row a short terminal leaves out changes.
        const size_t from = pictures.Pick(rows.size());
        const bool down = pictures.Pick(2) == 0;
        // With from = 20 of 25 rows, down takes row 24 to 20 and shifts rows 20 to 23 one lower;
        // up takes row 20 to 24 and shifts the others one higher. The row that went round is then
        // refilled, since it stands for a newly exposed one.
        if (down)
          std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end() - 1, rows.end());
        else
          std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                      rows.end());
        for (auto& cell : rows[down ? from : rows.size() - 1]) cell = pictures.Cell();
        terminal.Feed(writer.MoveRows(static_cast<int>(from), down));
      }
      if (picture % 97 == 50) writer.Forget();  // as after a resize
      if (picture % 89 == 40) terminal.Feed(writer.Normal());
      std::optional<TerminalPosition> cursor;
      if (pictures.Pick(2) == 0)
        cursor = TerminalPosition{static_cast<int>(pictures.Pick(rows.size())), static_cast<int>(pictures.Pick(80))};
      terminal.Feed(writer.Update(rows, setup.width, setup.height, cursor));
      // The cursor checks at the end of the loop are nonfatal, so a miss there stops the test
      // here, at the next picture, instead of failing again for those left.
      if (::testing::Test::HasFailure()) FAIL() << setup.what << ", picture " << picture;
      // Cells are compared through Look because the writer leaves out differences that do not
      // show, such as the foreground of a blank; raw cells could differ there.
      for (int r = 0; r < setup.rows; ++r)
        for (int c = 0; c < 80; ++c)
          ASSERT_EQ(console::Look(terminal.At(r, c)), console::Look(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]))
              << setup.what << ", picture " << picture << ", row " << r << ", column " << c;
      for (int r = 0; r < setup.height; ++r) {
        for (int c = 0; c < setup.width; ++c) {
          // Only the 100 x 30 setup has cells left to check: columns 80 to 99 and rows 25 to 29,
          // which must keep the default look.
          if (r < setup.rows && c < 80) continue;
          ASSERT_EQ(console::Look(terminal.At(r, c)), TerminalCell{}) << setup.what << ": outside the picture";
        }
      }
      if (cursor) {
        EXPECT_EQ(terminal.Cursor().row, cursor->row) << setup.what << ", picture " << picture;
        EXPECT_EQ(terminal.Cursor().column, cursor->column) << setup.what << ", picture " << picture;
      }
    }
  }
}

TEST(ScreenWriterTest, NothingIsSentForAPictureShownAlready) {
  console::ScreenWriter writer(XtermCodes(true, false));
  std::vector<TerminalRow> rows(25);
  rows[3][7].glyph = U'x';
  rows[3][7].style.background = 4;
  // The cursor stays the same in all three calls, as moving it could need bytes of its own even
  // with the picture unchanged.
  EXPECT_FALSE(writer.Update(rows, 80, 25, TerminalPosition{3, 8}).empty());
  EXPECT_EQ(writer.Update(rows, 80, 25, TerminalPosition{3, 8}), "");
  // A blank's foreground does not show: a blank that only changes it is not sent.
  rows[10][10].style.foreground = 3;
  EXPECT_EQ(writer.Update(rows, 80, 25, TerminalPosition{3, 8}), "");
}

TEST(ScreenWriterTest, AdjacentRenditionsAreJoined) {
  EXPECT_EQ(console::JoinRenditions({"\x1b[1m", "\x1b[31m", "\x1b[44m"}), "\x1b[1;31;44m");
  // The first string also holds ESC(B, so it stays whole and only the two after it are merged. In
  // the next check a bare ESC[m does merge, its empty parameter written out as 0.
  EXPECT_EQ(console::JoinRenditions({"\x1b(B\x1b[m", "\x1b[39;49m", "\x1b[7m"}), "\x1b(B\x1b[m\x1b[39;49;7m");
  EXPECT_EQ(console::JoinRenditions({"\x1b[m", "\x1b[4m"}), "\x1b[0;4m");
}

}  // namespace
