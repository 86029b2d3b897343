#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/key_codes.h"
#include "core/memory.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;

// Keys written as text; a few characters stand for the keys that have none:
// '@' Alt-C, '~' F6, '#' F10, '!' F1, '\r' Enter, '\x1b' Esc.
std::vector<KeyEvent> Keys(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char ch : text) {
    switch (ch) {
      case '@': keys.push_back(ExtKey(scan::kAltC)); break;
      case '~': keys.push_back(ExtKey(scan::kF6)); break;
      case '#': keys.push_back(ExtKey(scan::kF10)); break;
      case '!': keys.push_back(ExtKey(scan::kF1)); break;
      default: keys.push_back(CharKey(static_cast<uint8_t>(ch))); break;
    }
  }
  return keys;
}

struct Cell {
  int column, row;
  bool operator==(const Cell&) const = default;
};
// The cells (character or attribute) in which two screens differ.
std::vector<Cell> DiffCells(const ScreenImage& a, const ScreenImage& b) {
  std::vector<Cell> cells;
  for (int i = 0; i < console::kVideoBytes; i += 2) {
    if (a[i] != b[i] || a[i + 1] != b[i + 1]) cells.push_back({i / 2 % 80 + 1, i / 160 + 1});
  }
  return cells;
}

class CalculatorTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    ResetCalculator();
    calculator.active = false;
    Screen().fill(0);
    for (size_t i = 0; i < Screen().size(); i += 2) {
      Screen()[i] = ' ';
      Screen()[i + 1] = 0x07;
    }
  }
  void TearDown() override {
    ResetCalculator();
    calculator.active = false;
    HeadlessScreenTest::TearDown();
  }
  void Script(std::string_view text) {
    for (const auto& key : Keys(text)) keys().Script(key);
  }
  // Runs the calculator over the keys and returns what row 3 showed from
  // column 59 to 77 when the keys were used up; then Esc closes it.
  std::string DisplayAfter(std::string_view text) {
    Script(text);
    std::string shown;
    bool captured = false;
    keys().OnScriptEnd([&] {
      if (!captured) {
        shown = Text(3, 59, 77);
        row3 = Text(3, 55, 80);
      }
      captured = true;
      return CharKey(key::kEsc);
    });
    EXPECT_TRUE(OpenCalculator());
    keys().OnScriptEnd(nullptr);
    return shown;
  }
  // A screen copy before each key the calculator reads.
  std::vector<ScreenImage> SnapshotsOver(std::string_view text) {
    Script(text);
    std::vector<ScreenImage> snapshots;
    keys().OnBlock([&] { snapshots.push_back(Screen()); });
    OpenCalculator();
    keys().OnBlock(nullptr);
    return snapshots;
  }
  std::string row3;  // columns 55 to 80 of row 3 as DisplayAfter saw them

  static std::string Display(std::string_view number, char mark) {
    return std::string(17 - std::string_view(number).size(), ' ') + std::string(number) + " " + mark;
  }
};

TEST_F(CalculatorTest, KeySequencesShowTheirResults) {
  struct Case {
    const char* keys;
    const char* shown;
    char mark;
  };
  const std::vector<Case> cases = {
      {"12+30=", "42", 'T'},
      {"12+30==", "72", 'T'},             // = again repeats + 30
      {"12+30==/0=", "72", 'T'},          // dividing by 0 changes nothing
      {"5*0=", "5", 'T'},                 // an operand of 0 never changes the result
      {"5+-3=", "2", 'T'},                // the second operator replaces the first
      {"1.5c2.5+", "2.5", ' '},           // clearing the entry allows a new point
      {"7+c", "0", ' '},                  // c with no entry clears the result
      {"7+8c", "7", ' '},                 // c with an entry shows the result again
      {"5+3C=", "8", 'T'},                // a capital C does nothing
      {"5+x!3=", "8", 'T'},               // other keys are ignored
      {"1..5*2=", "3", 'T'},              // only one point per entry
      {".5+5.=", "5.5", 'T'},             // a point may begin or end an entry
      {"6*7\r", "42", 'T'},               // Enter totals like =
      {"10/4=", "2.5", 'T'},
      {"1/3=", "0.3333333", 'T'},
      {"2-5=", "- 3", 'T'},
      {"5+3@", "8", ' '},                 // Alt-C completes the operation without a total
      {"5+3@2=", "2", 'T'},               // ... and the next operand replaces the result
      {"5+#\x1b" "3=", "8", 'T'},         // the help list changes nothing
      {"20000*20000=", "400,000,000", 'T'},
      {"1234567.25+", "1,234,567.25", ' '},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayAfter(c.keys), Display(c.shown, c.mark)) << c.keys;
    EXPECT_FALSE(calculator.active) << c.keys;
  }
}

