// The 54-byte log record: one record of the diet data file and one node of
// the in-memory log lists. Four kinds share the layout's first ten bytes.
//
// The bytes are read and written field by field; a record read and written
// again gives the same 54 bytes except those that carry no information:
//   - bytes 0 to 7 (the links) and byte 8 (reserved), always written as 0;
//   - the bytes of a text after its length (written as 0); a length byte
//     above the text's capacity is read, and so written, as the capacity;
//   - the five bytes after a zero exponent byte of a six-byte real (the
//     value is 0 and is written as six zero bytes);
//   - the unused tail of each kind (meal byte 53, week bytes 51 to 53,
//     view-state bytes 13 to 53), written as 0.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/daynumber.h"
#include "core/real6.h"

inline constexpr size_t kLogRecordSize = 54;

enum LogKind : uint8_t { kMealEntry = 0, kDayEntry = 1, kWeekEntry = 2, kViewState = 3 };

// A text of at most N characters, stored as a length byte and N bytes.
template <size_t N>
struct LogText {
  uint8_t length = 0;
  std::array<char, N> chars{};

  static constexpr size_t kCapacity = N;
  constexpr std::string_view View() const { return {chars.data(), length}; }
  // Keeps the first N characters.
  constexpr void Assign(std::string_view text) {
    chars = {};
    length = static_cast<uint8_t>(std::min(text.size(), N));
    std::copy_n(text.begin(), length, chars.begin());
  }
  friend constexpr bool operator==(const LogText&, const LogText&) = default;
};

// One food eaten on one date (kind 0).
struct MealFields {
  LogText<20> foodName;
  uint16_t calories = 0;
  uint16_t cholesterol = 0;  // 10000: not available
  uint16_t sodium = 0;
  Real6 fat;
  DayNumber date = 0;
  Real6 portions;
};

// A day's totals (kind 1) or the averages of a run of days (kind 2); the
// two kinds share the layout up to byte 49.
struct TotalsFields {
  LogText<10> dateText;
  DayNumber date = 0;  // of the day, or of the last day of the run
  uint16_t calories = 0;
  uint16_t cholesterol = 0;
  uint16_t sodium = 0;
  uint8_t notAvailable = 0;  // 1: some cholesterol value was not available
  Real6 fat;
  Real6 percent;
  Real6 weight;
  LogText<3> weekdayLabel;  // day entries only
  uint8_t dayCount = 0;     // week entries only
};

// The zoom states of the three list views (kind 3, found only in files).
struct ViewStateFields {
  uint8_t mealsZoomed = 0;
  uint8_t daysZoomed = 0;
  uint8_t weeksZoomed = 0;
};

struct LogRecord {
  // Links of the list the record is in; not part of the stored bytes.
  LogRecord* next = nullptr;
  LogRecord* prev = nullptr;
  LogKind kind = kMealEntry;
  MealFields meal;          // kind 0
  TotalsFields totals;      // kinds 1 and 2
  ViewStateFields view;     // kind 3
};

// Byte offsets of the stored record.
namespace log_offset {
inline constexpr size_t kKind = 9;
// Meal entry.
inline constexpr size_t kFoodName = 10, kMealCalories = 31, kMealCholesterol = 33, kMealSodium = 35,
                        kMealFat = 37, kMealDate = 43, kPortions = 47, kMealReserved = 53;
// Day and week entries.
inline constexpr size_t kDateText = 10, kDate = 21, kCalories = 25, kCholesterol = 27, kSodium = 29,
                        kNotAvailable = 31, kFat = 32, kPercent = 38, kWeight = 44, kWeekdayLabel = 50,
                        kDayCount = 50, kWeekReserved = 51;
// View state.
inline constexpr size_t kMealsZoomed = 10, kDaysZoomed = 11, kWeeksZoomed = 12, kViewTail = 13;
}  // namespace log_offset

static_assert(log_offset::kMealReserved + 1 == kLogRecordSize);
static_assert(log_offset::kPortions + 6 == log_offset::kMealReserved);
static_assert(log_offset::kWeekdayLabel + 1 + 3 == kLogRecordSize);
static_assert(log_offset::kWeekReserved + 3 == kLogRecordSize);

enum class LogReadResult { kOk, kBadKind };

// Fills the record's kind and fields from the bytes; its links are left
// alone. A kind above 3 gives kBadKind and leaves the record's fields
// cleared.
LogReadResult ReadLogRecord(std::span<const uint8_t, kLogRecordSize> bytes, LogRecord& record);
void WriteLogRecord(const LogRecord& record, std::span<uint8_t, kLogRecordSize> bytes);
