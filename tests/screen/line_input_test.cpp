/*
 * Feeds scripted keys to LineInput and checks the text it returns, the key that ended it and what
 * the field shows. Run prepares the window, colours and cursor before each call, because LineInput
 * works in the current window. Keys have to be queued, or a callback set, before Run, which
 * returns only when the input ends.
 */
#include "screen/line_input.h"

#include <gtest/gtest.h>

#include "core/console.h"
#include "core/cp437.h"
#include "core/key_codes.h"
#include "screen/screen.h"
#include "support/headless_screen.h"

namespace {

using console::CharKey;
using console::ExtKey;

class LineInputTest : public HeadlessScreenTest {
 protected:
  // A field from column 19 to 43 of row 6, as the callers prepare it.
  LineInputResult Run(std::string_view initial, FieldText kind = FieldText::kAscii) {
    // The window comes first because the clearing and the cursor position below are relative to
    // it. It is 25 columns wide for at most 24 characters, so the last cell stays blank.
    SetTextWindow(19, 6, 43, 6);
    console::SetTextAttr(0x30);
    // The console and the screen code each keep a current colour, and both are set to the same
    // value.
    currentAttr = 0x30;
    console::ClearWindow();
    console::GotoXY(1, 1);
    return LineInput(initial, kind);
  }
};

// The 24th letter ends the input as if Enter had been pressed, so y and z stay in the queue for
// the next reader.
TEST_F(LineInputTest, AFullFieldEndsAsEnter) {
  keys().ScriptText("abcdefghijklmnopqrstuvwxyz");
  auto result = Run("");
  EXPECT_EQ(result.text, "abcdefghijklmnopqrstuvwx");  // 24 characters
  EXPECT_EQ(result.lastKey, 13);
  EXPECT_EQ(Text(6, 19, 43), "abcdefghijklmnopqrstuvwx ");
  EXPECT_EQ(keys().ScriptLeft(), 2u);
}

// Backspace also removes text that was there at the start. The callback checks the empty field and
// the cursor in column 1 before it sends Esc.
TEST_F(LineInputTest, InitialTextBackspaceAndEsc) {
  keys().Script(CharKey(8));
  keys().OnBlock([&] {
    if (keys().ScriptLeft() == 0) {
      EXPECT_EQ(Text(6, 19, 21), "   ");
      EXPECT_EQ(console::WhereX(), 1);
      keys().Script(CharKey(27));
    }
  });
  auto result = Run("b");
  EXPECT_EQ(result.text, "");
  EXPECT_EQ(result.lastKey, 27);
}

TEST_F(LineInputTest, EditingKeys) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    std::string initial, expected;
  };
  // Every case ends with Enter. Keys that have no effect are mixed with typed ones, so the
  // expected text shows both that they are skipped and that typing goes on after them.
  const std::vector<Case> cases = {
      {"initial text is kept and continued", {CharKey('a'), CharKey(13)}, "b", "ba"},
      {"Insert still appends", {ExtKey(82), CharKey('x'), CharKey('y'), CharKey(13)}, "", "xy"},
      {"Del past the end does nothing", {CharKey('q'), ExtKey(83), CharKey(13)}, "", "q"},
      {"Backspace in the middle of typing", {CharKey('a'), CharKey('b'), CharKey(8), CharKey('c'), CharKey(13)}, "", "ac"},
      {"Backspace at column 1 does nothing", {CharKey(8), CharKey('z'), CharKey(13)}, "", "z"},
      {"untypeable characters are ignored", {CharKey('%'), CharKey('('), CharKey('+'), CharKey('#'), CharKey('1'),
                                             CharKey(13)}, "", "1"},
      {"underscore, slash, colon and backslash are typeable",
       {CharKey('_'), CharKey('/'), CharKey(':'), CharKey('\\'), CharKey(13)}, "", "_/:\\"},
      {"other extended keys are ignored", {ExtKey(72), ExtKey(59), CharKey('k'), CharKey(13)}, "", "k"},
  };
  for (const auto& c : cases) {
    for (const auto& key : c.keys) keys().Script(key);
    auto result = Run(c.initial);
    EXPECT_EQ(result.text, c.expected) << c.what;
    EXPECT_EQ(result.lastKey, 13) << c.what;
    // The field starts in column 19, so n characters end in column 18 + n.
    EXPECT_EQ(Text(6, 19, 18 + static_cast<int>(c.expected.size())), c.expected) << c.what;
  }
}

// Characters from a UTF-8 terminal: a food's text takes their code page
// 437 glyphs; what a field cannot take is refused with a beep and the
// text stays as it was.
TEST_F(LineInputTest, CharactersBeyondAsciiAreTakenOrRefusedAloud) {
  const console::KeyEvent noGlyph = ExtKey(scan::kNoGlyph);
  struct Case {
    const char* what;
    FieldText kind;
    std::vector<console::KeyEvent> keys;
    std::string expected;
    // One beep is expected for each refused character: a file name given 0x82 and 0xF8 beeps
    // twice.
    int bells;
  };
  const std::vector<Case> cases = {
      {"a food's text takes e acute, one half and the degree sign", FieldText::kGlyphs,
       {CharKey('c'), CharKey('a'), CharKey('f'), CharKey(0x82), CharKey(' '), CharKey(0xAB), CharKey(0xF8)},
       "caf\x82 \xAB\xF8", 0},
      {"a file name refuses them", FieldText::kAscii,
       {CharKey('c'), CharKey('a'), CharKey('f'), CharKey(0x82), CharKey(0xF8)}, "caf", 2},
      {"a character without a glyph is refused in a food's text", FieldText::kGlyphs,
       {CharKey('a'), noGlyph, CharKey('b')}, "ab", 1},
      {"and in any other field", FieldText::kAscii, {noGlyph, CharKey('1'), noGlyph}, "1", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The bell count runs on from case to case, so only the difference belongs to this one.
    const int bellsBefore = keys().Bells();
    for (const auto& key : c.keys) keys().Script(key);
    keys().Script(CharKey(13));
    auto result = Run("", c.kind);
    EXPECT_EQ(result.text, c.expected);
    EXPECT_EQ(result.lastKey, 13);
    EXPECT_EQ(keys().Bells() - bellsBefore, c.bells);
    // Reads one cell past the text, which must be blank: a refused character may not leave
    // anything on the screen. The text is converted because the screen is read back as UTF-8 while
    // the field holds code page 437 bytes.
    EXPECT_EQ(Text(6, 19, 18 + static_cast<int>(c.expected.size()) + 1), cp437::ToUtf8(c.expected) + " ");
  }
}

// The counter is an int because a uint8_t would wrap and never reach 256. The set includes
// Backspace and nothing above 127, so glyph characters are accepted through the field kind and not
// through IsTypeable.
TEST_F(LineInputTest, TypeableSet) {
  std::string typeable;
  for (int ch = 1; ch < 256; ++ch)
    if (IsTypeable(static_cast<uint8_t>(ch))) typeable.push_back(static_cast<char>(ch));
  EXPECT_EQ(typeable,
            "\b &',-./0123456789:ABCDEFGHIJKLMNOPQRSTUVWXYZ\\_abcdefghijklmnopqrstuvwxyz");
}

}  // namespace