TEST_F(CalculatorTest, LargeResultsAreScaledByOneHundredMillion) {
  // 100,000,000,000,000 has 19 characters: the result becomes 1,000,000 "E".
  EXPECT_EQ(DisplayAfter("1000000*100000000="), "        1,000,000 E");
  EXPECT_EQ(DisplayAfter("1000000*100000000=+1="), Display("1,000,001", 'T'));
}

TEST_F(CalculatorTest, OverflowAndHugeNumbersStayFiniteAndInTheDisplay) {
  // 10^30 squared is beyond the number range: the result is the largest
  // number, the display stays in its columns, and dividing by 0 keeps it.
  const std::string nines(30, '9');
  const std::string shown = DisplayAfter(nines + "*" + nines + "=/0=");
  EXPECT_EQ(shown.size(), 19u) << shown;
  EXPECT_EQ(shown.find_first_not_of("0123456789, "), 18u) << shown;
  EXPECT_EQ(shown.substr(17), " T");
  EXPECT_EQ(row3, "  ║ " + shown + "  ║") << "frame untouched";
  EXPECT_TRUE(std::isfinite(calculator.accumulator.Value()));
  EXPECT_EQ(calculator.accumulator.Value(), Real6::MaxMagnitude());

  // A typed number beyond the range counts as 0.
  EXPECT_EQ(DisplayAfter(std::string(40, '9') + "+"), Display("0", ' '));
  EXPECT_TRUE(calculator.accumulator.IsZero());

  // A negative number too long for the display: the display keeps its 17
  // columns and the result is not changed.
  EXPECT_EQ(DisplayAfter("0-1000000000000=").substr(17), " T");
  EXPECT_TRUE(row3.ends_with(" T  ║")) << row3;
  EXPECT_EQ(calculator.accumulator.Value(), -1e12);
}

TEST_F(CalculatorTest, KeypadPicture) {
  const auto snapshots = SnapshotsOver("\x1b");
  ASSERT_EQ(snapshots.size(), 1u);
  Screen() = snapshots[0];
  const std::vector<std::string> picture = {
      "  ╔══════════════════════╗",  // 2
      "  ║                 0    ║",  // 3
      "  ╠══════════════════════╣",  // 4
      "  ║                      ║",  // 5
      "  ║   7    8    9    +   ║",  // 6
      "  ║                      ║",  // 7
      "  ║   4    5    6    -   ║",  // 8
      "  ║                      ║",  // 9
      "  ║   1    2    3    *   ║",  // 10
      "  ║                      ║",  // 11
      "  ║   .    0    =    /   ║",  // 12
      "  ║                      ║",  // 13
      "  ╚══════════════════════╝",  // 14
      "                          ",  // 15
  };
  for (int i = 0; i < static_cast<int>(picture.size()); ++i) EXPECT_EQ(Text(2 + i, 55, 80), picture[i]) << 2 + i;
  EXPECT_EQ(Text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Text(16, 1, 80), std::string(80, ' '));
  EXPECT_EQ(Attr(57, 2), settings.colors.menus);
  EXPECT_EQ(Attr(80, 14), settings.colors.menus);
  EXPECT_EQ(Attr(58, 3), settings.colors.menus);
  for (int c = 59; c <= 75; ++c) EXPECT_EQ(Attr(c, 3), 0x07) << c;
  for (int row = 6; row <= 12; row += 2) {
    for (int cap = 60; cap <= 75; cap += 5) {
      for (int c = cap; c < cap + 3; ++c) EXPECT_EQ(Attr(c, row), settings.colors.menuHighlight) << c << "," << row;
      EXPECT_EQ(Attr(cap - 1, row), settings.colors.menus) << cap - 1 << "," << row;
    }
  }
  EXPECT_EQ(Attr(60, 7), settings.colors.menus);
  // Shadow: two columns left of the window from row 3, and row 15.
  EXPECT_EQ(Attr(55, 2), 0x07);
  EXPECT_EQ(Attr(55, 3), settings.colors.shadows);
  EXPECT_EQ(Attr(56, 14), settings.colors.shadows);
  EXPECT_EQ(Attr(55, 15), settings.colors.shadows);
  EXPECT_EQ(Attr(78, 15), settings.colors.shadows);
  EXPECT_EQ(Attr(79, 15), 0x07);
  EXPECT_EQ(Attr(54, 3), 0x07);
}

