/*
 * Checks the message box: its frame and text field, rewriting the text while it is open, and
 * giving back the screen beneath it. ShowMessage opens the box or reuses the open one, SetMessage
 * changes only the text, and CloseMessage or WaitAndCloseMessage ends it.
 */
#include "screen/message_box.h"

#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

class MessageBoxTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
  }
};

TEST_F(MessageBoxTest, DrawsTheFrameAndCutsLongTexts) {
  ShowMessage(std::string(60, 'a') + "bcdefghijk");  // 70 characters
  // The line character takes several bytes in UTF-8, so it is repeated in a loop; the std::string
  // fill constructor repeats a single char.
  EXPECT_EQ(Text(17, 10, 78), "┌" + [] { std::string s; for (int i = 0; i < 67; ++i) s += "─"; return s; }() + "┐");
  EXPECT_EQ(Text(18, 10, 78), "│" + std::string(67, ' ') + "│");
  // The field has 66 cells, columns 12 to 77, so 60 a's and "bcdefg" fit and the last four
  // characters are cut.
  EXPECT_EQ(Text(19, 10, 78), "│ " + std::string(60, 'a') + "bcdefg│");
  EXPECT_EQ(Text(21, 10, 11), "└─");
  EXPECT_EQ(Attr(10, 17), settings.colors.messages);
  EXPECT_EQ(Attr(78, 21), settings.colors.messages);
  EXPECT_EQ(Attr(9, 17), 0x07);  // no shadow
  CloseMessage();
}

// A shorter text has to be padded to the full field, or the end of the longer one would stay
// visible. The caller's currentAttr must survive both calls.
TEST_F(MessageBoxTest, SetMessageRewritesTheWholeField) {
  currentAttr = 0x1F;
  ShowMessage("Making backup of a rather long name");
  EXPECT_EQ(currentAttr, 0x1F);
  SetMessage("Saving");
  EXPECT_EQ(Text(19, 12, 77), "Saving" + std::string(60, ' '));
  EXPECT_EQ(currentAttr, 0x1F);
  ShowMessage("");
  EXPECT_EQ(Text(19, 11, 78), std::string(67, ' ') + "│");
  CloseMessage();
}

TEST_F(MessageBoxTest, ClosingGivesTheScreenBackExactly) {
  // A patterned screen makes a cell that is not restored show up in the comparison.
  FillPattern();
  ScreenImage before = Screen();
  ShowMessage("Disk file error");
  EXPECT_NE(Screen(), before);
  CloseMessage();
  EXPECT_EQ(Screen(), before);
  CloseMessage();  // a second close changes nothing
  EXPECT_EQ(Screen(), before);
}

// An extended key arrives as two bytes, a zero and the scan code. If only the zero were consumed,
// the next read would give 80 instead of x.
TEST_F(MessageBoxTest, WaitAndCloseConsumesAWholeExtendedKey) {
  keys().Script(console::ExtKey(80));
  keys().Script(console::CharKey('x'));
  ShowMessage("Invalid number");
  WaitAndCloseMessage();
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(console::ReadKeyByte(), 'x');
}

}  // namespace
