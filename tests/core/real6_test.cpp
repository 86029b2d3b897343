/*
 * Checks a six-byte floating-point type through its public calls: how bytes map to values, how
 * doubles round onto its grid, and how it computes and converts to integers and text. The exact
 * comparisons rest on one rule, that a Real6 holds only values its bytes can express. EncodeOf and
 * Hex make those bytes readable, and OnGrid tells whether a double survives the constructor
 * unchanged. Values too large are met in two ways: the constructor and operators saturate, while
 * FromDouble, the integer conversions and the text parsers return an empty optional.
 */
#include "core/real6.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using Bytes = std::array<uint8_t, 6>;

Bytes EncodeOf(Real6 x) {
  Bytes b{};
  x.Encode(b);
  return b;
}

// Comparing this text instead of the arrays lets a failed check print readable bytes, high digit
// first: 0x8A gives "8A".
std::string Hex(const Bytes& b) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t v : b) {
    if (!out.empty()) out += ' ';
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

// The grid value the constructor must produce for a double already on it.
bool OnGrid(double v) { return Real6(v).Value() == v; }

TEST(Real6Encoding, MatchesTheReferenceBytes) {
  const struct {
    double value;
    Bytes bytes;
  } cases[] = {
      {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {-1.5, {0x81, 0x00, 0x00, 0x00, 0x00, 0xC0}},
      {2.04, {0x82, 0xF6, 0x28, 0x5C, 0x8F, 0x02}},
      {150.25, {0x88, 0x00, 0x00, 0x00, 0x40, 0x16}},
      {365.25, {0x89, 0x00, 0x00, 0x00, 0xA0, 0x36}},
      {900, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x61}},
      {1000, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A}},
      {10000, {0x8E, 0x00, 0x00, 0x00, 0x40, 0x1C}},
      {0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Real6 x(c.value);
    EXPECT_EQ(Hex(EncodeOf(x)), Hex(c.bytes)) << c.value;
    EXPECT_EQ(Real6::Decode(c.bytes), x) << c.value;
  }
  // 2.04 is not on the grid: the bytes hold the nearest value.
  EXPECT_NE(Real6(2.04).Value(), 2.04);
  // Between 2 and 4 the grid step is 2^-38, so the nearest grid value lies within 2^-39; the
  // tolerance, 2.04 * 2^-40, is just above that. The index 2 ties this line to the order of the
  // table.
  EXPECT_NEAR(Real6::Decode(cases[2].bytes).Value(), 2.04, 2.04 * 0x1p-40);
}

TEST(Real6Encoding, ExponentZeroIsZeroWhateverFollows) {
  const Bytes patterns[] = {
      {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0, 0x12, 0x34, 0x56, 0x78, 0x80},
      {0, 0, 0, 0, 0, 0x80},
  };
  for (const auto& b : patterns) {
    const Real6 x = Real6::Decode(b);
    EXPECT_TRUE(x.IsZero()) << Hex(b);
    EXPECT_EQ(x, Real6());
    // == takes -0.0 and 0.0 as equal, so the sign needs its own check: each pattern has the sign
    // bit set in its last byte, and that must not survive as a negative zero.
    EXPECT_FALSE(std::signbit(x.Value())) << Hex(b);
    EXPECT_EQ(Hex(EncodeOf(x)), "00 00 00 00 00 00");
  }
}

TEST(Real6Encoding, RangeEdges) {
  const Bytes largest = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Bytes smallest = {0x01, 0, 0, 0, 0, 0};
  EXPECT_EQ(Real6::Decode(largest).Value(), Real6::MaxMagnitude());
  EXPECT_EQ(Real6::Decode(smallest).Value(), Real6::MinMagnitude());
  EXPECT_EQ(Hex(EncodeOf(Real6(-Real6::MaxMagnitude()))), "FF FF FF FF FF FF");
  EXPECT_EQ(Hex(EncodeOf(Real6(Real6::MinMagnitude()))), "01 00 00 00 00 00");
  EXPECT_NEAR(Real6::MaxMagnitude(), 1.7014118346e38, 1e28);
  EXPECT_NEAR(Real6::MinMagnitude(), 2.9387358771e-39, 1e-49);
}

TEST(Real6Encoding, EveryPatternRoundTrips) {
  std::mt19937 gen(1991);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    Bytes b{};
    for (auto& v : b) v = static_cast<uint8_t>(byte(gen));
    // Patterns with a zero first byte decode to zero and encode back as six zero bytes, so they
    // cannot round-trip; about one in 256 is skipped.
    if (b[0] == 0) continue;
    const Real6 x = Real6::Decode(b);
    EXPECT_TRUE(OnGrid(x.Value())) << Hex(b);
    ASSERT_EQ(Hex(EncodeOf(x)), Hex(b));
  }
}

