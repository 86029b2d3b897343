/*
 * Runs the colour dialog from start to end on a headless screen with scripted keys and compares
 * the pictures it drew, the settings it left and the configuration file it wrote. The dialog
 * blocks for keys, so the script is queued before ChangeColors is called, and a copy of the screen
 * is kept at each wait for a later look. A typical script is a hot key, moves in the grid, Enter
 * to choose, Esc to leave the grid, Esc to leave the menu and an answer to the save question. The
 * palette, the record and the zoom flag are globals, so the fixture resets them.
 */
#include "settings/color_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/headless_backend.h"
#include "core/key_codes.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"
#include "settings/config.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;

const KeyEvent kEnter = CharKey(key::kEnter);
const KeyEvent kEsc = CharKey(key::kEsc);
const KeyEvent kLeft = ExtKey(scan::kLeft);
const KeyEvent kRight = ExtKey(scan::kRight);
const KeyEvent kUp = ExtKey(scan::kUp);
const KeyEvent kDown = ExtKey(scan::kDown);

// Kept at namespace scope because the zoom query set in SetUp is a lambda without captures; a test
// sets it before starting the dialog.
bool zoomedForTest = false;

// A rectangle of cells, both ends included.
struct Cells {
  int firstColumn, lastColumn, firstRow, lastRow;
};

// A row is 160 bytes, two for each of 80 cells with the attribute second. Column 3 of row 2 gives
// 1 * 160 + 2 * 2 + 1 = byte 165. Coordinates are not checked, so they must stay within 1 to 80
// and 1 to 25.
void PaintCells(ScreenImage& image, const Cells& cells, uint8_t attr) {
  for (int row = cells.firstRow; row <= cells.lastRow; ++row)
    for (int column = cells.firstColumn; column <= cells.lastColumn; ++column)
      image[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + 1)] = attr;
}

uint8_t AttrIn(const ScreenImage& image, int column, int row) {
  return image[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + 1)];
}

class ColorDialogTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    settings.monoDisplay = false;
    configRecord = {};
    zoomedForTest = false;
    SetColorDialogZoomQuery([] { return zoomedForTest; });
    FillPattern();
    // The callback runs while the program waits for a key, before that key is taken, so entry n
    // shows the effect of keys 0 to n - 1.
    keys().OnBlock([this] { screens_.push_back(Screen()); });
  }
  void TearDown() override {
    SetColorDialogZoomQuery(nullptr);
    settings.colors = Palette{};
    settings.monoDisplay = false;
    configRecord = {};
    HeadlessScreenTest::TearDown();
  }

  // Appends the script to keys a test may have queued already, then runs the dialog to its end.
  // The script has to include the keys that close the grid and the menu, and an answer when a
  // colour was chosen. Leftover keys mean the dialog closed too soon.
  void Run(std::initializer_list<KeyEvent> script) {
    for (const KeyEvent& key : script) keys().Script(key);
    ChangeColors();
    EXPECT_EQ(keys().ScriptLeft(), 0u) << "the dialog ended before its keys were used";
    EXPECT_FALSE(messageBox.IsOpen());
  }
  // The screen as it stood when the program waited for its nth key (0 first).
  const ScreenImage& AtKey(size_t n) const { return screens_.at(n); }
  // Text reads the live screen, so the stored image is swapped in for the call and the current
  // screen put back after it. A column may give several bytes, as the frame characters do in
  // UTF-8.
  static std::string TextOf(const ScreenImage& image, int row, int first, int last) {
    const ScreenImage now = Screen();
    Screen() = image;
    std::string text = Text(row, first, last);
    Screen() = now;
    return text;
  }
  bool ConfigWritten() const { return std::filesystem::exists(dir_.File("zelvora.cfg")); }

  std::vector<ScreenImage> screens_;
  testing_support::TempDir dir_;
};

