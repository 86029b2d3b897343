// The console on a real text terminal, through ncursesw: video memory is
// shown as Unicode glyphs in the terminal's colours, keys are decoded to
// their PC codes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/screen_writer.h"

namespace console {

inline constexpr int kTerminalEscapeDelayMs = 25;

// `colors` is the number of colours the terminal has. A monochrome display
// shows the attributes as a PC monochrome adapter does: 0x70 reverse,
// 0x01 underlined, bit 3 bright, 0x00 nothing.
TerminalStyle StyleForAttribute(uint8_t attr, int colors, bool monochrome);
// A key code of the terminal library in the key decoder's numbering
// (keymap::term); bytes and codes bound with define_key pass unchanged.
int TerminalKey(int code);

// The lines of the notice shown instead of the screen on a terminal
// smaller than 80 x 24.
std::vector<std::string> SizeNoticeLines(int width, int height);

struct TerminalOptions {
  const char* terminalType = nullptr;  // nullptr: $TERM
  std::FILE* output = nullptr;         // nullptr: standard output
  std::FILE* input = nullptr;          // nullptr: standard input
  // The signals that end a program (and a terminal that goes away) give
  // the terminal back and call the end request handler before the program
  // ends (console.h, EndReason).
  bool handleSignals = true;
};

// Takes over the terminal; nothing, and the reason in `error`, when the
// terminal cannot be used.
std::unique_ptr<Backend> OpenTerminal(const TerminalOptions& options, std::string& error);

}  // namespace console
