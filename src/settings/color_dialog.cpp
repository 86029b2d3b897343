/*
 * Lets the user pick a colour role in a menu and an attribute on a grid, and shows the result at
 * once. ChangeColors keeps the main screen in savedImage and runs the menu; EditItem opens the
 * grid and loops over ChooseOnGrid and PreviewChange. A pick goes straight into settings, so the
 * closing question decides only whether SaveColors runs. currentAttr carries the colour between
 * these steps, and many drawing helpers change it, so the order of calls matters. The windows
 * overlap and must close in the reverse order of opening.
 */
#include "settings/color_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/format.h"
#include "core/key_codes.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"
#include "settings/config_commands.h"

namespace {

struct ColorItem {
  std::string_view menuText;
  int hotColumn;  // screen column of the hot letter
  char key;       // the hot key, matched in either case
  std::string_view gridTitle;
  // Points into the global settings, so a colour stored through it is used by the next Draw.
  uint8_t* setting;
};

// The values are menu rows and 1-based positions in kItems, so the two lists must keep the same
// order.
enum Item : int {
  kBackgroundItem = 1,
  kShadowsItem,
  kListsItem,
  kScrollBarItem,
  kEditorItem,
  kTitlesItem,
  kMenusItem,
  kHotLetterItem,
  kMenuHighlightItem,
  kMessagesItem,
};

// Menu text starts at column 54, after the border at 50 and three spaces, so a hot column of 55
// means the second letter: C in Scroll bar and E in Menu Highlight, as S and M belong to other
// items. The keys must stay distinct, because HotKey takes the first match.
const std::array<ColorItem, 10> kItems = {{
    {"Background", 54, 'B', "Background", &settings.colors.background},
    {"Shadows", 54, 'S', "Shadows", &settings.colors.shadows},
    {"Lists", 54, 'L', "Lists", &settings.colors.lists},
    {"Scroll bar", 55, 'C', "Scroll bar", &settings.colors.scrollBar},
    {"Data base editor", 54, 'D', "Editor", &settings.colors.editor},
    {"Titles", 54, 'T', "Titles", &settings.colors.titles},
    {"Pull down/Pop up menus", 54, 'P', "Menus", &settings.colors.menus},
    {"Hot Letter", 54, 'H', "Hot letter", &settings.colors.hotLetter},
    {"Menu Highlight", 55, 'E', "Menu highlight", &settings.colors.menuHighlight},
    {"Messages", 54, 'M', "Messages", &settings.colors.messages},
}};

const ColorItem& ItemAt(int n) { return kItems[static_cast<size_t>(n - 1)]; }

std::string Repeat(char ch, int count) { return std::string(static_cast<size_t>(count), ch); }

// Without a query the list counts as not zoomed.
ListZoomQuery zoomQuery = nullptr;
bool ListZoomed() { return zoomQuery != nullptr && zoomQuery(); }

// ---- The Colors menu ------------------------------------------------------

class ColorsMenu final : public PopupMenu {
 public:
  // kRight and kBottom are the last cells inside the frame; the border itself stands at column 79
  // and row 13. kBottom - kTop = 10 becomes height, the last item Run can select, so a new item
  // needs a larger kBottom.
  static constexpr int kLeft = 50, kTop = 2, kRight = 78, kBottom = 12;
  // The box with its shadow, which reaches one row below the base
  // window's saved rectangle.
  static constexpr int kSaveLeft = kLeft - 2, kSaveTop = kTop, kSaveRight = kRight + 2, kSaveBottom = kBottom + 2;

