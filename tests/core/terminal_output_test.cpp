// The terminal backend's pictures as a terminal shows them: the bytes it
// sends for an xterm are fed to a fake terminal, whose cells must look as
// video memory says, on 25 rows and, without the row it leaves out, on 24.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/console_rows.h"
#include "core/cp437.h"
#include "core/terminal_backend.h"
#include "support/fake_terminal.h"

namespace {

using console::VideoBytes;

// Open comes first in each test. The backend then writes into a temporary file, Sent hands out the
// new bytes, and the fake terminal keeps its cells from one picture to the next, so a later
// picture is checked as a change drawn over the earlier one.
class TerminalOutputTest : public ::testing::Test {
 protected:
  void Open(int rows) {
    rows_ = rows;
    // Set before OpenTerminal, because the output is a plain file that has no window size ncurses
    // could ask for.
    setenv("LINES", std::to_string(rows).c_str(), 1);
    setenv("COLUMNS", "80", 1);
    output_ = std::tmpfile();
    input_ = std::fopen("/dev/null", "r");
    ASSERT_NE(output_, nullptr);
    ASSERT_NE(input_, nullptr);
    console::TerminalOptions options;
    options.terminalType = "xterm-256color";
    options.output = output_;
    options.input = input_;
    options.handleSignals = false;
    std::string error;
    backend_ = console::OpenTerminal(options, error);
    ASSERT_NE(backend_, nullptr) << error;
    terminal_ = std::make_unique<testing_support::FakeTerminal>(80, rows, true);
  }
  void TearDown() override {
    // The backend goes before the streams it was given are closed. Open may have stopped half way,
    // hence the null checks.
    backend_.reset();
    if (output_ != nullptr) std::fclose(output_);
    if (input_ != nullptr) std::fclose(input_);
    unsetenv("LINES");
    unsetenv("COLUMNS");
  }
  // The bytes sent since the last call.
  std::string Sent() {
    std::fflush(output_);
    long end = std::ftell(output_);
    std::string bytes(static_cast<size_t>(end - read_), '\0');
    // The one stream is both written and read, and C requires a seek between the two. The seek to
    // the end afterwards lets later output append, and ftell then gives the new end: with read_ at
    // 100 and the end at 160, the next call returns 60 bytes.
    std::fseek(output_, read_, SEEK_SET);
    size_t got = std::fread(bytes.data(), 1, bytes.size(), output_);
    bytes.resize(got);
    std::fseek(output_, 0, SEEK_END);
    read_ = end;
    return bytes;
  }
  // Presents the picture and checks every cell the terminal shows.
  void ExpectShown(const VideoBytes& video, const console::CursorState& cursor, const std::string& what) {
    backend_->Present(video, cursor);
    terminal_->Feed(Sent());
    // HasFailure also counts earlier pictures of the same test, so after one wrong picture the
    // later ones stop here instead of comparing all their cells.
    ASSERT_FALSE(HasFailure()) << what;
    // 0 when all rows fit. On 24 rows the check follows the row that RowToLeaveOut picks for this
    // picture and cursor.
    const int leftOut = rows_ < console::kRows ? console::RowToLeaveOut(video, cursor) : 0;
    for (int row = 1; row <= console::kRows; ++row) {
      const int shownAt = console::TerminalRowOf(row, leftOut);
      if (shownAt == 0) continue;
      for (int column = 1; column <= console::kColumns; ++column) {
        // A cell is two bytes, character then attribute: row 2, column 13 is at (80 + 12) * 2 =
        // 184, its attribute at 185.
        size_t at = static_cast<size_t>((row - 1) * 80 + column - 1) * 2;
        console::TerminalCell want;
        want.style = console::StyleForAttribute(video[at + 1], 256, backend_->IsMonochrome());
        // A hidden cell is expected as a blank with the flag cleared, since the terminal is to
        // show a space there.
        want.glyph = want.style.hidden ? U' ' : cp437::ToUnicode(video[at]);
        want.style.hidden = false;
        ASSERT_EQ(console::Look(terminal_->At(shownAt - 1, column - 1)), console::Look(want))
            << what << ": row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(terminal_->CursorShown(), cursor.visible) << what;
    if (cursor.visible) {
      // Rows and columns count from 1 in the console and from 0 in the fake terminal. With row 2
      // left out, a cursor on row 25 is expected at index 23.
      EXPECT_EQ(terminal_->Cursor().row, console::TerminalRowOf(cursor.row, leftOut) - 1) << what;
      EXPECT_EQ(terminal_->Cursor().column, cursor.column - 1) << what;
    }
  }

  int rows_ = 25;
  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  // Offset in output_ up to which Sent has handed out the bytes.
  long read_ = 0;
  std::unique_ptr<console::Backend> backend_;
  std::unique_ptr<testing_support::FakeTerminal> terminal_;
};

// Blue background, a menu bar, a framed box holding blinking cells, NUL
// cells (shown blank) and a status line.
VideoBytes Picture(int variant) {
  VideoBytes video{};
  for (size_t i = 0; i < video.size(); i += 2) {
    video[i] = ' ';
    video[i + 1] = 0x17;
  }
  // Does not clip at column 80: longer text runs on into the next row.
  auto put = [&](int column, int row, uint8_t attr, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      size_t at = static_cast<size_t>((row - 1) * 80 + column - 1 + static_cast<int>(i)) * 2;
      video[at] = static_cast<uint8_t>(text[i]);
      video[at + 1] = attr;
    }
  };
  put(1, 1, 0x30, "   F10-Menu    Screen         File        Tools" + std::string(34, ' '));
  // Each variant moves the box one cell right and down, so the cells it leaves must turn back into
  // background.
  put(10 + variant, 5 + variant, 0x4F, "\xC9\xCD\xCD\xCD\xBB");
  put(10 + variant, 6 + variant, 0x8E, "\xBA x \x01\xBA");
  // Built with a count, because a literal made into a string would end at its first NUL.
  put(5, 20, 0x07, std::string(3, '\0'));
  put(1, 25, 0x70, "   Total: " + std::to_string(1000 + variant) + "  \xDB\xB0\x82");
  return video;
}

TEST_F(TerminalOutputTest, PicturesShowAsVideoMemorySays) {
  Open(25);
  ExpectShown(Picture(0), {1, 1, false}, "the first picture");
  ExpectShown(Picture(1), {12, 7, true}, "a box moved, the cursor shown");
  ExpectShown(Picture(2), {12, 7, false}, "moved again, the cursor hidden");
  // ExpectShown has already taken this picture's bytes, so anything found after the next Present
  // comes from the repeat alone.
  EXPECT_EQ(Sent(), "");
  backend_->Present(Picture(2), {12, 7, false});
  EXPECT_EQ(Sent(), "") << "the same picture again sends nothing";
}

TEST_F(TerminalOutputTest, TwentyFourRowsShowAllButTheRowLeftOut) {
  Open(24);
  VideoBytes blankRowTwo = Picture(0);
  ExpectShown(blankRowTwo, {1, 1, false}, "row 2 blank");
  VideoBytes boxOnRowTwo = Picture(0);
  // Only the character bytes change, 184 to 232. Row 2 is no longer blank, so another row has to
  // go and the rows between them move on the terminal.
  for (int column = 13; column <= 37; ++column) boxOnRowTwo[static_cast<size_t>(80 + column - 1) * 2] = 0xC4;
  ExpectShown(boxOnRowTwo, {1, 1, false}, "a box from row 2: row 25 left out");
  ExpectShown(blankRowTwo, {20, 25, true}, "row 2 blank again, the cursor on row 25");
}

}  // namespace
