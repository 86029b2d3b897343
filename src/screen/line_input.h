// The one-line editor of every typed input: it works in the current text
// window, the cursor always following the last character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Characters that are typed into a field; every other key is a control key
// or ignored.
bool IsTypeable(uint8_t ch);

struct LineInputResult {
  std::string text;
  uint8_t lastKey = 0;  // 13 for Enter (also when the field filled up), 27 for Esc
};

// What a field takes besides the typeable characters: a food's name or
// comments (and a search for one) also the glyphs of code page 437 above
// 127 (é, ü, ½, °); every other field plain ASCII only. A character the
// field does not take is refused with a beep when it is not ASCII (it
// came from a UTF-8 terminal and would otherwise vanish unseen).
enum class FieldText { kAscii, kGlyphs };

// The beep of a refused character: the bell at once, without the pauses
// of ErrorBeep, so that a paste with several of them is not held up.
void RefuseCharacter();

// The caller sets the text window, the colour and the cursor first. Esc
// gives an empty text.
LineInputResult LineInput(std::string_view initial, FieldText kind = FieldText::kAscii);

inline constexpr size_t kMaxInputLength = 255;