  void Open() {
    Init(kLeft, kTop, kRight, kBottom);
    // Init has saved only the base rectangle, down to row 13. This call fills the buffer again
    // with the larger one, down to row 14, and has to run before anything is drawn.
    SaveBackground();
  }
  void SaveBackground() override {
    SaveRect(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, SaveSpan());
  }
  void RestoreBackground() override {
    RestoreRect(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom, SaveSpan());
  }
  void Draw() override {
    currentAttr = settings.colors.menus;
    PutText(kLeft, kTop,
            frame::kDoubleTopLeft + Repeat(frame::kDoubleHorizontal, 10) + " Colors " +
                Repeat(frame::kDoubleHorizontal, 10) + frame::kDoubleTopRight);
    for (int n = 1; n <= static_cast<int>(kItems.size()); ++n) {
      PutText(kLeft, kTop + n,
              frame::kDoubleVertical + std::string("   ") + PadRight(ItemAt(n).menuText, 25) + frame::kDoubleVertical);
    }
    PutText(kLeft, kBottom + 1,
            frame::kDoubleBottomLeft + Repeat(frame::kDoubleHorizontal, 28) + frame::kDoubleBottomRight);
    currentAttr = settings.colors.hotLetter;
    // Painted after the rows, because PutText has given their cells the menu colour.
    for (int n = 1; n <= static_cast<int>(kItems.size()); ++n) PaintAttr(ItemAt(n).hotColumn, kTop + n, 1);
    currentAttr = settings.colors.shadows;
    PaintShadow(48, 3, 79, 14);
  }
  // As in the pull-downs: moving the bar draws the whole menu again first.
  void Highlight(int oldItem, int newItem) override {
    // The full redraw gives the row just left its hot letter colour back, which the base class's
    // single PaintAttr would cover.
    if (oldItem != newItem) Draw();
    if (newItem >= 1 && newItem <= height) {
      currentAttr = settings.colors.menuHighlight;
      PaintAttr(kLeft + 1, kTop + newItem, width);
    }
  }
  int HotKey(KeyCode& key, int current) override {
    if (!IsExtended(key)) {
      const char letter = UpperKey(key);
      for (int n = 1; n <= static_cast<int>(kItems.size()); ++n)
        if (ItemAt(n).key == letter) return n;
    }
    // Zero tells Run that this key is no choice, so the bar stays where it is.
    key = 0;
    return current;
  }

