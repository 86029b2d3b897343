/*
 * Feeds the key decoder raw bytes, terminal key codes and times, and compares the keys that come
 * out as text. The table tests share one path: a row becomes timed inputs, Decode feeds them to a
 * fresh decoder, expires it and drains it, and Show turns the result into a string. The later
 * tests keep a decoder of their own, because they look at HasKey, Deadline and Next between calls.
 * Times are plain numbers passed in, so nothing here sleeps and a window can be tested to the
 * millisecond.
 */
#include "core/keymap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;
using keymap::KeyDecoder;
namespace term = keymap::term;

// A key as text for readable failures: "0:105", "0:72 shift", "27".
std::string Show(const KeyEvent& key) {
  // A nonzero character wins, and only character 0 brings in the scan code. That keeps the two
  // kinds apart in the tables: Ctrl-C shows as "3", Ctrl-@ as "0:3".
  if (key.character != 0) return std::to_string(key.character);
  return "0:" + std::to_string(key.scan) + (key.shifted ? " shift" : "");
}

// No keys at all give an empty string, which is what the tables expect for a code that yields
// nothing.
std::string Show(const std::vector<KeyEvent>& keys) {
  std::string out;
  for (const KeyEvent& key : keys) out += (out.empty() ? "" : " ") + Show(key);
  return out;
}

// One call of Feed: the input is either a byte value from 0 to 255 or a terminal key code such as
// term::kUp.
struct Timed {
  int input;
  int64_t atMs;
};

// Feeds the inputs at their times, then lets all time run out.
std::vector<KeyEvent> Decode(const std::vector<Timed>& inputs) {
  // Uses the default window. The rows of the time table pin it at 25 ms: after an Esc at 100, an x
  // at 125 still joins it and one at 126 does not.
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  // Nothing is taken out between the feeds, so the decoder has to queue finished keys in order.
  for (const Timed& t : inputs) decoder.Feed(t.input, t.atMs);
  // Far later than any time in the tables, so whatever is still pending is settled before the keys
  // are drained. Without this call a bare Esc would still be waiting and the result would be
  // empty.
  decoder.Expire(1'000'000);
  while (auto key = decoder.Next()) keys.push_back(*key);
  return keys;
}

// Bytes that arrive together, as a terminal sends one key.
std::vector<KeyEvent> DecodeBytes(const std::string& bytes) {
  std::vector<Timed> inputs;
  // The cast keeps bytes above 127 positive: where char is signed, 0xC3 would otherwise go in as
  // -61 instead of 195. Every byte gets time 0, so no window can close between two of them.
  for (char c : bytes) inputs.push_back({static_cast<unsigned char>(c), 0});
  return Decode(inputs);
}

// The bytes are a std::string because one row holds a zero byte, which a plain C string would take
// for its end.
struct ByteCase {
  const char* what;
  std::string bytes;
  std::string keys;
};

