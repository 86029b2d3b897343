// The key readers of every modal loop (menus, pick lists, dialogs, Yes/No
// questions): keys come whole, as key codes, with the named keys and scan
// codes of core/key_codes.h.
#pragma once

#include "core/key_codes.h"

// Reads one key as a key code.
KeyCode ReadKeyCode();
// Reads keys until Y or N (either case) and gives it in capitals.
char ReadYesNo();
// Reads a key for a selection loop. dRow/dCol get -1, 0 or +1 for the
// arrows. Returns false for Esc, and for Enter when `key` was non-zero on
// entry. On return `key` holds the code read, or 1 for a shifted arrow.
bool ReadNavKey(KeyCode& key, int& dRow, int& dCol);
