/*
 * Pins down the 54-byte file format of a log record by comparing ReadLogRecord and WriteLogRecord
 * with hand-made byte tables, one for each of the four kinds. Reading is checked field by field,
 * writing byte by byte, and a round trip with single bytes changed shows which bytes carry data.
 * The last tests cover bad input: unknown kinds, length bytes beyond the text's capacity, and
 * texts too long to store. Byte 9 holds the kind, which decides how the bytes from 10 on are laid
 * out.
 */
#include "log/log_record.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, kLogRecordSize>;

// Hand-made records, one per kind; every insignificant byte is 0.
constexpr Bytes kMealBytes = {
    0, 0, 0, 0, 0, 0, 0, 0,                                    // links
    0,                                                         // reserved
    0,                                                         // kind: meal
    9, 'A', 'p', 'p', 'l', 'e', ' ', 'p', 'i', 'e',            // food name
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                           //   (rest of it)
    0x98, 0x00,                                                // calories 152
    0x10, 0x27,                                                // cholesterol 10000
    0xD2, 0x04,                                                // sodium 1234
    0x84, 0, 0, 0, 0, 0x48,                                    // fat 12.5
    0xE4, 0x47, 0x0B, 0x00,                                    // date 739300
    0x81, 0, 0, 0, 0, 0x40,                                    // portions 1.5
    0,                                                         // reserved
};

// Numbers are stored low byte first: 0x3A, 0x07 is 0x073A, or 1850. Texts have a length byte in
// front and a fixed capacity, so the fields after them keep their offsets however short the text
// is.
constexpr Bytes kDayBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    1,                                                         // kind: day
    8, '1', '2', '-', '2', '5', '-', '2', '3', 0, 0,           // date text
    0xE4, 0x47, 0x0B, 0x00,                                    // date 739300
    0x3A, 0x07,                                                // calories 1850
    0x2C, 0x01,                                                // cholesterol 300
    0x60, 0x09,                                                // sodium 2400
    1,                                                         // not available
    0x86, 0, 0, 0, 0, 0x78,                                    // fat 62
    0x82, 0, 0, 0, 0, 0x20,                                    // percent 2.5
    0x87, 0, 0, 0, 0, 0x11,                                    // weight 72.5
    2, 'T', 'h', 0,                                            // weekday label
};

// Laid out like a day entry up to the weight. Byte 50 then holds the number of days, where a day
// entry has the length of its weekday label.
constexpr Bytes kWeekBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    2,                                                         // kind: week
    8, '1', '2', '-', '3', '1', '-', '2', '3', 0, 0,           // date text
    0xEA, 0x47, 0x0B, 0x00,                                    // date 739306
    0xD0, 0x07,                                                // calories 2000
    0xFA, 0x00,                                                // cholesterol 250
    0x34, 0x08,                                                // sodium 2100
    0,                                                         // not available
    0x86, 0, 0, 0, 0, 0x78,                                    // fat 62
    0x80, 0, 0, 0, 0, 0,                                       // percent 0.5
    0, 0, 0, 0, 0, 0,                                          // weight 0
    7,                                                         // days
    0, 0, 0,                                                   // reserved
};

// Only bytes 9 to 12 carry data; the rest pads the record to the common size.
constexpr Bytes kViewStateBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,
    3,        // kind: view state
    1, 0, 1,  // zoom of meals, days, weeks
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,     // bytes 13 to 32
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // bytes 33 to 53
};

// Reads a record and writes it back, so the result holds just what the in-memory record keeps.
// EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
Bytes RoundTrip(const Bytes& in) {
  LogRecord record;
  EXPECT_EQ(ReadLogRecord(in, record), LogReadResult::kOk);
  Bytes out{};
  WriteLogRecord(record, out);
  return out;
}

TEST(LogRecordTest, ReadsAMealEntry) {
  LogRecord r;
  ASSERT_EQ(ReadLogRecord(kMealBytes, r), LogReadResult::kOk);
  EXPECT_EQ(r.kind, kMealEntry);
  EXPECT_EQ(r.meal.foodName.View(), "Apple pie");
  EXPECT_EQ(r.meal.calories, 152);
  EXPECT_EQ(r.meal.cholesterol, 10000);
  EXPECT_EQ(r.meal.sodium, 1234);
  // Exact comparison works here and below because the chosen values, such as 12.5, have exact
  // binary forms.
  EXPECT_EQ(r.meal.fat.Value(), 12.5);
  EXPECT_EQ(r.meal.date, 739300);
  EXPECT_EQ(r.meal.portions.Value(), 1.5);
}

