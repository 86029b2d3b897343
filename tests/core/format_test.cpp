/*
 * Checks the functions that turn numbers and day numbers into text for columns, and the small
 * padding and cutting helpers. Most tests run a table of inputs against exact texts, blanks
 * included, since a column shifts when one blank is missing. The date tests also rely on the
 * numbering from core/daynumber.h, with its shared and skipped numbers.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string Blanks(size_t n) { return std::string(n, ' '); }

// Groups of three are counted leftwards from the decimal point, or from the end if there is none;
// digits after the point get no commas.
TEST(Format, ThousandsCommas) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"0", "0"},
      {"123", "123"},
      {"1234", "1,234"},
      {"123456", "123,456"},
      {"1234567", "1,234,567"},
      {"1234567.89", "1,234,567.89"},
      {"999.5", "999.5"},
      {"1000.0", "1,000.0"},
      {"123456789012345678", "123,456,789,012,345,678"},
  };
  for (const auto& c : cases) EXPECT_EQ(InsertThousandsCommas(c.in), c.out) << c.in;
}

// The width is a minimum: longer text is kept whole, and a width of 0 or less adds nothing.
TEST(Format, FormatIntTable) {
  const struct {
    uint16_t n;
    int width;
    std::string out;
  } cases[] = {
      {1234, 8, Blanks(3) + "1,234"},
      {0, 6, Blanks(5) + "0"},
      {65535, 3, "65,535"},
      {1000, 3, "1,000"},
      {999, 3, "999"},
      {static_cast<uint16_t>(-1), 0, "65,535"},  // a stored -1
      {42, -5, "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatInt(c.n, c.width), c.out) << c.n << " w=" << c.width;
}

// A positive number ends in a blank where a negative one has its closing parenthesis, so the
// digits line up. Padded text comes out one longer than the width: "23.5 " has 5 characters and
// gets 7 - 5 + 1 = 3 blanks. Halves round away from zero, and -0.04 keeps its parentheses though
// it rounds to 0.0.
TEST(Format, FormatRealTable) {
  const struct {
    double x;
    int width, decimals;
    std::string out;
  } cases[] = {
      {1234.56, 8, 0, Blanks(3) + "1,235 "},
      {23.456, 7, 1, Blanks(3) + "23.5 "},
      {31.25, 6, 1, Blanks(2) + "31.3 "},
      {-12.34, 7, 1, Blanks(2) + "(12.3)"},
      {-0.04, 6, 1, Blanks(2) + "(0.0)"},
      {0, 6, 1, Blanks(3) + "0.0 "},
      {1234567.8, 8, 1, "1,234,567.8 "},
      {2.04, 5, 1, Blanks(2) + "2.0 "},
      {-2.5, 0, 0, "(3)"},
      {5, 2, 0, Blanks(1) + "5 "},  // width equal to the text: one blank
      {999.96, 0, 1, "1,000.0 "},
      // Cut to 20 characters before padding.
      {1e15, 25, 0, Blanks(6) + "1,000,000,000,000,00"},
      {-1e15, 0, 0, "(1,000,000,000,000,0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(Real6(c.x), c.width, c.decimals), c.out)
        << c.x << " w=" << c.width << " d=" << c.decimals;
  }
}

// The month is padded with a blank but the day with a zero. A shared number shows 31 December, and
// a skipped one the 1 January that follows.
TEST(Format, DayNumberToTextTable) {
  const struct {
    DayNumber n;
    const char* out;
  } cases[] = {
      {727364, " 6-02-91"},
      {727943, "12-31-92"},
      {726658, " 6-26-89"},
      {727570, "12-25-91"},
      {727577, " 1-01-92"},
      {DayNumberOfDate(1993, 1, 1), "12-31-92"},
      // Years from 2000 on show their last two digits.
      {DayNumberOfDate(2000, 1, 1), " 1-01-00"},
      {DayNumberOfDate(2005, 3, 7), " 3-07-05"},
      {DayNumberOfDate(2026, 12, 25), "12-25-26"},
      {DayNumberOfDate(2099, 10, 10), "10-10-99"},
      {DayNumberOfDate(1910, 2, 28), " 2-28-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumberToText(c.n), c.out) << c.n;
}

TEST(Format, DayNumberToTextOfAnyNumberFitsItsField) {
  const DayNumber numbers[] = {std::numeric_limits<DayNumber>::min(), -1, 0, 1,
                               std::numeric_limits<DayNumber>::max()};
  for (DayNumber n : numbers) {
    const std::string text = DayNumberToText(n);
    ASSERT_EQ(text.size(), 8u) << n;
    EXPECT_EQ(text[2], '-') << text;
    EXPECT_EQ(text[5], '-') << text;
    // Position 0 is left out because it holds a blank for months below 10.
    for (size_t i : {1u, 3u, 4u, 6u, 7u}) EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text;
  }
  // Number 0 is 1 January of year 0.
  EXPECT_EQ(DayNumberToText(0), " 1-01-00");
}

TEST(Format, TextHelpers) {
  EXPECT_EQ(UpperCase("abc xyz-Q9"), "ABC XYZ-Q9");
  EXPECT_EQ(UpperCase("\x84\x81{`"), "\x84\x81{`");  // only a to z change
  EXPECT_EQ(TruncateText("abcdef", 3), "abc");
  EXPECT_EQ(TruncateText("ab", 5), "ab");
  EXPECT_EQ(PadWith("ab", '.', 4), "ab..");
  // Padding also cuts: text longer than the width loses its end.
  EXPECT_EQ(PadWith("abcdef", '.', 3), "abc");
  EXPECT_EQ(PadWith("", '-', 0), "");
  EXPECT_EQ(PadRight("abc", 2), "ab");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(RightJustify("ab", 4), Blanks(2) + "ab");
  // Text that is too long keeps its start here as well, although short text is pushed to the
  // right.
  EXPECT_EQ(RightJustify("abcdef", 3), "abc");
  // The blank of a one-digit month counts as text: 8 characters get 2 more blanks, which makes 3
  // in front of the 6.
  EXPECT_EQ(RightJustify(" 6-02-91", 10), Blanks(3) + "6-02-91");
}

}  // namespace