TEST(KeyDecoderTest, ByteSequencesGivePcCodes) {
  // In xterm's sequences the number after the semicolon is 1 plus the modifiers: Shift 1, Alt 2,
  // Ctrl 4. So "[1;3Q" is F2 with 3 - 1 = 2, Alt, and gives 105, while "[1;5P" is Ctrl-F1 and
  // gives 94. Literals such as "\x1b" "1" are split because a hex escape takes in every hex digit
  // that follows it.
  const std::vector<ByteCase> cases = {
      {"Alt-F2", "\x1b[1;3Q", "0:105"},
      {"Alt-F1", "\x1b[1;3P", "0:104"},
      {"Alt-F5", "\x1b[15;3~", "0:108"},
      {"Alt-F10", "\x1b[21;3~", "0:113"},
      {"F1", "\x1bOP", "0:59"},
      {"F4", "\x1b[14~", "0:62"},
      {"F5", "\x1b[15~", "0:63"},
      {"F10", "\x1b[21~", "0:68"},
      {"Shift-F1", "\x1b[1;2P", "0:84"},
      {"Shift-F10", "\x1b[21;2~", "0:93"},
      {"Ctrl-F1", "\x1b[1;5P", "0:94"},
      {"Ctrl-F10", "\x1b[21;5~", "0:103"},
      {"Shift-F1, older xterm", "\x1bO2P", "0:84"},
      {"Up", "\x1b[A", "0:72"},
      {"Down, application mode", "\x1bOB", "0:80"},
      {"Left", "\x1b[D", "0:75"},
      {"Right", "\x1bOC", "0:77"},
      {"Shift-Up", "\x1b[1;2A", "0:72 shift"},
      {"Shift-Down", "\x1b[1;2B", "0:80 shift"},
      {"Home", "\x1b[1~", "0:71"},
      {"Home, xterm", "\x1b[H", "0:71"},
      {"Home, application mode", "\x1bOH", "0:71"},
      {"End", "\x1b[4~", "0:79"},
      {"End, xterm", "\x1b[F", "0:79"},
      {"Insert", "\x1b[2~", "0:82"},
      {"Delete", "\x1b[3~", "0:83"},
      {"PgUp", "\x1b[5~", "0:73"},
      {"PgDn", "\x1b[6~", "0:81"},
      {"Ctrl-Left", "\x1b[1;5D", "0:115"},
      {"Ctrl-Right", "\x1b[1;5C", "0:116"},
      {"Ctrl-Home", "\x1b[1;5H", "0:119"},
      {"Ctrl-End", "\x1b[1;5F", "0:117"},
      {"Ctrl-PgUp", "\x1b[5;5~", "0:132"},
      {"Ctrl-PgDn", "\x1b[6;5~", "0:118"},
      {"Shift-Tab", "\x1b[Z", "0:15"},
      {"Alt-X", "\x1bx", "0:45"},
      {"Alt-Shift-X", "\x1bX", "0:45"},
      {"Alt-M", "\x1bm", "0:50"},
      {"Alt-O, alone a sequence start", "\x1bO", "0:24"},
      {"Alt-1", "\x1b" "1", "0:120"},
      {"Alt-0", "\x1b" "0", "0:129"},
      {"Alt-=", "\x1b=", "0:131"},
      {"Esc then a character without an Alt code", "\x1b.", "27 46"},
      {"Esc Esc", "\x1b\x1b", "27 27"},
      {"Esc then Enter", "\x1b\r", "27 13"},
      {"bare Esc", "\x1b", "27"},
      {"Backspace as DEL", "\x7f", "8"},
      {"Backspace as Ctrl-H", "\x08", "8"},
      {"Enter", "\r", "13"},
      {"Enter as line feed", "\n", "13"},
      {"Tab", "\t", "9"},
      {"Ctrl-C passes as a character", "\x03", "3"},
      {"Ctrl-@ is the extended key 3", std::string(1, '\0'), "0:3"},
      {"letters and digits", "aZ7", "97 90 55"},
      {"keypad 5, application mode", "\x1bOu", "53"},
      {"e acute", "\xc3\xa9", "130"},
      {"double box corner", "\xe2\x95\x94", "201"},
      {"no-break space", "\xc2\xa0", "255"},
      {"euro sign has no glyph", "\xe2\x82\xac", "0:255"},
      {"smiling face stands for a control code", "\xe2\x98\xba", "0:255"},
      {"overlong slash", "\xe0\x80\xaf", "0:255"},
      {"broken UTF-8 keeps the next character", "\xc3" "A", "0:255 65"},
      {"stray continuation byte", "\xa9" "b", "0:255 98"},
      {"unknown sequence (Alt-Up) is dropped whole", "\x1b[1;3Aq", "113"},
      {"private sequence is dropped", "\x1b[?1;2c" "q", "113"},
      {"two keys back to back", "\x1b[A\x1b[B", "0:72 0:80"},
      // Bracketed paste: line ends and control characters inside are
      // refused text, never Enter; a CR LF counts once.
      {"paste of two lines", "\x1b[200~ab\r\ncd\x1b[201~\r", "97 98 0:255 99 100 13"},
      {"paste with LF, Tab, DEL, Esc", "\x1b[200~a\nb\tc\x7f\x1b\x1b[201~", "97 0:255 98 0:255 99 0:255 0:255"},
      {"paste of glyphs", "\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", "130 0:255"},
      {"no keys inside a paste", "\x1b[200~\x1bx\x1b[A\x1b[201~", "0:255 120 0:255"},
      {"keys after the paste", "\x1b[200~x\x1b[201~\n\x1b[A", "120 13 0:72"},
  };
  // EXPECT rather than ASSERT, so one bad row does not hide the rows after it; the row's name is
  // printed with the failure.
  for (const ByteCase& c : cases) EXPECT_EQ(Show(DecodeBytes(c.bytes)), c.keys) << c.what;
}