 private:
  // 33 columns * 13 rows * 2 = 858 bytes. Save and restore share this size, and the assertion
  // keeps it inside saveBuffer.
  static constexpr size_t kSaveBytes = RectBytes(kSaveLeft, kSaveTop, kSaveRight, kSaveBottom);
  static_assert(kSaveBytes <= kSaveCapacity);
  std::span<uint8_t> SaveSpan() { return std::span(saveBuffer).first(kSaveBytes); }
};

// ---- The colour grid --------------------------------------------------------

constexpr uint8_t kGridAttr = 0x07;
constexpr char kGridCell = '\x04';
constexpr char kGridCursor = '\x08';
// The frame leaves 16 columns (60 to 75) for the foregrounds and 8 rows (9 to 16) for the
// backgrounds.
constexpr int kGridLeft = 59, kGridTop = 8, kGridRight = 76, kGridBottom = 17;
// Cell (foreground f, background b) is at (kFirstCellColumn + f, kFirstCellRow + b).
constexpr int kFirstCellColumn = 60, kFirstCellRow = 9;

// The background goes into the high four bits: 4 and 15 give 4 * 16 + 15 = 0x4F, which stands at
// column 75, row 13 of the screen.
uint8_t Attribute(int background, int foreground) { return static_cast<uint8_t>(background * 16 + foreground); }

void PutCell(int foreground, int background, char ch) {
  if (background < 0 || background > 7) return;  // a blinking colour lies below the grid
  // The cell is shown in its own colour and currentAttr stays on it, so ColorGrid::Draw has to set
  // kGridAttr again for the border of each row.
  currentAttr = Attribute(background, foreground);
  PutText(kFirstCellColumn + foreground, kFirstCellRow + background, std::string_view(&ch, 1));
}

class ColorGrid final : public PopupWindow {
 public:
  void Open() { Init(kGridLeft, kGridTop, kGridRight, kGridBottom); }
  void Draw() override {
    currentAttr = kGridAttr;
    PutText(kGridLeft, kGridTop,
            frame::kDoubleTopLeft + Repeat(frame::kDoubleHorizontal, 16) + frame::kDoubleTopRight);
    for (int b = 0; b < 8; ++b) {
      currentAttr = kGridAttr;
      PutText(kGridLeft, kFirstCellRow + b, std::string(1, frame::kDoubleVertical));
      PutText(kGridRight, kFirstCellRow + b, std::string(1, frame::kDoubleVertical));
      for (int f = 0; f < 16; ++f) PutCell(f, b, kGridCell);
    }
    currentAttr = kGridAttr;
    PutText(kGridLeft, kGridBottom,
            frame::kDoubleBottomLeft + Repeat(frame::kDoubleHorizontal, 16) + frame::kDoubleBottomRight);
    currentAttr = settings.colors.shadows;
    // Column 57 and row 18 are the edges of the rectangle Init saves (x1 - 2 and y2 + 1), so the
    // base class's restore removes the shadow as well.
    PaintShadow(57, 9, 74, 18);
  }
  void ShowTitle(std::string_view title) {
    currentAttr = kGridAttr;
    // Written over the top border, so Draw must come first. Fourteen cells are free before the
    // corner at column 76, just enough for "Menu highlight".
    PutText(62, kGridTop, title);
  }
};

// The chosen attribute, or 0 for Esc; Enter on black on black gives 0 too.
// Starts on currentAttr and leaves it on the colour under the cursor.
uint8_t ChooseOnGrid() {
  // 0x4F splits into foreground 15 and background 4. A background above 7 has no cell, so no
  // cursor shows until the first move, which clamps it: 12 becomes 7.
  int f = currentAttr & 0x0F;
  int b = currentAttr >> 4;
  const uint8_t startAttr = currentAttr;
  PutCell(f, b, kGridCursor);
  currentAttr = startAttr;
  for (;;) {
    KeyCode pressed = 1;  // non-zero: Enter ends the choice as well as Esc
    int dRow = 0, dCol = 0;
    // Without a move, b and f still hold the starting colour, so Enter returns even a blinking one
    // unchanged.
    if (!ReadNavKey(pressed, dRow, dCol)) return pressed == CharCode(key::kEnter) ? Attribute(b, f) : uint8_t{0};
    if (dRow == 0 && dCol == 0) continue;
    // The old cell loses the cursor before the move. At an edge the clamp leads back to the same
    // cell, and the cursor is drawn there again.
    PutCell(f, b, kGridCell);
    f = std::clamp(f + dCol, 0, 15);
    b = std::clamp(b + dRow, 0, 7);
    PutCell(f, b, kGridCursor);
    currentAttr = Attribute(b, f);
  }
}

// ---- Samples ----------------------------------------------------------------

class EditorSample final : public PopupWindow {
 public:
  // The saved part ends at column 55, left of the grid's shadow at 57, so redrawing the sample
  // leaves the grid alone.
  void Open() { Init(3, 11, 53, 21); }
  void Draw() override {
    static constexpr std::array<std::string_view, 9> kLines = {
        "Food          5th Avenue Bar", "Comment       1 candy bar", "Fat           9.0",
        "Percent       30.0",           "Sodium        110",         "Cholesterol   N.A.",
        "Source        Mfr",            "File Pos      0",           ""};
    currentAttr = settings.colors.editor;
    PutText(3, 11, frame::kSingleTopLeft + Repeat(frame::kSingleHorizontal, 49) + frame::kSingleTopRight);
    for (size_t i = 0; i < kLines.size(); ++i) {
      PutText(3, 12 + static_cast<int>(i), frame::kSingleVertical + PadRight(kLines[i], 49) + frame::kSingleVertical);
    }
    PutText(3, 21, frame::kSingleBottomLeft + Repeat(frame::kSingleHorizontal, 49) + frame::kSingleBottomRight);
  }
};

// A box of its own, drawn as the one message box is, so the sample never
// touches the program's messageBox.
MessageBox messageSample;

// Each call saves the screen again, so a sample that is already open has to be closed first. The
// box lies over the bottom of the grid (row 17) and its shadow (row 18), which is why it must also
// close before the grid does.
void ShowMessageSample() {
  messageSample.Init(MessageBox::kLeft, MessageBox::kTop, MessageBox::kRight, MessageBox::kBottom);
  const uint8_t callerAttr = currentAttr;
  currentAttr = settings.colors.messages;
  constexpr int inner = MessageBox::kRight - MessageBox::kLeft - 1;
  const std::string horizontal = Repeat(frame::kSingleHorizontal, inner);
  const std::string blankRow = frame::kSingleVertical + Repeat(' ', inner) + frame::kSingleVertical;
  PutText(MessageBox::kLeft, MessageBox::kTop, frame::kSingleTopLeft + horizontal + frame::kSingleTopRight);
  PutText(MessageBox::kLeft, MessageBox::kTop + 1, blankRow);
  PutText(MessageBox::kLeft, MessageBox::kTop + 2,
          frame::kSingleVertical + std::string(" ") + PadRight("Message here ...", MessageBox::kTextWidth) +
              frame::kSingleVertical);
  PutText(MessageBox::kLeft, MessageBox::kTop + 3, blankRow);
  PutText(MessageBox::kLeft, MessageBox::kBottom, frame::kSingleBottomLeft + horizontal + frame::kSingleBottomRight);
  currentAttr = callerAttr;
}

void CloseMessageSample() { messageSample.Done(); }

constexpr std::string_view kScrollBarSampleText = "  This is the color of the Scroll Bar        ";
constexpr int kScrollBarSampleColumn = 3;
// Columns 3 to 47, which end just short of the Colors menu's shadow at 48.
constexpr int kScrollBarSampleWidth = 45;
static_assert(kScrollBarSampleText.size() == kScrollBarSampleWidth);

// The scroll-bar sample lies on the first list line. With a filled list
// only that line's colours change; on an empty one a text stands there.
bool scrollSampleProbed = false;
bool scrollSampleHasText = false;

int ScrollBarSampleRow() { return ListZoomed() ? 4 : 11; }

bool RowHoldsText(int row, int first, int last) {
  const ScreenImage& screen = Screen();
  for (int column = first; column <= last; ++column) {
    // Looks at the character byte only, whatever its colour: row 11, column 3 is byte 10 * 160 + 4
    // = 1604.
    if (screen[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2)] != ' ') return true;
  }
  return false;
}