TEST(Real6Encoding, ValuesRoundTripThroughBytes) {
  const double values[] = {1, -1, 0.1, -0.1, 1.0 / 3, 2.04, 123456.789, 1e-30, -4.2e37,
                           65535, 2147483647.0, -2147483648.0, 1e38, 3e-39};
  // Construction already rounds, so even for a value off the grid, such as 0.1, the bytes must
  // bring back exactly x, though not v.
  for (double v : values) {
    const Real6 x(v);
    EXPECT_EQ(Real6::Decode(EncodeOf(x)), x) << v;
  }
}

TEST(Real6Construction, RoundsToTheNearestGridValue) {
  const double one = 1.0;
  const double step = 0x1p-39;  // the grid step just above 1
  // Doubles just above 1 are 2^-52 apart, so 0x1p-52 is the smallest nudge off a tie. 1 + 3 * step
  // / 2 lies midway between 1 + step and 1 + 2 * step and goes to the second, whose last bit is 0.
  // Below 2 the half step is 2^-40, so 2 - 2^-45 rounds up to 2.
  const struct {
    double in;
    double out;
  } cases[] = {
      {one + step, one + step},
      {one + step / 2, one},                   // tie, to even
      {one + 3 * step / 2, one + 2 * step},    // tie, to even
      {one + step / 2 + 0x1p-52, one + step},  // just above the tie
      {one + step / 2 - 0x1p-52, one},
      {2 - 0x1p-45, 2},  // rounds up into the next binade
      {-(one + step / 2 + 0x1p-52), -(one + step)},
  };
  for (const auto& c : cases) EXPECT_EQ(Real6(c.in).Value(), c.out) << c.in;
  EXPECT_TRUE(OnGrid(Real6(0.1).Value()));
  EXPECT_NEAR(Real6(0.1).Value(), 0.1, 0.1 * 0x1p-40);
}

TEST(Real6Construction, IntegersAreExact) {
  // Magnitudes up to 2^31 need at most 32 significant bits and the grid has 40, so none of these
  // may round.
  const int64_t values[] = {0, 1, -1, 65535, 32767, -32768, 2147483647, -2147483648LL, 1234567891};
  for (int64_t v : values) {
    EXPECT_EQ(Real6(static_cast<double>(v)).Value(), static_cast<double>(v)) << v;
  }
  EXPECT_EQ(Real6(65535u).Value(), 65535.0);
  EXPECT_EQ(Real6(-7).Value(), -7.0);
}

TEST(Real6Construction, SaturatesAndNeverHoldsInfOrNaN) {
  const double max = Real6::MaxMagnitude();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Real6(1e39).Value(), max);
  EXPECT_EQ(Real6(-1e39).Value(), -max);
  EXPECT_EQ(Real6(inf).Value(), max);
  EXPECT_EQ(Real6(-inf).Value(), -max);
  EXPECT_EQ(Real6(std::numeric_limits<double>::max()).Value(), max);
  // NaN has no nearest grid value and becomes 0, whereas the infinities above go to the largest
  // magnitude with their sign kept.
  EXPECT_EQ(Real6(nan).Value(), 0.0);
  EXPECT_EQ(Real6(1e-40).Value(), 0.0);
  EXPECT_EQ(Real6(-1e-40).Value(), 0.0);
  EXPECT_FALSE(std::signbit(Real6(-1e-40).Value()));
  EXPECT_FALSE(std::signbit(Real6(-0.0).Value()));
  EXPECT_EQ(Real6(std::numeric_limits<double>::denorm_min()).Value(), 0.0);

  // Arithmetic that leaves the range stays on the grid.
  const Real6 big(max);
  EXPECT_EQ((big * Real6(2)).Value(), max);
  EXPECT_EQ((big + big).Value(), max);
  EXPECT_EQ((-big - big).Value(), -max);
  EXPECT_EQ((Real6(Real6::MinMagnitude()) * Real6(0.25)).Value(), 0.0);
  EXPECT_EQ(Hex(EncodeOf(big * big)), "FF FF FF FF FF 7F");
}

