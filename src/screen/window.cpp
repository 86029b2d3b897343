/*
 * Gives windows their save, restore and close, and menus their key loop. Init stores the bounds
 * and copies the screen under the window, the caller draws, and Done copies the saved part back.
 * Run turns keys into a selection through the virtual HotKey and Highlight, so a derived menu can
 * change its keys and look without a loop of its own.
 */
#include "screen/window.h"

#include <algorithm>
#include <span>

#include "core/console.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

void PopupWindow::SetBounds(int left, int top, int right, int bottom) {
  x1 = static_cast<uint8_t>(left);
  y1 = static_cast<uint8_t>(top);
  x2 = static_cast<uint8_t>(right);
  y2 = static_cast<uint8_t>(bottom);
  // width and height are differences, one less than the cells covered. For the message box (10,
  // 17)-(78, 21) they are 68 and 4, and saveSize is 6 rows * 73 columns * 2 = 876.
  width = static_cast<uint8_t>(x2 - x1);
  height = static_cast<uint8_t>(y2 - y1);
  saveSize = static_cast<uint16_t>((height + 2) * (width + 5) * 2);
}

void PopupWindow::Init(int left, int top, int right, int bottom) {
  SetBounds(left, top, right, bottom);
  narrow = false;
  open = true;
  // The qualified name runs the base version even for a derived class; a class that saves another
  // rectangle has to call its own SaveBackground afterwards.
  PopupWindow::SaveBackground();
}

void PopupWindow::InitNarrow(int left, int top, int right, int bottom) {
  SetBounds(left, top, right, bottom);
  narrow = true;
  open = true;
  PopupWindow::SaveBackground();
}

void PopupWindow::SaveBackground() {
  SaveRect(x1 - 2, y1, SavedRight(), y2 + 1, std::span(saveBuffer).first(std::min<size_t>(saveSize, kSaveCapacity)));
}

void PopupWindow::RestoreBackground() {
  RestoreRect(x1 - 2, y1, SavedRight(), y2 + 1,
              std::span<const uint8_t>(saveBuffer).first(std::min<size_t>(saveSize, kSaveCapacity)));
}

void PopupWindow::Done() {
  if (!open) return;
  RestoreBackground();
  open = false;
}

void PopupMenu::Init(int left, int top, int right, int bottom) {
  PopupWindow::Init(left, top, right, bottom);
  selection = 1;
}

void PopupMenu::InitKeepSelection(int left, int top, int right, int bottom) {
  PopupWindow::Init(left, top, right, bottom);
}

int PopupMenu::Run() {
  Highlight(selection, selection);
  for (;;) {
    KeyCode key = 1;
    int dRow = 0, dCol = 0;
    if (!ReadNavKey(key, dRow, dCol)) return key == CharCode(key::kEnter) ? selection : 0;
    int old = selection;
    bool choice = false;
    if (dRow != 0) {
      selection = static_cast<int16_t>(selection + dRow);
    } else {
      int item = HotKey(key, selection);
      // Returned before it is stored, as the clamp below would turn 256 into height.
      if (item == kLeaveProgram) return kLeaveProgram;
      selection = static_cast<int16_t>(item);
      choice = key != 0;
      if (dCol == -1) return -1;
      if (dCol == 1) return -2;
    }
    // The bar stops at the ends instead of wrapping: Down on item 10 of 10 gives 11, then 10
    // again.
    if (selection < 1) selection = 1;
    if (selection > height) selection = height;
    Highlight(old, selection);
    if (choice) return selection;
  }
}

void PopupMenu::Highlight(int oldItem, int newItem) {
  if (oldItem != newItem) {
    currentAttr = settings.colors.menus;
    PaintAttr(x1 + 1, y1 + oldItem, width);
  }
  if (newItem <= height) {
    currentAttr = settings.colors.menuHighlight;
    PaintAttr(x1 + 1, y1 + newItem, width);
  }
}

int PopupMenu::HotKey(KeyCode& key, int current) {
  uint8_t ch = CodeChar(key);
  // A digit leaves key non-zero, which is how Run knows that a choice was made; '3' gives 3.
  if (ch >= '1' && ch <= '4') return ch - '0';
  key = 0;
  return current;
}