TEST_F(CalculatorTest, DisplayOnlyPictureAfterF6) {
  const ScreenImage before = Screen();
  Script("12+30=~");
  EXPECT_FALSE(OpenCalculator());
  EXPECT_TRUE(calculator.active);
  EXPECT_TRUE(calculator.IsShown());
  EXPECT_EQ(Text(2, 55, 80), "  ┌──────────────────────┐");
  EXPECT_EQ(Text(3, 55, 80), "  │                42    │");
  EXPECT_EQ(Text(4, 55, 80), "  └──────────────────────┘");
  EXPECT_EQ(Text(5, 55, 80), std::string(26, ' '));
  EXPECT_EQ(Attr(57, 3), settings.colors.menus);
  EXPECT_EQ(Attr(75, 3), 0x07);
  EXPECT_EQ(Attr(55, 3), settings.colors.shadows);
  EXPECT_EQ(Attr(56, 4), settings.colors.shadows);
  EXPECT_EQ(Attr(55, 5), settings.colors.shadows);
  EXPECT_EQ(Attr(78, 5), settings.colors.shadows);
  EXPECT_EQ(Attr(79, 5), 0x07);
  // Nothing of the keypad is left below the display.
  for (int row = 6; row <= 25; ++row) EXPECT_EQ(Text(row, 1, 80), std::string(80, ' ')) << row;
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(Attr(c, 15), 0x07) << c;
  calculator.RestoreBackground();
  EXPECT_FALSE(calculator.IsShown());
  EXPECT_EQ(Screen(), before);
}

TEST_F(CalculatorTest, HelpListPictureAndItsThreeClosingKeys) {
  // F10 opens the list; x does nothing there; F10, a capital D and Esc
  // each close it; the last Esc closes the calculator.
  const auto snapshots = SnapshotsOver("#x##D#\x1b\x1b");
  ASSERT_EQ(snapshots.size(), 8u);
  Screen() = snapshots[1];
  const std::vector<std::string> picture = {
      "┌───────────────────────────────┐", "│     Calculator Commands       │", "│ +          Add                │",
      "│ -          Subtract           │", "│ *          Multiply           │", "│ /          Divide             │",
      "│ =          Total              │", "│ <Enter>    Total              │", "│ C          Clear Entry/Clear  │",
      "│ F6         Toggle Calculator  │", "│ <ESC>      Quit               │", "└───────────────────────────────┘",
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Text(12 + i, 42, 74), picture[i]) << 12 + i;
  EXPECT_EQ(Attr(42, 12), settings.colors.menus);
  EXPECT_EQ(Attr(42, 13), settings.colors.menus);
  EXPECT_EQ(Attr(43, 13), settings.colors.menuHighlight);
  EXPECT_EQ(Attr(73, 13), settings.colors.menuHighlight);
  EXPECT_EQ(Attr(74, 13), settings.colors.menus);
  EXPECT_EQ(Attr(43, 14), settings.colors.menus);
  EXPECT_EQ(Attr(40, 12), 0x07);
  EXPECT_EQ(Attr(40, 13), settings.colors.shadows);
  EXPECT_EQ(Attr(41, 23), settings.colors.shadows);
  EXPECT_EQ(Attr(74, 24), settings.colors.shadows);
  EXPECT_EQ(Attr(75, 24), 0x07);
  EXPECT_EQ(snapshots[2], snapshots[1]) << "x leaves the list open";
  // The same list each time (the marker cell was blanked after the first).
  EXPECT_EQ(DiffCells(snapshots[4], snapshots[1]), (std::vector<Cell>{{77, 3}}));
  EXPECT_EQ(DiffCells(snapshots[6], snapshots[1]), (std::vector<Cell>{{77, 3}}));
  // After each close the keypad is whole again; only the marker cell of
  // the display has been blanked in the display colour.
  for (size_t i : {3u, 5u, 7u}) {
    EXPECT_EQ(DiffCells(snapshots[i], snapshots[0]), (std::vector<Cell>{{77, 3}})) << i;
  }
}