TEST(Real6Construction, FromDoubleRefusesWhatDoesNotFit) {
  const double max = Real6::MaxMagnitude();
  EXPECT_FALSE(Real6::FromDouble(1e39).has_value());
  EXPECT_FALSE(Real6::FromDouble(-1e39).has_value());
  // 2^127 is the first power of two past the top, one whole step above the largest value, so
  // rounding does not bring it back.
  EXPECT_FALSE(Real6::FromDouble(0x1p127).has_value());
  EXPECT_FALSE(Real6::FromDouble(std::numeric_limits<double>::infinity()).has_value());
  EXPECT_FALSE(Real6::FromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
  ASSERT_TRUE(Real6::FromDouble(max).has_value());
  EXPECT_EQ(Real6::FromDouble(max)->Value(), max);
  // Within half a step of the largest value it still rounds to it.
  ASSERT_TRUE(Real6::FromDouble(max + 0x1p80).has_value());
  EXPECT_EQ(Real6::FromDouble(max + 0x1p80)->Value(), max);
  ASSERT_TRUE(Real6::FromDouble(1e-45).has_value());
  EXPECT_TRUE(Real6::FromDouble(1e-45)->IsZero());
  EXPECT_EQ(Real6::FromDouble(2.5)->Value(), 2.5);
}

TEST(Real6Arithmetic, OrdinaryNumericSense) {
  EXPECT_EQ((Real6(1.5) + Real6(2.25)).Value(), 3.75);
  EXPECT_EQ((Real6(1.5) - Real6(2.25)).Value(), -0.75);
  EXPECT_EQ((Real6(1.5) * Real6(-4)).Value(), -6.0);
  EXPECT_EQ((Real6(9) / Real6(4)).Value(), 2.25);
  EXPECT_EQ((Real6(1) / Real6(3)), Real6(1.0 / 3));
  EXPECT_EQ((Real6(5) / Real6()).Value(), 0.0);
  EXPECT_LT(Real6(-1), Real6(0.5));
  EXPECT_GT(Real6(2.04), Real6(2));
  Real6 sum;
  // Each += rounds back to the grid, so small errors add up; over ten additions they stay below
  // 1e-11, within the tolerance.
  for (int i = 0; i < 10; ++i) sum += Real6(0.1);
  EXPECT_TRUE(OnGrid(sum.Value()));
  EXPECT_NEAR(sum.Value(), 1.0, 1e-10);
}

TEST(Real6Integers, RoundingHalvesAwayFromZero) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {0.5, 1}, {-0.5, -1}, {0.49, 0}, {-0.49, 0}, {2.5, 3}, {-2.5, -3},
      {1.4999, 1}, {1.5, 2}, {0, 0}, {2147483647, 2147483647}, {-2147483648.0, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    const auto r = RoundToInt32(Real6(c.in));
    ASSERT_TRUE(r.has_value()) << c.in;
    EXPECT_EQ(*r, c.out) << c.in;
    const auto r64 = RoundToInt64(Real6(c.in));
    ASSERT_TRUE(r64.has_value()) << c.in;
    EXPECT_EQ(*r64, c.out) << c.in;
  }
}

