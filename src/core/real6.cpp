#include "core/real6.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr int kSignificandBits = kFractionBits + 1;
// Unbiased exponents of exponent bytes 1 and 255.
constexpr int kMinExponent = 1 - kBias;
constexpr int kMaxExponent = 255 - kBias;
constexpr uint64_t kHiddenBit = uint64_t{1} << kFractionBits;

// Enough digits for the exact decimal expansion of any value on the grid
// (the smallest step is 2^-167, whose expansion has under 130 digits).
constexpr int kExactPrecision = 180;

// How an exact half between two grid values is settled.
enum class Tie { kEven, kUp, kDown };

struct GridValue {
  double value = 0.0;
  bool overflow = false;  // the rounded magnitude is beyond the largest value
  bool tie = false;       // `v` lay exactly halfway between two grid values
};

// The grid value nearest to a finite `v`.
GridValue ToGrid(double v, Tie tie) {
  GridValue out;
  if (v == 0.0) return out;
  int exp = 0;
  const double m = std::frexp(std::fabs(v), &exp);  // |v| = m * 2^exp, m in [0.5, 1)
  double sig = std::ldexp(m, kSignificandBits);      // exact: [2^39, 2^40)
  const double whole = std::floor(sig);
  const double rest = sig - whole;
  bool up = rest > 0.5;
  if (rest == 0.5) {
    out.tie = true;
    up = tie == Tie::kUp || (tie == Tie::kEven && std::fmod(whole, 2.0) != 0.0);
  }
  sig = up ? whole + 1.0 : whole;
  if (sig == std::ldexp(1.0, kSignificandBits)) {
    sig = std::ldexp(1.0, kFractionBits);
    ++exp;
  }
  const int unbiased = exp - 1;  // |value| = (sig / 2^39) * 2^unbiased
  if (unbiased > kMaxExponent) {
    out.overflow = true;
    out.value = std::copysign(Real6::MaxMagnitude(), v);
    return out;
  }
  if (unbiased < kMinExponent) return out;  // below the smallest magnitude: 0
  out.value = std::copysign(std::ldexp(sig, exp - kSignificandBits), v);
  return out;
}

// A positive decimal value as 0.digits * 10^exponent, digits without
// leading or trailing zeros.
struct Decimal {
  std::string digits;
  long long exponent = 0;
};