TEST(KeyDecoderTest, AltLettersFollowTheKeyboardRows) {
  // Paired with the codes by index. The codes are three runs, one for each keyboard row: 16 to 25
  // for q to p, 30 to 38 for a to l, 44 to 50 for z to m. The x stands at index 20 and so gets 45.
  const std::string letters = "qwertyuiopasdfghjklzxcvbnm";
  const std::vector<int> codes = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                  33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  for (size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(Show(DecodeBytes(std::string("\x1b") + letters[i])), "0:" + std::to_string(codes[i])) << letters[i];
  }
  // Stops short of '0', which follows 9 on the keyboard and has code 129; the formula here would
  // give it 119. The byte table covers that key.
  for (char digit = '1'; digit <= '9'; ++digit)
    EXPECT_EQ(keymap::AltScanCode(digit), 120 + (digit - '1')) << digit;
}

// For keys that arrive already decoded as one number. They do not fit in a byte string, so they go
// to Decode directly.
struct CodeCase {
  const char* what;
  int code;
  std::string keys;
};

TEST(KeyDecoderTest, TerminalKeysGivePcCodes) {
  // Function numbers run in blocks of twelve, one for each modifier, but the PC codes in blocks of
  // ten. Function(50) is 4 * 12 + 2, the second key of the Alt block, so it gives 104 + 1 = 105.
  // Function(37) opens the Ctrl-Shift block, which has no PC codes and yields no key.
  const std::vector<CodeCase> cases = {
      {"F1", term::Function(1), "0:59"},
      {"F10", term::Function(10), "0:68"},
      {"Shift-F1", term::Function(13), "0:84"},
      {"Shift-F10", term::Function(22), "0:93"},
      {"Ctrl-F1", term::Function(25), "0:94"},
      {"Ctrl-F10", term::Function(34), "0:103"},
      {"Alt-F2", term::Function(50), "0:105"},
      {"Alt-F10", term::Function(58), "0:113"},
      {"Ctrl-Shift-F1 has no code", term::Function(37), ""},
      {"Up", term::kUp, "0:72"},
      {"Down", term::kDown, "0:80"},
      {"Left", term::kLeft, "0:75"},
      {"Right", term::kRight, "0:77"},
      {"Home", term::kHome, "0:71"},
      {"End", term::kEnd, "0:79"},
      {"PgUp", term::kPageUp, "0:73"},
      {"PgDn", term::kPageDown, "0:81"},
      {"Insert", term::kInsert, "0:82"},
      {"Delete", term::kDelete, "0:83"},
      {"Shift-Up", term::kShiftUp, "0:72 shift"},
      {"Shift-Down", term::kShiftDown, "0:80 shift"},
      {"Shift-Left", term::kShiftLeft, "0:75 shift"},
      {"Backspace", term::kBackspace, "8"},
      {"keypad Enter", term::kEnter, "13"},
      {"back tab", term::kBackTab, "0:15"},
      {"Ctrl-Left", term::kCtrlLeft, "0:115"},
      {"Ctrl-Right", term::kCtrlRight, "0:116"},
      {"Ctrl-PgUp", term::kCtrlPageUp, "0:132"},
      {"Ctrl-PgDn", term::kCtrlPageDown, "0:118"},
      {"Ctrl-Home", term::kCtrlHome, "0:119"},
      {"Ctrl-End", term::kCtrlEnd, "0:117"},
      {"no key", term::kNone, ""},
  };
  for (const CodeCase& c : cases) EXPECT_EQ(Show(Decode({{c.code, 0}})), c.keys) << c.what;
}

