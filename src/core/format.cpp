#include "core/format.h"

namespace {

// Number texts never grow beyond this.
constexpr size_t kNumberTextMax = 20;

}  // namespace

std::string InsertThousandsCommas(std::string_view digits) {
  const size_t point = digits.find('.');
  const size_t k = point == std::string_view::npos ? digits.size() : point;
  std::string out(digits);
  // Groups of three from the point leftwards, at most five commas (a
  // number text of 20 characters has no room for more).
  for (size_t group = 1; group <= 5 && k > 3 * group; ++group) {
    out.insert(k - 3 * group, 1, ',');
  }
  return out;
}

std::string FormatInt(uint16_t n, int width) {
  std::string text = InsertThousandsCommas(std::to_string(n));
  // A text longer than the width stays whole.
  if (width > 0 && static_cast<size_t>(width) > text.size()) {
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  }
  return text;
}

std::string FormatReal(Real6 x, int width, int decimals) {
  const bool negative = x.Value() < 0.0;
  std::string text = InsertThousandsCommas(Real6ToText(negative ? -x : x, decimals));
  text = negative ? "(" + text + ")" : text + " ";
  text = TruncateText(text, kNumberTextMax);
  if (width >= 0 && static_cast<size_t>(width) >= text.size()) {
    text.insert(0, static_cast<size_t>(width) - text.size() + 1, ' ');
  }
  return text;
}

std::string DayNumberToText(DayNumber n) {
  const CalendarDate date = DayNumberToDate(n);
  std::string text;
  if (date.month < 10) text += ' ';
  text += std::to_string(date.month);
  text += '-';
  if (date.day < 10) text += '0';
  text += std::to_string(date.day);
  text += '-';
  // Two digits of the year, so the 2000s read 00 to 99 again.
  const int yy = ((date.year % 100) + 100) % 100;
  text += static_cast<char>('0' + yy / 10);
  text += static_cast<char>('0' + yy % 10);
  return text;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string TruncateText(std::string_view text, size_t n) {
  return std::string(text.substr(0, n));
}

std::string PadWith(std::string_view text, char fill, size_t n) {
  std::string out = TruncateText(text, n);
  out.append(n - out.size(), fill);
  return out;
}

std::string PadRight(std::string_view text, size_t n) { return PadWith(text, ' ', n); }

std::string RightJustify(std::string_view text, size_t n) {
  std::string out = TruncateText(text, n);
  out.insert(0, n - out.size(), ' ');
  return out;
}