TEST(LogRecordTest, ReadsADayEntry) {
  LogRecord r;
  ASSERT_EQ(ReadLogRecord(kDayBytes, r), LogReadResult::kOk);
  EXPECT_EQ(r.kind, kDayEntry);
  const TotalsFields& t = r.totals;
  EXPECT_EQ(t.dateText.View(), "12-25-23");
  EXPECT_EQ(t.date, 739300);
  EXPECT_EQ(t.calories, 1850);
  EXPECT_EQ(t.cholesterol, 300);
  EXPECT_EQ(t.sodium, 2400);
  EXPECT_EQ(t.notAvailable, 1);
  EXPECT_EQ(t.fat.Value(), 62.0);
  EXPECT_EQ(t.percent.Value(), 2.5);
  EXPECT_EQ(t.weight.Value(), 72.5);
  EXPECT_EQ(t.weekdayLabel.View(), "Th");
}

TEST(LogRecordTest, ReadsAWeekEntry) {
  LogRecord r;
  ASSERT_EQ(ReadLogRecord(kWeekBytes, r), LogReadResult::kOk);
  EXPECT_EQ(r.kind, kWeekEntry);
  const TotalsFields& t = r.totals;
  EXPECT_EQ(t.dateText.View(), "12-31-23");
  EXPECT_EQ(t.date, 739306);
  EXPECT_EQ(t.calories, 2000);
  EXPECT_EQ(t.cholesterol, 250);
  EXPECT_EQ(t.sodium, 2100);
  EXPECT_EQ(t.notAvailable, 0);
  EXPECT_EQ(t.fat.Value(), 62.0);
  EXPECT_EQ(t.percent.Value(), 0.5);
  EXPECT_TRUE(t.weight.IsZero());
  EXPECT_EQ(t.dayCount, 7);
}

TEST(LogRecordTest, ReadsAViewState) {
  LogRecord r;
  ASSERT_EQ(ReadLogRecord(kViewStateBytes, r), LogReadResult::kOk);
  EXPECT_EQ(r.kind, kViewState);
  EXPECT_EQ(r.view.mealsZoomed, 1);
  EXPECT_EQ(r.view.daysZoomed, 0);
  EXPECT_EQ(r.view.weeksZoomed, 1);
}

TEST(LogRecordTest, WritesRecordsBuiltInMemoryAsTheHandMadeBytes) {
  LogRecord meal;
  meal.kind = kMealEntry;
  meal.meal.foodName.Assign("Apple pie");
  meal.meal.calories = 152;
  meal.meal.cholesterol = 10000;
  meal.meal.sodium = 1234;
  meal.meal.fat = Real6(12.5);
  meal.meal.date = 739300;
  meal.meal.portions = Real6(1.5);
  meal.next = meal.prev = &meal;  // links never reach the bytes
  Bytes out{};
  WriteLogRecord(meal, out);
  EXPECT_EQ(out, kMealBytes);

  LogRecord week;
  week.kind = kWeekEntry;
  week.totals.dateText.Assign("12-31-23");
  week.totals.date = 739306;
  week.totals.calories = 2000;
  week.totals.cholesterol = 250;
  week.totals.sodium = 2100;
  week.totals.fat = Real6(62.0);
  week.totals.percent = Real6(0.5);
  week.totals.dayCount = 7;
  week.totals.weekdayLabel.Assign("Sa");  // not part of a week's bytes
  // The buffer still holds the meal's bytes and is not cleared between the writes. The comparison
  // therefore also proves that the writer puts zeros into the unused bytes itself.
  WriteLogRecord(week, out);
  EXPECT_EQ(out, kWeekBytes);

  LogRecord view;
  view.kind = kViewState;
  view.view = {1, 0, 1};
  view.meal.foodName.Assign("stale");  // other kinds' fields stay out
  WriteLogRecord(view, out);
  EXPECT_EQ(out, kViewStateBytes);
}