TEST_F(CalculatorTest, EscRestoresTheScreenExactly) {
  FillPattern();
  const ScreenImage before = Screen();
  Script("12+30=");
  EXPECT_TRUE(OpenCalculator());
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(calculator.active);
  EXPECT_FALSE(calculator.IsShown());
}

TEST_F(CalculatorTest, ShrinkAndGrowKeepTheValueAndTheScreen) {
  FillPattern();
  const ScreenImage before = Screen();
  Script("5+~");
  EXPECT_FALSE(OpenCalculator());
  // Only the display's rectangle differs from the screen before.
  for (const Cell& cell : DiffCells(Screen(), before)) {
    EXPECT_TRUE(cell.column >= 55 && cell.row >= 2 && cell.row <= 5) << cell.column << "," << cell.row;
  }
  // F6 again brings the keypad back with the old result; 3 = completes 5 +.
  const auto snapshots = SnapshotsOver("3=\x1b");
  ASSERT_EQ(snapshots.size(), 3u);
  Screen() = snapshots[2];
  EXPECT_EQ(Text(3, 59, 77), Display("8", 'T'));
  Screen() = snapshots[0];
  EXPECT_EQ(Text(3, 59, 75), std::string(16, ' ') + "5");
  EXPECT_EQ(Text(14, 57, 80), "╚══════════════════════╝");
}

TEST_F(CalculatorTest, RedrawnScreenUnderTheDisplayComesBackWhenItCloses) {
  FillPattern();
  Script("9+~");
  EXPECT_FALSE(OpenCalculator());
  {
    // A redraw of the whole screen under the display.
    const OverlayOff overlayOff;
    auto& video = Screen();
    for (size_t i = 0; i < video.size(); i += 2) {
      video[i] = static_cast<uint8_t>('0' + (i / 2) % 10);
      video[i + 1] = 0x1E;
    }
  }
  EXPECT_TRUE(calculator.IsShown());
  EXPECT_EQ(Text(3, 57, 80), "│                 9    │") << "shown again on the new screen";
  EXPECT_EQ(Attr(60, 6), 0x1E);
  calculator.RestoreBackground();
  const ScreenImage redrawn = Screen();
  EXPECT_EQ(Text(3, 57, 60), "6789");
  calculator.ShowCalculator();
  // Opening the keypad over it and closing with Esc leaves the new screen.
  Script("\x1b");
  EXPECT_TRUE(OpenCalculator());
  EXPECT_EQ(Screen(), redrawn);
}

TEST_F(CalculatorTest, TheDisplayIsTheOverlayOfTheScreensUnderIt) {
  FillPattern();
  const ScreenImage before = Screen();
  EXPECT_FALSE(OverlayActive());
  { const OverlayOff closed; }  // not open: nothing
  EXPECT_EQ(Screen(), before);
  Script("4~");
  EXPECT_FALSE(OpenCalculator());
  EXPECT_TRUE(OverlayActive());
  const ScreenImage withDisplay = Screen();
  {
    const OverlayOff outer;
    EXPECT_EQ(Screen(), before);
    {
      const OverlayOff inner;  // already down: the outer guard puts it back
      EXPECT_EQ(Screen(), before);
    }
    EXPECT_EQ(Screen(), before);
  }
  EXPECT_EQ(Screen(), withDisplay);
  { const OverlayOff below(Calculator::kBottom + 1); }  // a redraw below the display leaves it
  EXPECT_EQ(Screen(), withDisplay);
  calculator.RestoreBackground();
  EXPECT_EQ(Screen(), before);
}

