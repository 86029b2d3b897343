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

// The caller sets the text window, the colour and the cursor first. Esc
// gives an empty text.
LineInputResult LineInput(std::string_view initial);

inline constexpr size_t kMaxInputLength = 255;
