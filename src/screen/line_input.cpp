/*
 * Edits one line of typed text in the current text window. LineInput reads the keys, keeps the
 * text and redraws it whole after each accepted character. The position is held only by the
 * console cursor, from which the helpers work out the screen row and the character to erase.
 */
#include "screen/line_input.h"

#include <algorithm>

#include "core/console.h"
#include "core/key_codes.h"
#include "screen/screen.h"

namespace {

using key::kBackspace;
using key::kEnter;
using key::kEsc;

int FieldRow() { return textWindow.top + console::WhereY() - 1; }

void Redraw(const std::string& text) { PutText(textWindow.left, FieldRow(), text); }

void BackspaceAt(std::string& text) {
  int column = console::WhereX();
  if (column <= 1) return;
  // Columns count from 1 and the cursor stands after the text: behind "abcd" it is at column 5,
  // and index 3, the d, goes.
  if (static_cast<size_t>(column - 1) <= text.size()) text.erase(static_cast<size_t>(column - 2), 1);
  int row = console::WhereY();
  // Cleared first, as the shorter text would leave the old last character on the screen.
  console::GotoXY(1, row);
  console::ClearToEndOfLine();
  Redraw(text);
  console::GotoXY(column - 1, row);
}

}  // namespace

void RefuseCharacter() {
  console::ToneOn(350);
  console::ToneOff();
}

bool IsTypeable(uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return true;
  switch (ch) {
    case kBackspace: case ' ': case '&': case '\'': case ',': case '-': case '.': case '/': case ':': case '\\':
    case '_':
      return true;
    default:
      return false;
  }
}

LineInputResult LineInput(std::string_view initial, FieldText kind) {
  std::string text(initial.substr(0, std::min(initial.size(), kMaxInputLength)));
  // One less than the window's columns: a window from 10 to 20 gives 10, so the character typed at
  // column 10 ends the input.
  const int width = textWindow.right - textWindow.left;
  if (!text.empty()) console::WriteText(text);
  for (;;) {
    int column = console::WhereX();
    uint8_t ch = console::ReadKeyByte();
    if (ch >= 0x80 && kind == FieldText::kAscii) {
      RefuseCharacter();
    } else if (ch != 0 && (IsTypeable(ch) || ch >= 0x80)) {
      if (ch == kBackspace) {
        BackspaceAt(text);
        continue;
      }
      if (text.size() < kMaxInputLength) text.push_back(static_cast<char>(ch));
      Redraw(text);
      console::GotoXY(column + 1, console::WhereY());
      if (column >= width) return {text, kEnter};
    } else if (ch == kEnter) {
      return {text, kEnter};
    } else if (ch == kEsc) {
      return {"", kEsc};
    } else if (ch == 0) {
      // Insert and Del change nothing here: the cursor always stands after
      // the text, so there is nothing to overwrite or delete.
      if (console::ReadKeyByte() == scan::kNoGlyph) RefuseCharacter();
    }
  }
}