// A window that covers part of the calculator's rectangle, standing in for
// the food database editor.
class CoveringWindow final : public PopupWindow {
 public:
  void Draw() override {
    ++draws;
    currentAttr = 0x5F;
    for (int row = y1; row <= y2; ++row) PutText(x1, row, std::string(width + 1u, '#'));
  }
  int draws = 0;
};

TEST_F(CalculatorTest, EditorHandOverPutsBackTheScreenBeforeTheEditor) {
  FillPattern();
  const ScreenImage mainScreen = Screen();
  CoveringWindow editor;
  editor.Init(50, 2, 70, 8);
  editor.Draw();
  Script("2~");
  EXPECT_FALSE(OpenCalculator(&editor));
  EXPECT_EQ(editor.draws, 2) << "the editor was drawn again after the record";
  // The editor closes over the display, then hands the window over.
  editor.Done();
  calculator.AdoptAltBuffer();
  calculator.RestoreBackground();
  EXPECT_EQ(Screen(), mainScreen);
  // The record serves once: a later hand-over without one changes nothing.
  calculator.ShowCalculator();
  calculator.AdoptAltBuffer();
  calculator.RestoreBackground();
  EXPECT_EQ(Screen(), mainScreen);
}

TEST_F(CalculatorTest, HandOverWithoutARecordKeepsTheSavedScreen) {
  FillPattern();
  const ScreenImage before = Screen();
  Script("2~");
  EXPECT_FALSE(OpenCalculator());
  calculator.AdoptAltBuffer();
  calculator.RestoreBackground();
  EXPECT_EQ(Screen(), before);
}

TEST_F(CalculatorTest, AStartUpResetForgetsAnEarlierState) {
  Script("5+~");
  EXPECT_FALSE(OpenCalculator());
  ResetCalculator();
  calculator.active = false;
  EXPECT_FALSE(calculator.IsShown());
  // The next opening starts from 0 with no pending operation.
  EXPECT_EQ(DisplayAfter("3="), Display("3", 'T'));
}

TEST_F(CalculatorTest, OpeningAndTogglingManyTimesUsesNoMemory) {
  const size_t inUse = memory::BytesInUse();
  for (int i = 0; i < 200; ++i) {
    Script("1+~");
    EXPECT_FALSE(OpenCalculator());
    Script("#\x1b~");
    EXPECT_FALSE(OpenCalculator());
    Script("\x1b");
    EXPECT_TRUE(OpenCalculator());
  }
  EXPECT_EQ(memory::BytesInUse(), inUse);
  EXPECT_FALSE(calculator.active);
}

TEST_F(CalculatorTest, KeepsTheCallersAttribute) {
  currentAttr = 0x4E;
  Script("1~");
  OpenCalculator();
  EXPECT_EQ(currentAttr, 0x4E);
  calculator.RestoreBackground();
  calculator.ShowCalculator();
  EXPECT_EQ(currentAttr, 0x4E);
}

TEST(FormatCalcTest, Texts) {
  struct Case {
    double x;
    int width, decimals;
    const char* text;
  };
  const std::vector<Case> cases = {
      {42, 17, 6, "               42"},
      {2.5, 0, 7, "2.5"},
      {0, 0, 6, "0"},
      {100, 0, 6, "100"},  // zeros of the integer part stay
      {100, 0, 0, "100"},
      {-1234.5, 0, 6, "- 1,234.5"},
      {1e14, 0, 7, "100,000,000,000,000"},  // not cut
      {1.0 / 3.0, 0, 7, "0.3333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatCalc(Real6(c.x), c.width, c.decimals), c.text) << c.x;
}

TEST(ParseEntryTest, Entries) {
  EXPECT_EQ(ParseEntry("12.5").Value(), 12.5);
  EXPECT_EQ(ParseEntry(".25").Value(), 0.25);
  EXPECT_EQ(ParseEntry("7.").Value(), 7.0);
  EXPECT_TRUE(ParseEntry(".").IsZero());
  EXPECT_TRUE(ParseEntry("").IsZero());
  EXPECT_TRUE(ParseEntry(std::string(50, '9')).IsZero());
}

}  // namespace