void ShowScrollBarSample() {
  const int row = ScrollBarSampleRow();
  // Probed once per edit. After the first sample on an empty list the row holds the sample's own
  // text; a second probe would take that for a list line, and TakeOffScrollBarSample would then
  // leave the text behind.
  if (!scrollSampleProbed) {
    scrollSampleHasText = RowHoldsText(row, kScrollBarSampleColumn, 21);
    scrollSampleProbed = true;
  }
  if (scrollSampleHasText)
    PaintAttr(kScrollBarSampleColumn, row, kScrollBarSampleWidth);
  else
    PutText(kScrollBarSampleColumn, row, kScrollBarSampleText);
}

void TakeOffScrollBarSample() {
  const int row = ScrollBarSampleRow();
  currentAttr = settings.colors.lists;
  if (scrollSampleHasText)
    PaintAttr(kScrollBarSampleColumn, row, kScrollBarSampleWidth);
  else
    PutText(kScrollBarSampleColumn, row, Repeat(' ', kScrollBarSampleWidth));
  scrollSampleProbed = false;
}

// ---- The dialog -------------------------------------------------------------

ColorsMenu colorsMenu;
ColorGrid colorGrid;
EditorSample editorSample;
PopupWindow saveQuestion;
// Set by each pick, even of the colour the item already had.
bool colorsChanged = false;

// Each row from `first` to `last` gets currentAttr over the same columns.
void PaintBlock(int firstColumn, int lastColumn, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) PaintAttr(firstColumn, row, lastColumn - firstColumn + 1);
}

