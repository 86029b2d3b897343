// Code page 437: the character set of the PC text screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character that shows the glyph of a code page 437 byte,
// the low control codes included (1 is a smiling face, 24 an up arrow).
char32_t ToUnicode(uint8_t byte);

// The glyphs of a byte text, as UTF-8.
std::string ToUtf8(std::string_view bytes);

// The code page 437 byte for a Unicode character, or '?' when none has it.
uint8_t FromUnicode(char32_t ch);

// A UTF-8 text made of code page 437 glyphs back to its bytes.
std::string FromUtf8(std::string_view utf8);

void AppendUtf8(std::string& out, char32_t ch);

}  // namespace cp437
