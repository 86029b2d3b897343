// Six-byte reals: the number format of every fractional value in memory
// and in files. Values are held as doubles that lie exactly on the six-byte
// grid, so a value written to a record and read back is the same.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// A value of the six-byte format. The default value is 0.
class Real6 {
 public:
  constexpr Real6() = default;
  // The nearest six-byte value (an exact half to the even one); a value
  // beyond the range becomes the largest one of its sign, one below the
  // smallest magnitude becomes 0, not a number becomes 0.
  explicit Real6(double value);
  // Whole numbers are exact.
  explicit Real6(int value) : Real6(static_cast<double>(value)) {}
  explicit Real6(unsigned value) : Real6(static_cast<double>(value)) {}
  explicit Real6(long value) : Real6(static_cast<double>(value)) {}

  // The nearest six-byte value, or nothing when `value` is beyond the
  // range or not a number.
  static std::optional<Real6> FromDouble(double value);
  static Real6 Decode(std::span<const uint8_t, 6> bytes);
  void Encode(std::span<uint8_t, 6> bytes) const;

  double Value() const { return value_; }
  bool IsZero() const { return value_ == 0.0; }

  friend Real6 operator+(Real6 a, Real6 b) { return Real6(a.value_ + b.value_); }
  friend Real6 operator-(Real6 a, Real6 b) { return Real6(a.value_ - b.value_); }
  friend Real6 operator*(Real6 a, Real6 b) { return Real6(a.value_ * b.value_); }
  // Division by zero gives 0; callers guard every division anyway.
  friend Real6 operator/(Real6 a, Real6 b);
  friend Real6 operator-(Real6 a) { return Real6(-a.value_); }
  Real6& operator+=(Real6 b) { return *this = *this + b; }
  Real6& operator-=(Real6 b) { return *this = *this - b; }
  friend bool operator==(Real6 a, Real6 b) { return a.value_ == b.value_; }
  friend auto operator<=>(Real6 a, Real6 b) { return a.value_ <=> b.value_; }

  static double MaxMagnitude();
  static double MinMagnitude();

 private:
  double value_ = 0.0;
};

// Nearest integer, an exact half away from zero; nothing when the result
// does not fit the target type.
std::optional<int32_t> RoundToInt32(Real6 x);
std::optional<int64_t> RoundToInt64(Real6 x);
// Toward zero; nothing when it does not fit.
std::optional<int32_t> TruncToInt32(Real6 x);

// The value's decimal expansion to 11 significant digits, rounded at the
// given decimal (0 to 11): no exponent, "-" for negative values, "0" before
// the point below 1.
std::string Real6ToText(Real6 x, int decimals);

// Leading blanks, an optional sign, digits with an optional point and
// more digits, an optional exponent; nothing may follow. Fails on an
// empty text, anything left over, or a value beyond the range; a value
// below the smallest magnitude reads as 0. Independent of the locale.
std::optional<Real6> TextToReal6(std::string_view text);

// A whole decimal number: leading blanks, an optional sign, digits and
// nothing after them; fails beyond 32 bits.
std::optional<int32_t> TextToInt(std::string_view text);