int CompareDecimal(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const int c = a.digits.compare(b.digits);  // a prefix is the smaller value
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void TrimTrailingZeros(std::string& digits) {
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

// The exact decimal expansion of a positive finite double.
Decimal ExactDecimal(double v) {
  char buffer[kExactPrecision + 16];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, v,
                                 std::chars_format::scientific, kExactPrecision);
  const std::string_view text(buffer, static_cast<size_t>(res.ptr - buffer));
  // "d.ddd...e+NN"
  const size_t e = text.find('e');
  Decimal out;
  out.digits.push_back(text[0]);
  out.digits.append(text.substr(2, e - 2));
  TrimTrailingZeros(out.digits);
  int exp10 = 0;
  const std::string_view expText = text.substr(e + 1);
  const size_t skip = expText.front() == '+' ? 1 : 0;
  std::from_chars(expText.data() + skip, expText.data() + expText.size(), exp10);
  out.exponent = exp10 + 1;
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

// Adds one to a string of decimal digits.
void IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

Real6::Real6(double value) {
  if (std::isnan(value)) return;
  if (std::isinf(value)) {
    value_ = std::copysign(MaxMagnitude(), value);
    return;
  }
  value_ = ToGrid(value, Tie::kEven).value;
  if (value_ == 0.0) value_ = 0.0;  // no negative zero
}

std::optional<Real6> Real6::FromDouble(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const GridValue g = ToGrid(value, Tie::kEven);
  if (g.overflow) return std::nullopt;
  return Real6(g.value);
}

double Real6::MaxMagnitude() {
  return std::ldexp(static_cast<double>((uint64_t{1} << kSignificandBits) - 1),
                    kMaxExponent - kFractionBits);
}

double Real6::MinMagnitude() { return std::ldexp(1.0, kMinExponent); }

Real6 Real6::Decode(std::span<const uint8_t, 6> bytes) {
  Real6 r;
  if (bytes[0] == 0) return r;
  uint64_t fraction = uint64_t{bytes[5] & 0x7Fu} << 32;
  for (int i = 4; i >= 1; --i) fraction |= uint64_t{bytes[static_cast<size_t>(i)]} << (8 * (i - 1));
  const double magnitude = std::ldexp(static_cast<double>(kHiddenBit | fraction),
                                      bytes[0] - kBias - kFractionBits);
  r.value_ = (bytes[5] & 0x80u) != 0 ? -magnitude : magnitude;
  return r;
}

void Real6::Encode(std::span<uint8_t, 6> bytes) const {
  for (auto& b : bytes) b = 0;
  if (value_ == 0.0) return;
  int exp = 0;
  const double m = std::frexp(std::fabs(value_), &exp);
  const auto significand = static_cast<uint64_t>(std::ldexp(m, kSignificandBits));
  const uint64_t fraction = significand - kHiddenBit;
  bytes[0] = static_cast<uint8_t>(exp - 1 + kBias);
  for (size_t i = 1; i <= 4; ++i) bytes[i] = static_cast<uint8_t>(fraction >> (8 * (i - 1)));
  bytes[5] = static_cast<uint8_t>((fraction >> 32) & 0x7Fu);
  if (value_ < 0.0) bytes[5] = static_cast<uint8_t>(bytes[5] | 0x80u);
}

Real6 operator/(Real6 a, Real6 b) {
  if (b.IsZero()) return Real6();
  return Real6(a.Value() / b.Value());
}

std::optional<int32_t> RoundToInt32(Real6 x) {
  const double r = std::round(x.Value());  // halves away from zero
  if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(r);
}

std::optional<int64_t> RoundToInt64(Real6 x) {
  const double r = std::round(x.Value());
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(r);
}

std::optional<int32_t> TruncToInt32(Real6 x) {
  const double t = std::trunc(x.Value());
  if (t < -2147483648.0 || t > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(t);
}

std::string Real6ToText(Real6 x, int decimals) {
  const size_t d = static_cast<size_t>(decimals < 0 ? 0 : (decimals > 11 ? 11 : decimals));
  std::string intPart;
  std::string fracPart;
  if (!x.IsZero()) {
    // 11 significant digits, an exact half going away from zero.
    Decimal exact = ExactDecimal(std::fabs(x.Value()));
    std::string digits = exact.digits;
    long long pointPos = exact.exponent;  // digits before the point
    if (digits.size() > 11) {
      const bool up = digits[11] >= '5';
      digits.resize(11);
      if (up) {
        IncrementDigits(digits);
        if (digits.size() > 11) {
          digits.resize(11);
          ++pointPos;
        }
      }
    }
    const auto count = static_cast<long long>(digits.size());
    if (pointPos <= 0) {
      fracPart = std::string(static_cast<size_t>(-pointPos), '0') + digits;
    } else if (pointPos >= count) {
      intPart = digits + std::string(static_cast<size_t>(pointPos - count), '0');
    } else {
      intPart = digits.substr(0, static_cast<size_t>(pointPos));
      fracPart = digits.substr(static_cast<size_t>(pointPos));
    }
  }
  if (fracPart.size() > d) {
    const bool up = fracPart[d] >= '5';
    fracPart.resize(d);
    if (up) {
      std::string all = intPart + fracPart;
      IncrementDigits(all);
      intPart = all.substr(0, all.size() - d);
      fracPart = all.substr(all.size() - d);
    }
  } else {
    fracPart.append(d - fracPart.size(), '0');
  }
  if (intPart.empty()) intPart = "0";
  std::string out = x.Value() < 0.0 ? "-" : "";
  out += intPart;
  if (d > 0) {
    out += '.';
    out += fracPart;
  }
  return out;
}

std::optional<Real6> TextToReal6(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string_view intDigits = text.substr(intStart, i - intStart);
  if (intDigits.empty()) return std::nullopt;
  std::string_view fracDigits;
  if (i < text.size() && text[i] == '.') {
    const size_t fracStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fracDigits = text.substr(fracStart, i - fracStart);
    if (fracDigits.empty()) return std::nullopt;
  }
  long long exp10 = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      ++i;
    }
    const size_t expStart = i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      // Saturates far beyond anything a short text could bring back into range.
      if (exp10 < 1000000000) exp10 = exp10 * 10 + (text[i] - '0');
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exp10 = -exp10;
  }
  if (i != text.size()) return std::nullopt;

  // The number as 0.digits * 10^exponent, for range decisions and ties.
  Decimal exact;
  exact.digits = std::string(intDigits) + std::string(fracDigits);
  const size_t firstNonZero = exact.digits.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return Real6();
  exact.exponent = static_cast<long long>(intDigits.size()) -
                   static_cast<long long>(firstNonZero) + exp10;
  exact.digits.erase(0, firstNonZero);
  TrimTrailingZeros(exact.digits);

  // Nearest double first (from_chars takes no "+" and ignores the locale).
  const std::string_view number = text.substr(intStart, text.size() - intStart);
  double value = 0.0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value,
                                   std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    if (exact.exponent > 0) return std::nullopt;  // far beyond the largest value
    return Real6();                               // far below the smallest
  }
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return std::nullopt;

  GridValue g = ToGrid(value, Tie::kEven);
  if (g.tie) {
    // The double sits exactly between two grid values; the text itself
    // decides which is nearer.
    const int c = CompareDecimal(exact, ExactDecimal(value));
    g = ToGrid(value, c > 0 ? Tie::kUp : (c < 0 ? Tie::kDown : Tie::kEven));
  }
  if (g.overflow) return std::nullopt;
  return Real6(negative ? -g.value : g.value);
}

std::optional<int32_t> TextToInt(std::string_view text) {
  size_t i = SkipBlanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t start = i;
  int64_t magnitude = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > int64_t{1} << 31) return std::nullopt;
  }
  if (i == start || i != text.size()) return std::nullopt;
  const int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}