// Flipping an insignificant byte changes nothing that is written back;
// flipping any other byte does.
TEST(LogRecordTest, OnlyTheInsignificantBytesAreLostOnARoundTrip) {
  // Both ends are included, so 0 to 8 marks nine bytes.
  auto range = [](std::set<size_t>& s, size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) s.insert(i);
  };
  // The tables have 0 in each insignificant byte, which is what the writer puts there. Only so can
  // an unchanged record come back identical.
  struct Case {
    const char* name;
    Bytes bytes;
    std::set<size_t> insignificant;
  };
  std::vector<Case> cases = {
      {"meal", kMealBytes, {}}, {"day", kDayBytes, {}}, {"week", kWeekBytes, {}}, {"view", kViewStateBytes, {}}};
  range(cases[0].insignificant, 0, 8);
  // The length byte is at 10 and the 9 characters at 11 to 19, which leaves 20 to 30 of the
  // 20-character field unused.
  range(cases[0].insignificant, 20, 30);  // after the 9-character name
  cases[0].insignificant.insert(53);
  range(cases[1].insignificant, 0, 8);
  range(cases[1].insignificant, 19, 20);  // after the date text
  cases[1].insignificant.insert(53);      // after the 2-character label
  range(cases[2].insignificant, 0, 8);
  range(cases[2].insignificant, 19, 20);
  // With a zero exponent byte the number is zero whatever its other five bytes hold. Byte 44, the
  // exponent itself, stays significant.
  range(cases[2].insignificant, 45, 49);  // weight 0: its exponent byte is 0
  range(cases[2].insignificant, 51, 53);
  range(cases[3].insignificant, 0, 8);
  range(cases[3].insignificant, 13, 53);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundTrip(c.bytes), c.bytes);
    for (size_t offset = 0; offset < kLogRecordSize; ++offset) {
      Bytes changed = c.bytes;
      // Flipping the lowest bit turns kind 0 into 1 and 2 into 3, or back, so a changed kind byte
      // is still valid but reads as another kind.
      changed[offset] ^= 0x01;
      LogRecord r;
      Bytes out{};
      // Should a read fail, the output stays all zeros, which differs from each of the tables.
      if (ReadLogRecord(changed, r) == LogReadResult::kOk) WriteLogRecord(r, out);
      if (c.insignificant.count(offset) != 0) {
        EXPECT_EQ(out, c.bytes) << "offset " << offset;
        // Applied on top of the first flip: a byte that was 0 became 0x01 and is now 0xA4.
        changed[offset] ^= 0xA5;  // any value at all
        EXPECT_EQ(RoundTrip(changed), c.bytes) << "offset " << offset;
      } else {
        EXPECT_NE(out, c.bytes) << "offset " << offset;
      }
    }
  }
}

TEST(LogRecordTest, AKindAbove3IsReportedAndLeavesNoData) {
  // The first value past the valid range, one in between, and the highest a byte can hold.
  for (uint8_t kind : std::array<uint8_t, 3>{4, 7, 255}) {
    Bytes bytes = kMealBytes;
    bytes[9] = kind;
    LogRecord r;
    // A leftover value, planted to show that a failed read clears the record too instead of
    // leaving old data in it.
    r.meal.calories = 99;
    EXPECT_EQ(ReadLogRecord(bytes, r), LogReadResult::kBadKind) << int{kind};
    EXPECT_EQ(r.meal.calories, 0);
    EXPECT_EQ(r.meal.foodName.length, 0);
  }
}

TEST(LogRecordTest, ALengthByteAboveTheCapacityReadsAsTheCapacity) {
  Bytes bytes = kMealBytes;
  // The food name holds 20 characters, so a length of 200 is read as 20.
  bytes[10] = 200;
  // Fills the whole field, bytes 11 to 30, with the letters a to t.
  for (size_t i = 11; i <= 30; ++i) bytes[i] = static_cast<uint8_t>('a' + (i - 11));
  LogRecord r;
  ASSERT_EQ(ReadLogRecord(bytes, r), LogReadResult::kOk);
  EXPECT_EQ(r.meal.foodName.View(), "abcdefghijklmnopqrst");
  EXPECT_EQ(r.meal.calories, 152);  // the text does not spill into the next field
  Bytes out{};
  WriteLogRecord(r, out);
  // The corrected length is written back, not the 200 that was read.
  EXPECT_EQ(out[10], 20);
  EXPECT_EQ(out[30], 't');
  // Byte 31 is the first after the name, the low byte of the calories.
  EXPECT_EQ(out[31], 0x98);

  Bytes day = kDayBytes;
  // Taken at its word, a length of 9 would run past byte 53, the last of the record. It is cut to
  // 3, and all three characters count.
  day[50] = 9;  // weekday label of capacity 3, at the end of the record
  day[51] = 'W';
  day[52] = 'e';
  day[53] = 'd';
  ASSERT_EQ(ReadLogRecord(day, r), LogReadResult::kOk);
  EXPECT_EQ(r.totals.weekdayLabel.View(), "Wed");
}

TEST(LogRecordTest, AssignCutsATextToItsCapacity) {
  LogText<20> name;
  name.Assign("Cheese, cheddar, sharp, sliced");
  // The 30 characters are cut after the 20th, in the middle of a word.
  EXPECT_EQ(name.View(), "Cheese, cheddar, sha");
  name.Assign("Egg");
  EXPECT_EQ(name.View(), "Egg");
  // Index 3 is the first place after "Egg" and held the second e of "Cheese" before.
  EXPECT_EQ(name.chars[3], '\0');  // nothing of the longer text is left behind
}

}  // namespace
