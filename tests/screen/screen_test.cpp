/*
 * Exercises the drawing, saving, frame, keyboard and cursor routines against a headless screen of
 * 80 columns by 25 rows, reading cells back as text and attributes. Columns and rows count from 1.
 * Direct drawing takes its colour from the global currentAttr, while frames and shadows go to
 * composeImage first and reach the screen through ShowComposed, so a composed picture is read back
 * after that call.
 */
#include "screen/screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/headless_screen.h"

namespace {

class ScreenPrimitives : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    currentAttr = 0x07;
  }
};

TEST_F(ScreenPrimitives, PutTextRunsOnToTheNextRowAndStopsAtTheLastCell) {
  currentAttr = 0x1E;
  PutText(79, 3, "abcde");
  EXPECT_EQ(Text(3, 79, 80), "ab");
  EXPECT_EQ(Text(4, 1, 3), "cde");
  // Attr takes the column first and the row second, the reverse of Text, so this is column 2 of
  // row 4. Column 4 lies just past the "e" and keeps the old colour.
  EXPECT_EQ(Attr(2, 4), 0x1E);
  EXPECT_EQ(Attr(4, 4), 0x07);

  PutText(78, 25, "xyz12");  // the last two characters have no cell
  EXPECT_EQ(Text(25, 78, 80), "xyz");
  PutText(1, 26, "beyond");
  PutText(1, 0, "before");
  EXPECT_EQ(Text(1, 1, 6), "      ");
}

TEST_F(ScreenPrimitives, PaintAttrKeepsCharactersAndCountZeroChangesNothing) {
  PutText(10, 5, "keep");
  currentAttr = 0x4F;
  PaintAttr(10, 5, 0);
  EXPECT_EQ(Attr(10, 5), 0x07);
  PaintAttr(10, 5, 2);
  EXPECT_EQ(Text(5, 10, 13), "keep");
  EXPECT_EQ(Attr(10, 5), 0x4F);
  EXPECT_EQ(Attr(11, 5), 0x4F);
  EXPECT_EQ(Attr(12, 5), 0x07);
  PaintAttr(80, 25, 500);  // runs off the end of the screen without harm
  EXPECT_EQ(Attr(80, 25), 0x4F);
}

TEST_F(ScreenPrimitives, SaveAndRestoreGiveTheScreenBackExactly) {
  // 21 columns by 13 rows at two bytes a cell, character and attribute: 21 * 13 * 2 = 546.
  EXPECT_EQ(RectBytes(5, 5, 25, 17), 546u);
  FillPattern();
  ScreenImage before = Screen();
  std::vector<uint8_t> buffer(RectBytes(5, 5, 25, 17));
  SaveRect(5, 5, 25, 17, buffer);
  currentAttr = 0x70;
  for (int row = 5; row <= 17; ++row) PutText(5, row, std::string(21, '#'));
  RestoreRect(5, 5, 25, 17, buffer);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ScreenPrimitives, RectanglesReachingOffTheScreenTouchOnlyScreenCells) {
  FillPattern();
  ScreenImage before = Screen();
  // A window at column 1 saves two columns to its left that do not exist.
  std::vector<uint8_t> buffer(RectBytes(-1, 24, 82, 26));
  SaveRect(-1, 24, 82, 26, buffer);
  currentAttr = 0x70;
  PutText(1, 24, std::string(160, '#'));
  RestoreRect(-1, 24, 82, 26, buffer);
  EXPECT_EQ(Screen(), before);

  std::vector<uint8_t> tooSmall(10, 0xEE);
  SaveRect(1, 1, 80, 25, tooSmall);  // fills what fits, no more
  EXPECT_EQ(tooSmall[0], 'a');
  RestoreRect(1, 1, 80, 25, tooSmall);
  // Ten bytes hold five cells, so columns 1 to 5 are written back and column 6 must still show its
  // own "f".
  EXPECT_EQ(Text(1, 6, 6), "f");
}

