/*
 * Checks how a PC attribute byte becomes a terminal style, with colours and on a monochrome
 * display, and how the notice for a too small terminal is worded. Styles are turned into short
 * texts first, so a table row compares every part of a style at once and a failure prints
 * readably.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/terminal_backend.h"

namespace {

using console::StyleForAttribute;
using console::TerminalStyle;

// The order of the words is fixed, and the tables must keep to it: "blink reverse", not "reverse
// blink".
std::string Show(const TerminalStyle& s) {
  std::string out = std::to_string(s.foreground) + "/" + std::to_string(s.background);
  if (s.bold) out += " bold";
  if (s.blink) out += " blink";
  if (s.reverse) out += " reverse";
  if (s.underline) out += " underline";
  if (s.hidden) out += " hidden";
  return out;
}

struct Case {
  // Low four bits foreground, the next three background, the top bit blink. 0x9E is blink,
  // background 1 (ANSI 4) and foreground 14, which is brown (ANSI 3) plus 8: "11/4 blink".
  uint8_t attr;
  // 0 stands for a terminal without colours, which gives the monochrome style even when monochrome
  // is false.
  int colors;
  bool monochrome;
  const char* style;  // foreground/background (-1 the terminal's own) and attributes
};

TEST(TerminalStyleTest, PcAttributesMapToTerminalColours) {
  const std::vector<Case> cases = {
      // PC blue, green, cyan, red, magenta, brown are ANSI 4, 2, 6, 1, 5, 3.
      {0x10, 256, false, "0/4"},
      {0x20, 256, false, "0/2"},
      {0x30, 256, false, "0/6"},
      {0x40, 256, false, "0/1"},
      {0x50, 256, false, "0/5"},
      {0x60, 256, false, "0/3"},
      {0x70, 256, false, "0/7"},
      {0x01, 256, false, "4/0"},
      {0x04, 256, false, "1/0"},
      {0x31, 256, false, "4/6"},
      // Bright foregrounds: colours 8-15 with 16 colours, bold with 8.
      {0x1E, 256, false, "11/4"},
      {0x1E, 16, false, "11/4"},
      {0x1E, 8, false, "3/4 bold"},
      {0x4F, 256, false, "15/1"},
      {0x08, 256, false, "8/0"},
      {0x09, 8, false, "4/0 bold"},
      // The blink bit.
      {0x9E, 256, false, "11/4 blink"},
      {0xF0, 256, false, "0/7 blink"},
      // Grey on black is the terminal's own colours.
      {0x07, 256, false, "-1/-1"},
      {0x87, 8, false, "-1/-1 blink"},
      {0x00, 256, false, "0/0"},
  };
  // The attribute is widened to int for the message, since a uint8_t would print as a character.
  for (const Case& c : cases)
    EXPECT_EQ(Show(StyleForAttribute(c.attr, c.colors, c.monochrome)), c.style)
        << "attribute " << int{c.attr} << " with " << c.colors << " colours";
}

TEST(TerminalStyleTest, MonochromeShowsAttributesAsTheMonochromeAdapter) {
  // Underline needs foreground 1 on background 0: 0x01 and 0x09 have it, 0x71 is only reversed.
  // The bright bit alone does not make black on black visible, so 0x08 stays hidden like 0x00.
  const std::vector<Case> cases = {
      {0x07, 256, true, "-1/-1"},
      {0x0F, 256, true, "-1/-1 bold"},
      {0x0A, 256, true, "-1/-1 bold"},
      {0x01, 256, true, "-1/-1 underline"},
      {0x09, 256, true, "-1/-1 bold underline"},
      {0x70, 256, true, "-1/-1 reverse"},
      {0x78, 256, true, "-1/-1 bold reverse"},
      {0xF0, 256, true, "-1/-1 blink reverse"},
      {0x87, 256, true, "-1/-1 blink"},
      {0x00, 256, true, "-1/-1 hidden"},
      {0x08, 256, true, "-1/-1 hidden"},
      // Colour attributes on a monochrome display stay readable.
      {0x1F, 256, true, "-1/-1 bold"},
      {0x71, 256, true, "-1/-1 reverse"},
      {0x30, 256, true, "-1/-1 reverse"},
      // A terminal without colours is monochrome whatever was asked.
      {0x1E, 0, false, "-1/-1 bold"},
      {0x70, 0, false, "-1/-1 reverse"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Show(StyleForAttribute(c.attr, c.colors, c.monochrome)), c.style) << "attribute " << int{c.attr};
}

TEST(TerminalStyleTest, SizeNoticeFitsTheTerminal) {
  using console::SizeNoticeLines;
  // The whole notice is 65 characters long. It fits on one line in 79 columns, but in 60 it breaks
  // after the semicolon and the space there is dropped.
  EXPECT_EQ(SizeNoticeLines(79, 30),
            (std::vector<std::string>{"Zelvora needs a terminal of at least 80 x 24; this one is 79 x 30"}));
  EXPECT_EQ(SizeNoticeLines(60, 20),
            (std::vector<std::string>{"Zelvora needs a terminal of at least 80 x 24;", "this one is 60 x 20"}));
}

}  // namespace