TEST_F(ColorDialogTest, EscAtOnceAsksNothingAndChangesNothing) {
  const ScreenImage before = Screen();
  Run({kEsc});
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(settings.colors.background, 0x17);
  EXPECT_FALSE(ConfigWritten());
}

TEST_F(ColorDialogTest, MenuPicture) {
  Run({kEsc});
  const ScreenImage& shown = AtKey(0);
  const std::vector<std::string> expected = {
      "╔══════════ Colors ══════════╗", "║   Background               ║", "║   Shadows                  ║",
      "║   Lists                    ║", "║   Scroll bar               ║", "║   Data base editor         ║",
      "║   Titles                   ║", "║   Pull down/Pop up menus   ║", "║   Hot Letter               ║",
      "║   Menu Highlight           ║", "║   Messages                 ║", "╚════════════════════════════╝",
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(TextOf(shown, 2 + i, 50, 79), expected[static_cast<size_t>(i)]) << 2 + i;
  // Hot letters (row 3 lies under the highlight bar), frame, bar, shadow.
  for (int row : {4, 5, 7, 8, 9, 10, 12}) EXPECT_EQ(AttrIn(shown, 54, row), 0x34) << row;
  // Scroll bar and Menu Highlight answer to their second letters, c and e, so the coloured cell is
  // column 55 and not 54.
  EXPECT_EQ(AttrIn(shown, 55, 6), 0x34);
  EXPECT_EQ(AttrIn(shown, 55, 11), 0x34);
  EXPECT_EQ(AttrIn(shown, 54, 6), 0x30);
  EXPECT_EQ(AttrIn(shown, 50, 3), 0x30);
  EXPECT_EQ(AttrIn(shown, 79, 13), 0x30);
  for (int column : {51, 54, 78}) EXPECT_EQ(AttrIn(shown, column, 3), 0x0B) << column;
  EXPECT_EQ(AttrIn(shown, 51, 4), 0x30);
  // The shadow takes two columns left of the frame, starting one row below its top, then runs
  // under it to column 79; row 2 and column 80 are outside it.
  for (int row = 3; row <= 14; ++row) {
    EXPECT_EQ(AttrIn(shown, 48, row), 0x06) << row;
    EXPECT_EQ(AttrIn(shown, 49, row), 0x06) << row;
  }
  for (int column = 50; column <= 79; ++column) EXPECT_EQ(AttrIn(shown, column, 14), 0x06) << column;
  EXPECT_NE(AttrIn(shown, 80, 14), 0x06);
  EXPECT_NE(AttrIn(shown, 48, 2), 0x06);
}

TEST_F(ColorDialogTest, HotKeysInEitherCaseOpenTheirItem) {
  struct Case {
    char key;
    std::string title;
  };
  const std::vector<Case> cases = {{'b', "Background"}, {'S', "Shadows"},    {'l', "Lists"},
                                   {'C', "Scroll bar"}, {'d', "Editor"},     {'T', "Titles"},
                                   {'p', "Menus"},      {'H', "Hot letter"}, {'e', "Menu highlight"},
                                   {'M', "Messages"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The recorded screens pile up across runs, so they are dropped here to make index 1 the first
    // wait inside the grid again.
    screens_.clear();
    Run({CharKey(static_cast<uint8_t>(c.key)), kEsc, kEsc});
    EXPECT_EQ(TextOf(AtKey(1), 8, 62, 61 + static_cast<int>(c.title.size())), c.title);
  }
}

TEST_F(ColorDialogTest, TheBarMovesOverTheTenItemsOnly) {
  // Twelve downs from item 1 reach item 10 after nine, and the last three must not wrap. Key 12 is
  // Enter, so screen 13 shows that item's grid. Key 14 moves up to item 9, keys 15 to 18 do
  // nothing, and Enter at 19 makes screen 20 the grid of item 9.
  Run({kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnter, kEsc,
       kUp, kLeft, kRight, ExtKey(scan::kF1), CharKey('x'), kEnter, kEsc, kEsc});
  EXPECT_EQ(TextOf(AtKey(13), 8, 62, 69), "Messages");
  // Moving draws the menu again: one bar, on item 10.
  EXPECT_EQ(AttrIn(AtKey(12), 51, 12), 0x0B);
  EXPECT_EQ(AttrIn(AtKey(12), 51, 11), 0x30);
  // Up from 10 gives 9; arrows sideways and other keys leave the menu open.
  EXPECT_EQ(TextOf(AtKey(20), 8, 62, 75), "Menu highlight");
}

TEST_F(ColorDialogTest, GridPictureAndCursor) {
  Run({CharKey('b'), kEsc, kEsc});
  const ScreenImage& grid = AtKey(1);
  EXPECT_EQ(TextOf(grid, 8, 59, 76), "╔══Background════╗");
  EXPECT_EQ(TextOf(grid, 9, 59, 76), "║♦♦♦♦♦♦♦♦♦♦♦♦♦♦♦♦║");
  EXPECT_EQ(TextOf(grid, 10, 59, 76), "║♦♦♦♦♦♦♦◘♦♦♦♦♦♦♦♦║");  // light grey on blue
  EXPECT_EQ(TextOf(grid, 17, 59, 76), "╚════════════════╝");
  // The foreground picks the column and the background the row: 0x17 has foreground 7 and
  // background 1, so its cell is column 67, row 10. Eight rows cover 0x00 to 0x7F.
  for (int b = 0; b < 8; ++b)
    for (int f = 0; f < 16; ++f) EXPECT_EQ(AttrIn(grid, 60 + f, 9 + b), b * 16 + f) << b << " " << f;
  EXPECT_EQ(AttrIn(grid, 59, 8), 0x07);
  EXPECT_EQ(AttrIn(grid, 64, 8), 0x07);
  EXPECT_EQ(AttrIn(grid, 57, 9), 0x06);
  EXPECT_EQ(AttrIn(grid, 58, 17), 0x06);
  // The shadow's last row stops two columns short of the frame's right edge, at 74, unlike the
  // menu's, which runs the full way to 79.
  EXPECT_EQ(AttrIn(grid, 74, 18), 0x06);
  EXPECT_NE(AttrIn(grid, 75, 18), 0x06);
}

// Keys in the grid, from the item's present colour, and the colour chosen.
TEST_F(ColorDialogTest, GridMovesStopAtTheEdges) {
  struct Case {
    const char* what;
    uint8_t start;
    std::vector<KeyEvent> moves;
    uint8_t chosen;
  };
  // Moves are clamped, not wrapped: from 0x17 nine downs stop at background 7 after six, which
  // gives 0x77, and twelve rights stop at foreground 15 after eight, which gives 0x1F.
  const std::vector<Case> cases = {
      {"right", 0x17, {kRight}, 0x18},
      {"left three", 0x17, {kLeft, kLeft, kLeft}, 0x14},
      {"up past the top", 0x17, {kUp, kUp, kUp}, 0x07},
      {"down past the bottom", 0x17, std::vector<KeyEvent>(9, kDown), 0x77},
      {"right past the edge", 0x17, std::vector<KeyEvent>(12, kRight), 0x1F},
      {"left past the edge", 0x13, std::vector<KeyEvent>(5, kLeft), 0x10},
      {"other keys do nothing", 0x17, {CharKey('x'), ExtKey(scan::kHome), kRight}, 0x18},
      {"shifted arrows move too", 0x17, {ExtKey(scan::kDown, true)}, 0x27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.colors.background = c.start;
    screens_.clear();
    keys().Script(CharKey('b'));
    for (const KeyEvent& key : c.moves) keys().Script(key);
    Run({kEnter, kEsc, kEsc, CharKey('N')});
    EXPECT_EQ(settings.colors.background, c.chosen);
    // The cursor stands on the chosen cell, the old cell has its diamond back.
    const ScreenImage& last = AtKey(c.moves.size() + 1);
    // Key 0 opened the grid and the moves follow it, so last is the screen at the wait for Enter,
    // before the choice is applied. For 0x27 the split gives f = 7 and b = 2, so column 67 and row
    // 11.
    const int f = c.chosen & 0x0F, b = c.chosen >> 4;
    EXPECT_EQ(TextOf(last, 9 + b, 60 + f, 60 + f), "◘");
    EXPECT_EQ(AttrIn(last, 60 + f, 9 + b), c.chosen);
    if (c.start != c.chosen) {
      const int startColumn = 60 + (c.start & 0x0F);
      EXPECT_EQ(TextOf(last, 9 + (c.start >> 4), startColumn, startColumn), "♦");
    }
  }
}

TEST_F(ColorDialogTest, EnterOnBlackOnBlackLeavesTheItemUnchanged) {
  settings.colors.background = 0x10;
  const ScreenImage before = Screen();
  // One up turns 0x10 into 0x00, which Enter does not take as a choice. It closes the grid as
  // well, so a single Esc is enough to end the dialog.
  Run({CharKey('b'), kUp, kEnter, kEsc});  // no question: nothing changed
  EXPECT_EQ(settings.colors.background, 0x10);
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(ConfigWritten());
}

TEST_F(ColorDialogTest, ABlinkingColourShowsNoCursorUntilTheFirstMove) {
  settings.colors.background = 0x97;  // background 9: below the grid
  const ScreenImage before = Screen();
  // 0x97 would put the cursor in row 18, under the grid, so none is drawn. The move left also
  // brings the background into range: foreground 7 becomes 6 and background 9 becomes 7, which
  // gives 0x76 at column 66, row 16.
  Run({CharKey('b'), kLeft, kEnter, kEsc, kEsc, CharKey('N')});
  const ScreenImage& opened = AtKey(1);
  for (int row = 17; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row == 17 && column >= 59 && column <= 76) continue;  // the grid's bottom line
      // Characters alone are compared, because the grid's shadow recolours part of row 18.
      ASSERT_EQ(TextOf(opened, row, column, column), TextOf(before, row, column, column)) << row << " " << column;
    }
  for (int row = 9; row <= 16; ++row) EXPECT_EQ(TextOf(opened, row, 60, 75).find("◘"), std::string::npos) << row;
  EXPECT_EQ(TextOf(AtKey(2), 16, 66, 66), "◘");
  EXPECT_EQ(settings.colors.background, 0x76);
}

// Each preview recolours its part of the main screen; when the dialog ends
// the rest of the screen is as it was.
TEST_F(ColorDialogTest, PreviewRecoloursTheMainScreen) {
  struct Region {
    Cells cells;
    bool frameColour;  // the list frame: lists colour with the titles' background as foreground
  };
  struct Case {
    const char* what;
    char key;
    bool zoomed;
    KeyEvent move;
    // Points into the global settings, which are reset by assignment, so the pointer stays good
    // from case to case.
    uint8_t* setting;
    uint8_t chosen;
    std::vector<Region> regions;
  };
  std::vector<Region> sides;
  for (int row = 9; row <= 24; ++row) {
    sides.push_back({{1, 1, row, row}, false});
    sides.push_back({{80, 80, row, row}, false});
  }
  // The pieces go round the title box in columns 62 to 78 of rows 3 to 6, its shadow down to row 7
  // and the list area in columns 2 to 79 from row 9. The shadow ends at column 76, hence the small
  // piece at 77 to 78 in row 7.
  std::vector<Region> background = {{{1, 80, 2, 2}, false},  {{1, 61, 3, 3}, false},  {{79, 80, 3, 3}, false},
                                    {{1, 59, 4, 7}, false},  {{79, 80, 4, 7}, false}, {{77, 78, 7, 7}, false},
                                    {{1, 80, 8, 8}, false},  {{1, 80, 25, 25}, false}};
  background.insert(background.end(), sides.begin(), sides.end());
  const std::vector<Region> zoomedBackground = {{{1, 1, 2, 24}, false}, {{80, 80, 2, 24}, false},
                                                {{1, 80, 25, 25}, false}};
  const std::vector<Region> hotLetters = {{{1, 6, 1, 1}, false},
                                          {{16, 16, 1, 1}, false},
                                          {{31, 31, 1, 1}, false},
                                          {{43, 43, 1, 1}, false}};
  // Each chosen value is one move from the default: left takes 0x17 to 0x16, down takes 0x06 to
  // 0x16. An empty region list demands that the main screen come back exactly as it was,
  // characters and colours.
  const std::vector<Case> cases = {
      {"background", 'b', false, kLeft, &settings.colors.background, 0x16, background},
      {"background, zoomed", 'b', true, kLeft, &settings.colors.background, 0x16, zoomedBackground},
      {"shadows", 's', false, kDown, &settings.colors.shadows, 0x16, {{{60, 61, 4, 6}, false}, {{60, 76, 7, 7}, false}}},
      {"shadows, zoomed: no title box", 's', true, kDown, &settings.colors.shadows, 0x16, {}},
      {"lists",
       'l',
       false,
       kRight,
       &settings.colors.lists,
       0x71,
       {{{3, 78, 11, 23}, false},
        {{2, 79, 10, 10}, true},
        {{2, 79, 24, 24}, true},
        {{2, 2, 11, 23}, true},
        {{79, 79, 11, 23}, true}}},
      {"lists, zoomed",
       'l',
       true,
       kRight,
       &settings.colors.lists,
       0x71,
       {{{3, 78, 4, 23}, false},
        {{2, 79, 3, 3}, true},
        {{2, 79, 24, 24}, true},
        {{2, 2, 4, 23}, true},
        {{79, 79, 4, 23}, true}}},
      {"titles", 't', false, kLeft, &settings.colors.titles, 0x4E, {{{62, 78, 3, 6}, false}, {{2, 79, 9, 9}, false}}},
      {"titles, zoomed", 't', true, kLeft, &settings.colors.titles, 0x4E, {{{2, 79, 2, 2}, false}}},
      {"hot letter", 'h', false, kRight, &settings.colors.hotLetter, 0x35, hotLetters},
      {"menu highlight", 'e', false, kDown, &settings.colors.menuHighlight, 0x1B, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.colors = Palette{};
    zoomedForTest = c.zoomed;
    // The preview colours of the last case are still on the screen, so the pattern is laid afresh
    // before the expected picture is copied.
    FillPattern();
    ScreenImage expected = Screen();
    Run({CharKey(static_cast<uint8_t>(c.key)), c.move, kEnter, kEsc, kEsc, CharKey('N')});
    EXPECT_EQ(*c.setting, c.chosen);
    // Worked out after the run, when lists already holds the new colour: 0x71 with the titles'
    // 0x4F shifted down to 4 gives 0x75. The bits are merged, so the 1 of the lists foreground
    // stays in.
    const uint8_t frameAttr = static_cast<uint8_t>(settings.colors.lists | (settings.colors.titles >> 4));
    for (const Region& region : c.regions) PaintCells(expected, region.cells, region.frameColour ? frameAttr : c.chosen);
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(AttrIn(Screen(), column, row), AttrIn(expected, column, row)) << "row " << row << " column " << column;
    EXPECT_EQ(Screen(), expected);  // characters untouched too
    EXPECT_FALSE(ConfigWritten());
  }
}

TEST_F(ColorDialogTest, MenusPreviewRedrawsTheBarAndTheDialogInTheNewColour) {
  ScreenImage expected = Screen();
  Run({CharKey('p'), kUp, kEnter, kEsc, kEsc, CharKey('N')});
  EXPECT_EQ(settings.colors.menus, 0x20);
  // The bar is painted whole and the hot letters over it; the other way round would wipe them out.
  // They keep 0x34 since they have a setting of their own.
  PaintCells(expected, {1, 80, 1, 1}, 0x20);
  for (const Cells& cells : {Cells{1, 6, 1, 1}, Cells{16, 16, 1, 1}, Cells{31, 31, 1, 1}, Cells{43, 43, 1, 1}})
    PaintCells(expected, cells, 0x34);
  EXPECT_EQ(Screen(), expected);
  // While the grid is open after the change, the Colors menu shows the new
  // colour, its bar stays on item 7 and the grid has its title back.
  const ScreenImage& after = AtKey(3);
  EXPECT_EQ(AttrIn(after, 50, 2), 0x20);
  EXPECT_EQ(AttrIn(after, 51, 9), 0x0B);
  EXPECT_EQ(AttrIn(after, 54, 8), 0x34);
  EXPECT_EQ(TextOf(after, 8, 62, 66), "Menus");
}

TEST_F(ColorDialogTest, MenuHighlightPreviewShowsOnTheColorsMenu) {
  const ScreenImage before = Screen();
  Run({CharKey('e'), kDown, kEnter, kEsc, kEsc, CharKey('N')});
  EXPECT_EQ(AttrIn(AtKey(3), 51, 11), 0x1B);
  EXPECT_EQ(AttrIn(AtKey(3), 78, 11), 0x1B);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ColorDialogTest, MonochromeListFrameKeepsTheNormalAttribute) {
  // The new backend takes the place of the one in use so far, so the pattern is laid after it and
  // the keys are scripted on the current backend instead of through Run. The cast below relies on
  // that backend being the headless one installed here.
  console::InstallBackend(std::make_unique<console::HeadlessBackend>(true));
  settings.monoDisplay = true;
  settings.colors = Palette::Monochrome();
  FillPattern();
  ScreenImage expected = Screen();
  for (const KeyEvent& key : {CharKey('l'), kRight, kEnter, kEsc, kEsc, CharKey('N')}) {
    console::HeadlessBackend& backend = static_cast<console::HeadlessBackend&>(console::CurrentBackend());
    backend.Script(key);
  }
  ChangeColors();
  EXPECT_EQ(settings.colors.lists, 0x03);
  PaintCells(expected, {3, 78, 11, 23}, 0x03);
  // In monochrome the frame does not merge in the titles' background; it has the fixed normal
  // attribute, while the lines inside follow the lists setting from 0x02 to 0x03.
  for (const Cells& cells : {Cells{2, 79, 10, 10}, Cells{2, 79, 24, 24}, Cells{2, 2, 11, 23}, Cells{79, 79, 11, 23}})
    PaintCells(expected, cells, Palette::kMonoNormal);
  EXPECT_EQ(Screen(), expected);
}

TEST_F(ColorDialogTest, ScrollBarSampleOnAnEmptyListLine) {
  // Row 11 is the first list line when the list is not zoomed. Filling it with blanks makes the
  // dialog write its sample text there; a line with text would just be recoloured. 0x70 is the
  // default lists colour, which the line must have again at the end.
  currentAttr = 0x70;
  PutText(1, 11, std::string(80, ' '));
  ScreenImage expected = Screen();
  Run({CharKey('c'), kRight, kEnter, kEsc, kEsc, CharKey('N')});
  EXPECT_EQ(settings.colors.scrollBar, 0x21);
  EXPECT_EQ(TextOf(AtKey(1), 11, 1, 48), "    This is the color of the Scroll Bar         ");
  EXPECT_EQ(AttrIn(AtKey(1), 3, 11), 0x20);
  EXPECT_EQ(AttrIn(AtKey(1), 47, 11), 0x20);
  EXPECT_EQ(AttrIn(AtKey(1), 2, 11), 0x70);
  EXPECT_EQ(AttrIn(AtKey(3), 3, 11), 0x21);  // the preview
  EXPECT_EQ(AttrIn(AtKey(3), 47, 11), 0x21);
  EXPECT_EQ(Screen(), expected);  // blanks in the lists colour again
}

TEST_F(ColorDialogTest, ScrollBarSampleOnAFilledListLineOnlyRecolours) {
  struct Case {
    bool zoomed;
    int row;
  };
  for (Case c : {Case{false, 11}, Case{true, 4}}) {
    SCOPED_TRACE(c.row);
    settings.colors = Palette{};
    zoomedForTest = c.zoomed;
    FillPattern();
    screens_.clear();
    ScreenImage expected = Screen();
    const std::string text = Text(c.row, 3, 47);
    Run({CharKey('c'), kRight, kEnter, kEsc, kEsc, CharKey('N')});
    EXPECT_EQ(TextOf(AtKey(1), c.row, 3, 47), text);
    EXPECT_EQ(AttrIn(AtKey(1), 3, c.row), 0x20);
    EXPECT_EQ(AttrIn(AtKey(3), 47, c.row), 0x21);
    // The pattern's own attributes do not come back under the sample: columns 3 to 47 are left in
    // the lists colour, so expected is painted to match.
    PaintCells(expected, {3, 47, c.row, c.row}, settings.colors.lists);
    EXPECT_EQ(Screen(), expected);
  }
}

TEST_F(ColorDialogTest, EditorSampleIsDrawnAndRedrawnInTheEditorColour) {
  const ScreenImage before = Screen();
  Run({CharKey('d'), kRight, kEnter, kEsc, kEsc, CharKey('N')});
  const ScreenImage& sample = AtKey(1);
  const std::vector<std::string> expected = {
      "┌─────────────────────────────────────────────────┐",
      "│Food          5th Avenue Bar                     │",
      "│Comment       1 candy bar                        │",
      "│Fat           9.0                                │",
      "│Percent       30.0                               │",
      "│Sodium        110                                │",
      "│Cholesterol   N.A.                               │",
      "│Source        Mfr                                │",
      "│File Pos      0                                  │",
      "│                                                 │",
      "└─────────────────────────────────────────────────┘",
  };
  for (int i = 0; i < 11; ++i) EXPECT_EQ(TextOf(sample, 11 + i, 3, 53), expected[static_cast<size_t>(i)]) << 11 + i;
  EXPECT_EQ(AttrIn(sample, 3, 11), 0x30);
  EXPECT_EQ(AttrIn(sample, 53, 21), 0x30);
  EXPECT_EQ(AttrIn(AtKey(3), 3, 11), 0x31);
  EXPECT_EQ(AttrIn(AtKey(3), 20, 16), 0x31);
  EXPECT_EQ(settings.colors.editor, 0x31);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ColorDialogTest, MessagesSampleUsesABoxOfItsOwn) {
  const ScreenImage before = Screen();
  Run({CharKey('m'), kLeft, kEnter, kEsc, kEsc, CharKey('N')});
  const ScreenImage& sample = AtKey(1);
  // The line is built in a loop because the dash takes more than one byte in UTF-8 and cannot be
  // repeated with the count-and-char constructor of std::string.
  EXPECT_EQ(TextOf(sample, 17, 10, 78), "┌" + [] {
    std::string s;
    for (int i = 0; i < 67; ++i) s += "─";
    return s;
  }() + "┐");
  EXPECT_EQ(TextOf(sample, 19, 10, 78), "│ Message here ..." + std::string(50, ' ') + "│");
  EXPECT_EQ(AttrIn(sample, 10, 17), 0x47);
  EXPECT_EQ(AttrIn(AtKey(3), 12, 19), 0x46);
  EXPECT_EQ(AttrIn(AtKey(3), 78, 21), 0x46);
  EXPECT_EQ(settings.colors.messages, 0x46);
  EXPECT_EQ(Screen(), before);
}

TEST_F(ColorDialogTest, SaveQuestionPicture) {
  Run({CharKey('b'), kRight, kEnter, kEsc, kEsc, CharKey('N')});
  // Keys 0 to 4 pick a colour and leave the grid and the menu, so the wait for key 5 is the
  // question itself.
  const ScreenImage& question = AtKey(5);
  EXPECT_EQ(TextOf(question, 13, 17, 42), "┌────────────────────────┐");
  EXPECT_EQ(TextOf(question, 14, 17, 42), "│                        │");
  EXPECT_EQ(TextOf(question, 15, 17, 42), "│ Save changes?  Y/N     │");
  EXPECT_EQ(TextOf(question, 17, 17, 42), "└────────────────────────┘");
  EXPECT_EQ(AttrIn(question, 17, 13), 0x47);
  EXPECT_EQ(AttrIn(question, 42, 17), 0x47);
  EXPECT_EQ(AttrIn(question, 15, 14), 0x06);
  EXPECT_EQ(AttrIn(question, 16, 17), 0x06);
  EXPECT_EQ(AttrIn(question, 40, 18), 0x06);
  // The Colors menu is still open behind it.
  EXPECT_EQ(TextOf(question, 2, 62, 67), "Colors");
}

TEST_F(ColorDialogTest, OnlyYSavesTheColours) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> answer;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"Y", {CharKey('Y')}, true},
      {"y", {CharKey('y')}, true},
      {"N", {CharKey('N')}, false},
      {"Esc", {kEsc}, false},
      {"other keys first", {CharKey('x'), CharKey('1'), ExtKey(scan::kF1), kEnter, CharKey('n')}, false},
      {"other keys, then Y", {CharKey('q'), ExtKey(scan::kDown), CharKey('y')}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A file saved by an earlier case would pass for one written by this case.
    std::filesystem::remove(dir_.File("zelvora.cfg"));
    settings.colors = Palette{};
    configRecord = {};
    keys().Script(CharKey('t'));
    keys().Script(kDown);
    keys().Script(kEnter);
    keys().Script(kEsc);
    keys().Script(kEsc);
    for (const KeyEvent& key : c.answer) keys().Script(key);
    Run({});
    EXPECT_EQ(settings.colors.titles, 0x5F);  // kept for the run whatever the answer
    EXPECT_EQ(ConfigWritten(), c.saved);
    if (c.saved) {
      // The record is 94 bytes with the ten colours at offsets 1 to 10. The rest stays zero
      // because configRecord was emptied above, and titles shows 0x5F, one down from 0x4F.
      std::string bytes(94, '\0');
      const char colours[] = {0x17, 0x5F, 0x70, 0x47, 0x06, 0x34, 0x20, 0x0B, 0x30, 0x30};
      for (size_t i = 0; i < 10; ++i) bytes[1 + i] = colours[i];
      EXPECT_EQ(dir_.Read("zelvora.cfg"), bytes);
    }
  }
}

TEST_F(ColorDialogTest, SavingKeepsTheOtherBytesOfTheRecord) {
  configRecord.optionsSaved = 1;
  configRecord.printSelection = 2;
  configRecord.dataPathLength = 4;
  configRecord.dataPath[0] = 'o';
  configRecord.dataPath[1] = 'l';
  configRecord.dataPath[2] = 'd';
  configRecord.dataPath[3] = '/';
  settings.dataPath = "new/";  // not saved as an option
  Run({CharKey('s'), kRight, kEnter, kEsc, kEsc, CharKey('Y')});
  // TearDown does not reset dataPath, so it is cleared here, ahead of the ASSERT that may leave
  // the test early.
  settings.dataPath.clear();
  const std::string bytes = dir_.Read("zelvora.cfg");
  ASSERT_EQ(bytes.size(), 94u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[5], 0x07);  // shadows
  EXPECT_EQ(bytes[13], 2);
  // Offset 14 is the length byte, 4, followed by the path from the record and not the one in
  // settings.
  EXPECT_EQ(bytes.substr(14, 5), std::string("\x04old/"));
}

}  // namespace
