/*
 * Joins the console's key bytes into whole key codes: a zero byte announces an extended key, whose
 * scan code is the next byte.
 */
#include "screen/key_input.h"

#include "core/console.h"

KeyCode ReadKeyCode() {
  uint8_t ch = console::ReadKeyByte();
  if (ch != 0) return CharCode(ch);
  return console::ReadKeyByte();
}

char ReadYesNo() {
  for (;;) {
    const char answer = UpperKey(ReadKeyCode());
    if (answer == 'Y' || answer == 'N') return answer;
  }
}

bool ReadNavKey(KeyCode& key, int& dRow, int& dCol) {
  // Taken before key is overwritten; with zero on entry, Enter is returned like an ordinary key.
  bool enterEnds = key != 0;
  dRow = dCol = 0;
  bool goOn = true;
  key = ReadKeyCode();
  if (IsExtended(key)) {
    switch (CodeScan(key)) {
      case scan::kUp: dRow = -1; break;
      case scan::kDown: dRow = 1; break;
      case scan::kLeft: dCol = -1; break;
      case scan::kRight: dCol = 1; break;
      default: break;
    }
  } else if (CodeChar(key) == key::kEnter) {
    if (enterEnds) goOn = false;
  } else if (CodeChar(key) == key::kEsc) {
    goOn = false;
  }
  // The two low bits are the Shift keys; dRow and dCol still tell the direction.
  if ((dRow != 0 || dCol != 0) && (console::ShiftState() & 0x03) != 0) key = 1;
  return goOn;
}