void PaintMenuBarHotLetters() {
  // currentAttr is left on the hot letter colour; PreviewChange sets it back to the item's own.
  currentAttr = settings.colors.hotLetter;
  PaintAttr(1, 1, 6);
  for (int column : {16, 31, 43}) PaintAttr(column, 1, 1);
}

// The cells of the main screen drawn in item n's colour, which currentAttr
// holds, follow the layout of the list view under the dialog.
void RecolorMainScreen(int n) {
  const bool zoomed = ListZoomed();
  switch (n) {
    case kBackgroundItem:
      if (zoomed) {
        for (int row = 2; row <= 24; ++row) {
          PaintAttr(1, row, 1);
          PaintAttr(80, row, 1);
        }
      } else {
        // The pieces go round the title box (columns 62 to 78, rows 3 to 6) and its shadow
        // (columns 60 and 61 of rows 4 to 6, columns 60 to 76 of row 7), which have colours of
        // their own. From row 9 to 24 only the outer columns 1 and 80 are background.
        PaintAttr(1, 2, 80);
        PaintAttr(1, 3, 61);
        PaintAttr(79, 3, 2);
        PaintBlock(1, 59, 4, 7);
        PaintBlock(79, 80, 4, 7);
        PaintAttr(77, 7, 2);
        PaintAttr(1, 8, 80);
        for (int row = 9; row <= 24; ++row) {
          PaintAttr(1, row, 1);
          PaintAttr(80, row, 1);
        }
      }
      PaintAttr(1, 25, 80);
      break;
    case kShadowsItem:
      // The title box's shadow; a zoomed list has no title box.
      if (!zoomed) PaintShadow(60, 4, 76, 7);
      break;
    case kListsItem: {
      // The list frame starts right below the title line, which is row 2 when zoomed and row 9
      // otherwise.
      const int frameTop = zoomed ? 3 : 10;
      PaintBlock(3, 78, frameTop + 1, 23);
      // On a colour display the frame takes the title background as its foreground: lists 0x70 and
      // titles 0x4F give 0x70 | 4 = 0x74. Foreground bits of the list colour stay in the result,
      // so lists 0x71 gives 0x75.
      currentAttr = settings.monoDisplay ? Palette::kMonoNormal : static_cast<uint8_t>(settings.colors.lists | (settings.colors.titles >> 4));
      PaintAttr(2, frameTop, 78);
      PaintAttr(2, 24, 78);
      for (int row = frameTop + 1; row <= 23; ++row) {
        PaintAttr(2, row, 1);
        PaintAttr(79, row, 1);
      }
      break;
    }
    case kScrollBarItem:
      ShowScrollBarSample();
      break;
    case kEditorItem:
      // Drawn again in place without a new Open, so the buffer keeps the screen from before the
      // sample.
      editorSample.Draw();
      break;
    case kTitlesItem:
      if (zoomed) {
        PaintAttr(2, 2, 78);
      } else {
        PaintBlock(62, 78, 3, 6);
        PaintAttr(2, 9, 78);
      }
      break;
    case kMenusItem:
      // The whole row comes first, as this also covers the hot letters.
      PaintAttr(1, 1, 80);
      PaintMenuBarHotLetters();
      break;
    case kHotLetterItem:
      PaintMenuBarHotLetters();
      break;
    case kMessagesItem:
      // Closing puts the real background back. A second Init over the open sample would save the
      // sample itself, and the last Done would leave it on the screen.
      CloseMessageSample();
      ShowMessageSample();
      break;
    default:  // the menu highlight shows in the Colors menu itself
      break;
  }
}

// These colours are previewed in a sample of their own, which PreviewChange would wipe out if it
// copied savedImage back.
bool HasSample(int n) { return n == kScrollBarItem || n == kEditorItem || n == kMessagesItem; }