TEST_F(ScreenPrimitives, FilledDoubleFrameBlanksTheInterior) {
  currentAttr = 0x07;
  ClearImage(composeImage);
  for (int row = 2; row <= 6; ++row) ComposeText(1, row, std::string(20, 'x'));
  currentAttr = 0x30;
  ComposeFrame(3, 2, 8, 5, FrameStyle::FilledDouble);
  // The shadow recolours cells and leaves their characters, so row 6 must still read as x's. It
  // ends at column 6, which leaves 0x07 at column 7.
  ComposeShadow(1, 3, 6, 6);
  ShowComposed();
  EXPECT_EQ(Text(2, 1, 10), "xx╔════╗xx");
  EXPECT_EQ(Text(3, 1, 10), "xx║    ║xx");
  EXPECT_EQ(Text(4, 1, 10), "xx║    ║xx");
  EXPECT_EQ(Text(5, 1, 10), "xx╚════╝xx");
  EXPECT_EQ(Attr(4, 3), 0x30);
  // The shadow: two columns to the left in rows 3 to 5, then row 6.
  EXPECT_EQ(Attr(1, 3), 0x30);
  EXPECT_EQ(Attr(2, 5), 0x30);
  EXPECT_EQ(Attr(3, 6), 0x30);
  EXPECT_EQ(Attr(7, 6), 0x07);
  EXPECT_EQ(Text(6, 1, 6), "xxxxxx");
}

TEST_F(ScreenPrimitives, NarrowAndSingleFrames) {
  ClearImage(composeImage);
  ComposeText(1, 1, "...............");
  ComposeText(1, 2, "...............");
  ComposeFrame(2, 1, 3, 3, FrameStyle::FilledDouble);  // corners and sides only
  ComposeFrame(6, 1, 12, 3, FrameStyle::SingleSides);   // interior untouched
  ShowComposed();
  EXPECT_EQ(Text(1, 1, 13), ".╔╗..┌─────┐.");
  EXPECT_EQ(Text(2, 1, 13), ".║║..│.....│.");
  // Row 3 got no dots beforehand, so blanks surround the bottom lines.
  EXPECT_EQ(Text(3, 1, 13), " ╚╝  └─────┘ ");
}

TEST_F(ScreenPrimitives, SnapshotCopiesTheScreenIntoBothImages) {
  FillPattern();
  SnapshotScreen();
  EXPECT_EQ(savedImage, Screen());
  EXPECT_EQ(composeImage, Screen());
}

TEST_F(ScreenPrimitives, FlushKeyboardDropsTypeAheadOnly) {
  keys().TypeAhead(console::CharKey('a'));
  keys().TypeAhead(console::ExtKey(72));
  // TypeAhead keys count as already waiting when the flush runs, scripted ones as pressed later,
  // so z is what the next read returns.
  keys().Script(console::CharKey('z'));
  FlushKeyboard();
  EXPECT_EQ(console::ReadKeyByte(), 'z');
}

TEST_F(ScreenPrimitives, ErrorBeepRingsOnceAndPauses) {
  ErrorBeep();
  EXPECT_EQ(keys().Bells(), 1);
  EXPECT_EQ(keys().PausedMs(), 300);
}

TEST_F(ScreenPrimitives, CursorAndTextWindow) {
  CursorOff();
  EXPECT_FALSE(console::CursorVisible());
  CursorOn();
  EXPECT_TRUE(console::CursorVisible());
  SetTextWindow(19, 6, 44, 6);
  EXPECT_EQ(textWindow.left, 19);
  EXPECT_EQ(textWindow.right, 44);
  console::SetTextAttr(0x30);
  console::ClearWindow();
  console::WriteText("75.5");
  EXPECT_EQ(Text(6, 18, 23), " 75.5 ");
  // ClearWindow colours the window up to its right edge, column 44, though the text ends much
  // earlier; column 45 lies outside it.
  EXPECT_EQ(Attr(44, 6), 0x30);
  EXPECT_EQ(Attr(45, 6), 0x07);
}

}  // namespace
