// A small program on the terminal backend for the end-to-end tests: it
// draws a few glyphs and colours, then writes each key it reads as its PC
// code on a line of its own ("#3 0:105" is the third key, Alt-F2).
//   q ends it with status 0, e with status 3, s runs a child program.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/console.h"

namespace {

void Put(int column, int row, uint8_t attr, const std::string& text) {
  console::GotoXY(column, row);
  console::SetTextAttr(attr);
  console::WriteText(text);
}

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

int main() {
  if (!console::UseTerminal()) return 2;
  console::SetTextAttr(0x07);
  console::ClearWindow();
  // Box corners and lines, low glyphs, shades.
  Put(1, 1, 0x07, "\xC9\xCD\xCD\xBB \x01\x18\x19 \xB0\xB1\xB2\xDB");
  Put(1, 2, 0x1E, "COLOR");
  Put(7, 2, 0x70, "REVERSE");
  Put(15, 2, 0x01, "UNDER");
  Put(21, 2, 0x0F, "BRIGHT");
  Put(28, 2, 0x8E, "BLINK");
  // The bottom corners; the right one is the terminal's last cell, put
  // straight into video memory (text output there would scroll).
  Put(1, 25, 0x07, "\xC0");
  console::VideoMemory()[console::kVideoBytes - 2] = 0xD9;
  Put(1, 3, 0x07,
      "pid " + std::to_string(getpid()) + " mode " + std::to_string(console::VideoMode()) + " date " + TodayText());
  console::SetWindow(1, 5, console::kColumns, console::kRows - 1);
  console::SetTextAttr(0x07);
  int status = 0;
  for (int count = 1;; ++count) {
    uint8_t first = console::ReadKeyByte();
    std::string line = "#" + std::to_string(count) + " ";
    if (first == 0) {
      line += "0:" + std::to_string(console::ReadKeyByte());
      if (console::ShiftState() != 0) line += " shift";
    } else {
      line += std::to_string(first);
    }
    console::WriteText(line + "\r\n");
    if (first == 'q') break;
    if (first == 'e') {
      status = 3;
      break;
    }
    if (first == 's') {
      console::Suspend();
      int ignored = std::system("printf 'child ran\\n'; sleep 0.5");
      (void)ignored;
      console::Resume();
    }
  }
  console::Present();
  console::Shutdown();
  return status;
}
