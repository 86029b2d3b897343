/*
 * Converts between a LogRecord and its 54 stored bytes, field by field, so neither struct padding
 * nor the machine's byte order reaches the file. The kind byte decides which group of fields is
 * converted, and reading and writing share one table of offsets, so both must change together. The
 * helpers take their offsets unchecked and rely on that table staying within the record.
 */
#include "log/log_record.h"

namespace {

using Bytes = std::span<const uint8_t, kLogRecordSize>;
using MutableBytes = std::span<uint8_t, kLogRecordSize>;
namespace at = log_offset;

// Low byte first: the bytes 0x10, 0x27 give 0x10 + 0x27 * 256 = 10000.
uint16_t GetU16(Bytes b, size_t offset) { return static_cast<uint16_t>(b[offset] | (b[offset + 1] << 8)); }

int32_t GetI32(Bytes b, size_t offset) {
  uint32_t v = 0;
  // Widened to unsigned before shifting, so a top byte of 0x80 or more is not shifted into an
  // int's sign bit.
  for (size_t i = 0; i < 4; ++i) v |= uint32_t{b[offset + i]} << (8 * i);
  return static_cast<int32_t>(v);
}

Real6 GetReal(Bytes b, size_t offset) { return Real6::Decode(b.subspan(offset).first<6>()); }

template <size_t N>
LogText<N> GetText(Bytes b, size_t offset) {
  LogText<N> text;
  // The cap keeps the loop inside chars and the field: a length byte of 200 in a 20-character text
  // is read as 20.
  text.length = std::min<uint8_t>(b[offset], static_cast<uint8_t>(N));
  for (size_t i = 0; i < text.length; ++i) text.chars[i] = static_cast<char>(b[offset + 1 + i]);
  return text;
}

void PutU16(MutableBytes b, size_t offset, uint16_t v) {
  b[offset] = static_cast<uint8_t>(v);
  b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void PutI32(MutableBytes b, size_t offset, int32_t value) {
  // Shifted as unsigned, so a negative value keeps its bit pattern: -1 becomes four 0xFF bytes,
  // which GetI32 turns back into -1.
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutReal(MutableBytes b, size_t offset, Real6 x) { x.Encode(b.subspan(offset).first<6>()); }

// Bytes after the text stay as the caller left them (zero).
template <size_t N>
void PutText(MutableBytes b, size_t offset, const LogText<N>& text) {
  // The length is a plain field that can be set without Assign; uncapped, a larger one would
  // overwrite the fields that follow.
  const auto length = std::min<uint8_t>(text.length, static_cast<uint8_t>(N));
  b[offset] = length;
  for (size_t i = 0; i < length; ++i) b[offset + 1 + i] = static_cast<uint8_t>(text.chars[i]);
}

void ReadMeal(Bytes b, MealFields& m) {
  m.foodName = GetText<20>(b, at::kFoodName);
  m.calories = GetU16(b, at::kMealCalories);
  m.cholesterol = GetU16(b, at::kMealCholesterol);
  m.sodium = GetU16(b, at::kMealSodium);
  m.fat = GetReal(b, at::kMealFat);
  m.date = GetI32(b, at::kMealDate);
  m.portions = GetReal(b, at::kPortions);
}

void WriteMeal(const MealFields& m, MutableBytes b) {
  PutText(b, at::kFoodName, m.foodName);
  PutU16(b, at::kMealCalories, m.calories);
  PutU16(b, at::kMealCholesterol, m.cholesterol);
  PutU16(b, at::kMealSodium, m.sodium);
  PutReal(b, at::kMealFat, m.fat);
  PutI32(b, at::kMealDate, m.date);
  PutReal(b, at::kPortions, m.portions);
}

void ReadTotals(Bytes b, LogKind kind, TotalsFields& t) {
  t.dateText = GetText<10>(b, at::kDateText);
  t.date = GetI32(b, at::kDate);
  t.calories = GetU16(b, at::kCalories);
  t.cholesterol = GetU16(b, at::kCholesterol);
  t.sodium = GetU16(b, at::kSodium);
  t.notAvailable = b[at::kNotAvailable];
  t.fat = GetReal(b, at::kFat);
  t.percent = GetReal(b, at::kPercent);
  t.weight = GetReal(b, at::kWeight);
  // Byte 50 is a day's label length but a week's day count, so the kind must choose how it is
  // read.
  if (kind == kDayEntry) {
    t.weekdayLabel = GetText<3>(b, at::kWeekdayLabel);
  } else {
    t.dayCount = b[at::kDayCount];
  }
}

void WriteTotals(const TotalsFields& t, LogKind kind, MutableBytes b) {
  PutText(b, at::kDateText, t.dateText);
  PutI32(b, at::kDate, t.date);
  PutU16(b, at::kCalories, t.calories);
  PutU16(b, at::kCholesterol, t.cholesterol);
  PutU16(b, at::kSodium, t.sodium);
  b[at::kNotAvailable] = t.notAvailable;
  PutReal(b, at::kFat, t.fat);
  PutReal(b, at::kPercent, t.percent);
  PutReal(b, at::kWeight, t.weight);
  if (kind == kDayEntry) {
    PutText(b, at::kWeekdayLabel, t.weekdayLabel);
  } else {
    b[at::kDayCount] = t.dayCount;
  }
}

}  // namespace

LogReadResult ReadLogRecord(Bytes bytes, LogRecord& record) {
  // All three groups are cleared, so a reused record keeps no values of its former kind.
  record.meal = {};
  record.totals = {};
  record.view = {};
  const uint8_t kind = bytes[at::kKind];
  // Tested before the cast, as the switch has no case for 4 or more; record.kind then keeps its
  // former value.
  if (kind > kViewState) return LogReadResult::kBadKind;
  record.kind = static_cast<LogKind>(kind);
  switch (record.kind) {
    case kMealEntry:
      ReadMeal(bytes, record.meal);
      break;
    case kDayEntry:
    case kWeekEntry:
      ReadTotals(bytes, record.kind, record.totals);
      break;
    case kViewState:
      record.view.mealsZoomed = bytes[at::kMealsZoomed];
      record.view.daysZoomed = bytes[at::kDaysZoomed];
      record.view.weeksZoomed = bytes[at::kWeeksZoomed];
      break;
  }
  return LogReadResult::kOk;
}

void WriteLogRecord(const LogRecord& record, MutableBytes bytes) {
  // The links, the reserved byte, text tails and unused ends are not written below; without this
  // fill they would carry the buffer's old contents.
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes[at::kKind] = record.kind;
  switch (record.kind) {
    case kMealEntry:
      WriteMeal(record.meal, bytes);
      break;
    case kDayEntry:
    case kWeekEntry:
      WriteTotals(record.totals, record.kind, bytes);
      break;
    case kViewState:
      bytes[at::kMealsZoomed] = record.view.mealsZoomed;
      bytes[at::kDaysZoomed] = record.view.daysZoomed;
      bytes[at::kWeeksZoomed] = record.view.weeksZoomed;
      break;
  }
}