TEST(KeyDecoderTest, EscapeIsToldApartByTime) {
  struct Case {
    const char* what;
    std::vector<Timed> inputs;
    std::string keys;
  };
  // The window is counted from the latest byte, not from the Esc: '[' at 20 and 'A' at 40 still
  // make Up, though 40 ms have gone by. When a pause breaks a sequence off, its bytes so far are
  // dropped and the next ones are ordinary characters.
  const std::vector<Case> cases = {
      {"letter within the window is Alt", {{27, 100}, {'x', 110}}, "0:45"},
      {"letter at the window's end is still Alt", {{27, 100}, {'x', 125}}, "0:45"},
      {"letter after the window is a letter", {{27, 100}, {'x', 126}}, "27 120"},
      {"sequence bytes spread within the window", {{27, 0}, {'[', 20}, {'A', 40}}, "0:72"},
      {"sequence broken off by a pause", {{27, 0}, {'[', 5}, {'1', 6}, {';', 100}, {'A', 101}}, "59 65"},
      {"Esc before a key ncurses decoded", {{27, 0}, {term::Function(1), 1}}, "27 0:59"},
      {"a paste whose end never comes is over after a pause", {{27, 0}, {'[', 0}, {'2', 0}, {'0', 0}, {'0', 0},
                                                               {'~', 0}, {'a', 1}, {'\r', 2}, {'\r', 600}},
       "97 0:255 13"},
      {"UTF-8 broken off by a pause", {{0xC3, 0}, {0xA9, 100}}, "0:255 0:255"},
  };
  for (const Case& c : cases) EXPECT_EQ(Show(Decode(c.inputs)), c.keys) << c.what;
}

TEST(KeyDecoderTest, BareEscapeIsGivenWhenTheWindowCloses) {
  KeyDecoder decoder(25);
  // With nothing pending there is no deadline, so a caller has no time to wake up for.
  EXPECT_FALSE(decoder.Deadline().has_value());
  decoder.Feed(27, 1000);
  ASSERT_TRUE(decoder.Deadline().has_value());
  // 1000 + 25. The deadline itself still belongs to the window, so the Esc becomes a key at 1026
  // and not before.
  EXPECT_EQ(*decoder.Deadline(), 1025);
  decoder.Expire(1025);
  EXPECT_FALSE(decoder.HasKey()) << "still inside the window";
  decoder.Expire(1026);
  auto key = decoder.Next();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(Show(*key), "27");
  EXPECT_FALSE(decoder.Deadline().has_value());
  EXPECT_FALSE(decoder.Next().has_value());
}

// ncurses gives an Esc only after its own escape delay when nothing follows
// it; the decoder must not wait a second window then.
TEST(KeyDecoderTest, AnEscTheTerminalHasWaitedForIsAKeyAtOnce) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 1000);
  // No later time is passed in here; this call alone has to turn the pending Esc into a key.
  decoder.EscapeWindowPassed();
  ASSERT_TRUE(decoder.HasKey());
  EXPECT_EQ(Show(*decoder.Next()), "27");
  EXPECT_FALSE(decoder.Deadline().has_value());

  // Esc Esc: each one is a key of its own.
  decoder.Feed(27, 2000);
  decoder.Feed(27, 2000);
  decoder.EscapeWindowPassed();
  EXPECT_EQ(Show(*decoder.Next()), "27");
  EXPECT_EQ(Show(*decoder.Next()), "27");

  // A sequence that ncurses passed on byte by byte keeps its own window.
  decoder.Feed(27, 3000);
  decoder.Feed('[', 3000);
  // The call settles a lone Esc only. Here "[" has already followed, so the sequence must stay
  // pending until the A at 3010 completes it as Up.
  decoder.EscapeWindowPassed();
  EXPECT_FALSE(decoder.HasKey());
  ASSERT_TRUE(decoder.Deadline().has_value());
  decoder.Feed('A', 3010);
  EXPECT_EQ(Show(*decoder.Next()), "0:72");

  // Nothing pending: nothing happens; Alt letters are untouched.
  decoder.EscapeWindowPassed();
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed(27, 4000);
  decoder.Feed('x', 4000);
  // Esc and x have already become Alt-X, so the call must not bring out an extra Esc.
  decoder.EscapeWindowPassed();
  EXPECT_EQ(Show(*decoder.Next()), "0:45");
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoderTest, ClearForgetsKeysAndPartialSequences) {
  KeyDecoder decoder;
  // Leaves one finished key in the queue and half a sequence behind it, so that Clear has both
  // kinds of state to drop.
  decoder.Feed('a', 0);
  decoder.Feed(27, 0);
  decoder.Feed('[', 0);
  decoder.Clear();
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.Deadline().has_value());
  // Only 1 ms after the "[", so a sequence that had survived Clear would turn this A into Up,
  // "0:72", instead of 65.
  decoder.Feed('A', 1);
  EXPECT_EQ(Show(*decoder.Next()), "65");
}

}  // namespace
