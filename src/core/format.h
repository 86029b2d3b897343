// How numbers and dates look on the screen and in reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/daynumber.h"
#include "core/real6.h"

// n read as unsigned 16-bit, thousands commas, blanks in front up to width.
std::string FormatInt(uint16_t n, int width);
// Magnitude with the decimals and commas; negative in parentheses,
// otherwise one trailing blank; padded in front to width + 1.
std::string FormatReal(Real6 x, int width, int decimals);
// " 6-02-91": month (blank-padded), day (zero-padded), year mod 100.
std::string DayNumberToText(DayNumber n);

// Thousands commas in the integer digits of a plain number text.
std::string InsertThousandsCommas(std::string_view digits);

std::string UpperCase(std::string_view text);
std::string TruncateText(std::string_view text, size_t n);
std::string PadWith(std::string_view text, char fill, size_t n);
std::string PadRight(std::string_view text, size_t n);
std::string RightJustify(std::string_view text, size_t n);
