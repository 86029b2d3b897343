/*
 * Checks which PC keys come out when ncurses reports a key code. Each code passes through
 * TerminalKey into a KeyDecoder, and what the decoder yields is written as text and compared with
 * a table. An empty text means the code is no key.
 */
#include <gtest/gtest.h>

#define NCURSES_WIDECHAR 1
// Must stand before curses.h, which would otherwise define short names such as move and clear as
// macros.
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <string>
#include <vector>

#include "core/keymap.h"
#include "core/terminal_backend.h"

namespace {

// What the decoder makes of one code that ncurses reported.
std::string Decoded(int cursesCode) {
  keymap::KeyDecoder decoder;
  decoder.Feed(console::TerminalKey(cursesCode), 0);
  std::string out;
  while (auto key = decoder.Next()) {
    if (!out.empty()) out += ' ';
    // Character 0 means the scan code names the key: Up gives "0:72", while Backspace gives plain
    // "8".
    out += key->character != 0 ? std::to_string(key->character) : "0:" + std::to_string(key->scan);
    if (key->shifted) out += " shift";
  }
  return out;
}

TEST(TerminalKeysTest, NcursesCodesReachTheDecoderAsTheirKeys) {
  struct Case {
    const char* what;
    int code;
    const char* keys;
  };
  const std::vector<Case> cases = {
      {"F1", KEY_F(1), "0:59"},
      {"Alt-F2", KEY_F(50), "0:105"},
      {"Alt-F10", KEY_F(58), "0:113"},
      {"Up", KEY_UP, "0:72"},
      {"Shift-Up", KEY_SR, "0:72 shift"},
      {"Shift-Down", KEY_SF, "0:80 shift"},
      {"Find is Home", KEY_FIND, "0:71"},
      {"Select is End", KEY_SELECT, "0:79"},
      {"keypad upper left", KEY_A1, "0:71"},
      {"keypad lower right", KEY_C3, "0:81"},
      {"Backspace", KEY_BACKSPACE, "8"},
      {"keypad Enter", KEY_ENTER, "13"},
      {"a letter", 'a', "97"},
      {"a bound Ctrl-Left", keymap::term::kCtrlLeft, "0:115"},
      {"resize is no key", KEY_RESIZE, ""},
      {"mouse is no key", KEY_MOUSE, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded(c.code), c.keys) << c.what;
}

}  // namespace