// Item n has just taken the colour in currentAttr.
void PreviewChange(int n) {
  colorsChanged = true;
  const bool wholeScreen = !HasSample(n);
  // Takes the menu and the grid off the screen, so that the recolouring works on the bare main
  // screen.
  if (wholeScreen) CopyImage(savedImage, Screen());
  RecolorMainScreen(n);
  if (wholeScreen) {
    // The recoloured screen becomes the base for the next pick. The menu then saves it as its
    // background, and the grid saves the redrawn menu, so closing them later uncovers the new
    // colours. These steps must follow the stacking order.
    CopyImage(Screen(), savedImage);
    colorsMenu.SaveBackground();
    colorsMenu.Draw();
    colorsMenu.Highlight(n, n);
    colorGrid.SaveBackground();
    colorGrid.Draw();
    colorGrid.ShowTitle(ItemAt(n).gridTitle);
  }
  // ChooseOnGrid takes its starting cell from this value.
  currentAttr = *ItemAt(n).setting;
}

void EditItem(int n) {
  const ColorItem& item = ItemAt(n);
  colorGrid.Open();
  colorGrid.Draw();
  colorGrid.ShowTitle(item.gridTitle);
  // ShowTitle has left the grid's own colour here; the scroll-bar sample and the grid cursor need
  // the item's.
  currentAttr = *item.setting;
  if (n == kScrollBarItem) {
    ShowScrollBarSample();
  } else if (n == kEditorItem) {
    editorSample.Open();
    editorSample.Draw();
  } else if (n == kMessagesItem) {
    ShowMessageSample();
  }
  currentAttr = *item.setting;
  for (;;) {
    const uint8_t chosen = ChooseOnGrid();
    // Esc, or Enter on black on black, ends the edit and leaves the setting at the last pick.
    if (chosen == 0) break;
    *item.setting = chosen;
    currentAttr = chosen;
    // The setting must already hold the new colour, because the redraws read it from settings
    // rather than from currentAttr.
    PreviewChange(n);
  }
  if (n == kScrollBarItem) {
    TakeOffScrollBarSample();
  } else if (n == kEditorItem) {
    editorSample.Done();
  } else if (n == kMessagesItem) {
    CloseMessageSample();
  }
  colorGrid.Done();
}

void AskToSaveColors() {
  saveQuestion.Init(17, 13, 42, 17);
  currentAttr = settings.colors.messages;
  const std::string blankRow = frame::kSingleVertical + Repeat(' ', 24) + frame::kSingleVertical;
  PutText(17, 13, frame::kSingleTopLeft + Repeat(frame::kSingleHorizontal, 24) + frame::kSingleTopRight);
  PutText(17, 14, blankRow);
  PutText(17, 15, frame::kSingleVertical + std::string(" Save changes?  Y/N     ") + frame::kSingleVertical);
  PutText(17, 16, blankRow);
  PutText(17, 17, frame::kSingleBottomLeft + Repeat(frame::kSingleHorizontal, 24) + frame::kSingleBottomRight);
  currentAttr = settings.colors.shadows;
  PaintShadow(15, 14, 40, 18);
  for (;;) {
    const char answer = UpperKey(ReadKeyCode());
    // The new colours are already in settings and stay there after N or Esc too. Other keys just
    // repeat the loop.
    if (answer == 'Y') os::IgnoreFailure(SaveColors());  // a failure has been reported
    if (answer == 'Y' || answer == 'N' || answer == static_cast<char>(key::kEsc)) break;
  }
  saveQuestion.Done();
}

}  // namespace

void SetColorDialogZoomQuery(ListZoomQuery query) { zoomQuery = query; }

void ChangeColors() {
  colorsChanged = false;
  scrollSampleProbed = false;
  scrollSampleHasText = false;
  // Copied before the menu opens, since PreviewChange needs the main screen without the dialog's
  // windows.
  CopyImage(Screen(), savedImage);
  colorsMenu.Open();
  colorsMenu.Draw();
  for (;;) {
    // Run does not reset the selection, so after an edit the bar is still on the same item.
    const int choice = colorsMenu.Run();
    if (choice == 0) break;
    // Left and Right come back as -1 and -2 and simply start Run again.
    if (choice >= 1 && choice <= static_cast<int>(kItems.size())) EditItem(choice);
  }
  if (colorsChanged) AskToSaveColors();
  colorsMenu.Done();
}