TEST(Real6Integers, ConversionsOutOfRangeGiveNothing) {
  // 2147483647.5 needs 32 significant bits and so sits on the grid exactly. It is itself below
  // 2^31, so the range check has to look at the rounded result, not at the input.
  EXPECT_FALSE(RoundToInt32(Real6(2147483647.5)).has_value());  // rounds to 2^31
  EXPECT_FALSE(RoundToInt32(Real6(-2147483648.5)).has_value());
  EXPECT_FALSE(RoundToInt32(Real6(3e9)).has_value());
  EXPECT_FALSE(RoundToInt32(Real6(Real6::MaxMagnitude())).has_value());
  EXPECT_FALSE(RoundToInt64(Real6(Real6::MaxMagnitude())).has_value());
  EXPECT_FALSE(RoundToInt64(Real6(-1e30)).has_value());
  EXPECT_FALSE(RoundToInt64(Real6(0x1p63)).has_value());
  // The range of int64_t is not symmetric: 2^63 is one past its maximum, while -2^63 is its
  // minimum and must be accepted.
  EXPECT_EQ(RoundToInt64(Real6(-0x1p63)), std::optional<int64_t>(std::numeric_limits<int64_t>::min()));
  EXPECT_EQ(RoundToInt64(Real6(3e9)), std::optional<int64_t>(3000000000LL));
  EXPECT_FALSE(TruncToInt32(Real6(2147483648.0)).has_value());
  EXPECT_FALSE(TruncToInt32(Real6(-1e20)).has_value());
}

TEST(Real6Integers, TruncationGoesTowardZero) {
  const struct {
    double in;
    int32_t out;
  } cases[] = {
      {2.9, 2}, {-2.9, -2}, {0.99, 0}, {-0.99, 0}, {2147483647.75, 2147483647}, {-2147483648.75, -2147483647 - 1},
      {726658.5, 726658},
  };
  // The range is judged after the fraction is dropped: 2147483647.75 gives 2147483647 here, while
  // RoundToInt32 already refuses 2147483647.5.
  for (const auto& c : cases) {
    const auto t = TruncToInt32(Real6(c.in));
    ASSERT_TRUE(t.has_value()) << c.in;
    EXPECT_EQ(*t, c.out) << c.in;
  }
}

TEST(Real6Text, ToTextWithDecimals) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {150.5, 1, "150.5"},
      {150.5, 0, "151"},
      {-2.5, 0, "-3"},
      {31.25, 1, "31.3"},
      {23.456, 1, "23.5"},
      {1234.56, 0, "1235"},
      {0, 0, "0"},
      {0, 2, "0.00"},
      {0.04, 1, "0.0"},
      {-0.04, 1, "-0.0"},
      {0.5, 0, "1"},
      {0.25, 3, "0.250"},
      // 0.05 lies off the grid; its 11-digit expansion is an exact half.
      {0.05, 1, "0.1"},
      {0.15, 1, "0.2"},
      {-0.15, 1, "-0.2"},
      // The expansion stops at 11 digits, later decimals are zeros.
      {2.04, 11, "2.04000000000"},
      {1.0 / 3, 11, "0.33333333333"},
      {2.0 / 3, 11, "0.66666666667"},
      {123456789012345.0, 0, "123456789010000"},
      {10000000000.5, 0, "10000000001"},  // halves of the 11th digit go up
      {99999999999.5, 0, "100000000000"},
      {1234567.8, 1, "1234567.8"},
      {1e20, 0, "100000000000000000000"},
      {1.5e-5, 5, "0.00002"},
      {1.5e-5, 4, "0.0000"},
      {9.96, 1, "10.0"},
      {2.5, -3, "3"},       // decimals below 0 count as 0
      {2.5, 14, "2.50000000000"},  // and above 11 as 11
  };
  // The expected texts follow from two roundings, first to 11 significant digits, then, halves
  // away from zero, to the decimals asked for. 0.15 becomes 0.15000000000 and then 0.2;
  // 123456789012345 keeps 12345678901 and gets zeros for the rest. A negative value keeps its
  // minus even when no digit is left, so -0.04 with one decimal gives -0.0.
  for (const auto& c : cases) {
    EXPECT_EQ(Real6ToText(Real6(c.value), c.decimals), c.text) << c.value << " d=" << c.decimals;
  }
  EXPECT_EQ(Real6ToText(Real6(Real6::MaxMagnitude()), 0), "170141183460000000000000000000000000000");
  EXPECT_EQ(Real6ToText(Real6(-Real6::MaxMagnitude()), 1), "-170141183460000000000000000000000000000.0");
  EXPECT_EQ(Real6ToText(Real6(Real6::MinMagnitude()), 11), "0.00000000000");
}

TEST(Real6Text, TextToReal6Accepts) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"150.5", 150.5},
      {"   150.5", 150.5},
      {"-2.5", -2.5},
      {"+3", 3},
      {"0", 0},
      {"-0", 0},
      {"007", 7},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1.5E-2", Real6(0.015).Value()},
      {"2.04", Real6(2.04).Value()},
      {"1.7e38", Real6(1.7e38).Value()},
      {"1e-50", 0},   // below the smallest magnitude
      {"1e-400", 0},  // below even a double's
      {"0.000000000000000000000000000000000000000000000000000000000000001e20", 0},
  };
  for (const auto& c : cases) {
    const auto x = TextToReal6(c.text);
    ASSERT_TRUE(x.has_value()) << c.text;
    EXPECT_EQ(x->Value(), c.value) << c.text;
    EXPECT_FALSE(std::signbit(x->Value()) && c.value == 0) << c.text;
  }
}

TEST(Real6Text, TextToReal6Refuses) {
  const char* cases[] = {
      "150.5 ", "150,5", "", "   ", "abc", "1.2.3", "--1", "+-1", "-", ".5", "5.", "1e", "1e+",
      "e5", "1 5", "\t1", "0x10", "inf", "nan", "1e39", "-1e39", "1e400", "1.7015e38", "12a",
      "1e99999999999999999999",
  };
  // Leading spaces are accepted, but a trailing space or a leading tab is not, and a point needs
  // digits on both sides. Overflow refuses the text, as with 1.7015e38, just past the largest
  // value, whereas underflow parses to 0.
  for (const char* text : cases) EXPECT_FALSE(TextToReal6(text).has_value()) << '"' << text << '"';
}

TEST(Real6Text, TextToReal6RoundsTheTextNotAnIntermediateDouble) {
  // 1 + 2^-40 lies halfway between the grid values 1 and 1 + 2^-39; a text a
  // hair above it rounds up even though its nearest double is the tie itself.
  const double up = 1 + 0x1p-39;
  EXPECT_EQ(TextToReal6("1.0000000000009094947017729282379150390625")->Value(), 1.0);
  // The final 1 is far too small for a double to hold. Parsing to a double first would leave the
  // bare tie, which goes to even and gives 1, so only the digits themselves can lead to up.
  EXPECT_EQ(TextToReal6("1.0000000000009094947017729282379150390625000001")->Value(), up);
  EXPECT_EQ(TextToReal6("1.0000000000009094947017729282379150390624999999")->Value(), 1.0);
  EXPECT_EQ(TextToReal6("-1.0000000000009094947017729282379150390625000001")->Value(), -up);
}

TEST(Real6Text, TextToIntCases) {
  const struct {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {
      {"42", 42},
      {"  -17", -17},
      {"+5", 5},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"000000000000000000001", 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"-", std::nullopt},
      {"1 ", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"N.A.", std::nullopt},
  };
  // The limit is on the value, not on the number of digits: a long run of zeros before a 1 passes,
  // 2147483648 does not. Comparing optionals checks value and refusal at once.
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Real6Text, TextRoundTrip) {
  // Eleven significant digits bring a value back to itself or its neighbour.
  const double values[] = {2.04, 150.25, 0.1, 12345.678901, 98765432.1};
  for (double v : values) {
    const Real6 x(v);
    const auto back = TextToReal6(Real6ToText(x, 11));
    ASSERT_TRUE(back.has_value()) << v;
    // Cutting to 11 digits shifts a value by at most half a unit of the last digit, a relative
    // 5e-11 at worst, so 1e-10 leaves room for rounding back to the grid.
    EXPECT_NEAR(back->Value(), x.Value(), std::fabs(x.Value()) * 1e-10) << v;
  }
}

}  // namespace
