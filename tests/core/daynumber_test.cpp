/*
 * Checks the numbering of days against a calendar in which every year divisible by 4 is a leap
 * year. The numbering has two irregular spots: 1 January after a leap year shares the number of 31
 * December, and one number is skipped before 1 January of a leap year. Tables pin known dates, two
 * loops walk every day from 1901 to 2099, and ExpectValidDate tries numbers far outside that
 * range. MonthLength is the tests' own month table, so the expected dates do not come from the
 * code under test.
 */
#include "core/daynumber.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/os.h"

namespace {

// Dates are compared as text so that a failed check prints both of them readably.
std::string Show(const CalendarDate& d) {
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Month lengths of the system's calendar: every year divisible by 4 is a leap year.
int MonthLength(int month, int year) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, as it indexes the table. The remainder test also holds for years
  // below 0, which ExpectValidDate can reach.
  return month == 2 && year % 4 == 0 ? 29 : lengths[month - 1];
}

TEST(DayNumber, DaysBeforeMonthAndMonthOfDayOfYear) {
  const struct {
    int month, year, days;
  } before[] = {
      {1, 1991, 0}, {2, 1992, 31}, {3, 1991, 59}, {3, 1992, 60},
      {12, 1991, 334}, {12, 1992, 335}, {12, 1900, 335},  // no century rule
  };
  for (const auto& c : before) EXPECT_EQ(DaysBeforeMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

  // Days of the year count from 1. Day 60 is where the two kinds of year part: 1 March in 1991, 29
  // February in 1992.
  const struct {
    int dayOfYear, year, month;
  } months[] = {
      {1, 1991, 1}, {31, 1991, 1}, {32, 1991, 2}, {59, 1991, 2}, {60, 1991, 3}, {60, 1992, 2},
      {61, 1992, 3}, {334, 1991, 11}, {335, 1991, 12}, {335, 1992, 11}, {365, 1991, 12}, {366, 1992, 12},
  };
  for (const auto& c : months) {
    EXPECT_EQ(MonthOfDayOfYear(c.dayOfYear, c.year), c.month) << c.dayOfYear << "/" << c.year;
  }
}

TEST(DayNumber, ExampleDates) {
  // The numbers fit 365 * year + year / 4 rounded down + days before the month + day - 1. For 1
  // March 1992 that is 727080 + 498 + 60 + 0 = 727638.
  const struct {
    int year, month, day;
    DayNumber n;
    // The date the number reads back as; it differs from the one put in only for 1 January after a
    // leap year.
    CalendarDate back;
  } cases[] = {
      {1989, 1, 1, 726482, {1988, 12, 31}},
      {1988, 12, 31, 726482, {1988, 12, 31}},
      {1989, 6, 26, 726658, {1989, 6, 26}},
      {1990, 1, 1, 726847, {1990, 1, 1}},
      {1991, 6, 2, 727364, {1991, 6, 2}},
      {1991, 12, 25, 727570, {1991, 12, 25}},
      {1991, 12, 31, 727576, {1991, 12, 31}},
      {1992, 1, 1, 727578, {1992, 1, 1}},
      {1992, 2, 29, 727637, {1992, 2, 29}},
      {1992, 3, 1, 727638, {1992, 3, 1}},
      {1992, 12, 31, 727943, {1992, 12, 31}},
      {1993, 1, 1, 727943, {1992, 12, 31}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayNumberOfDate(c.year, c.month, c.day), c.n) << Show({c.year, c.month, c.day});
    EXPECT_EQ(Show(DayNumberToDate(c.n)), Show(c.back)) << c.n;
  }
  // The number skipped before 1992 belongs to no date and reads as 1 January.
  EXPECT_EQ(Show(DayNumberToDate(727577)), "1992-1-1");
}

TEST(DayNumber, EveryDayOf1901To2099) {
  // Starting on the last day of 1900, a year divisible by 4, makes the very first step one that
  // must not advance.
  DayNumber previous = DayNumberOfDate(1900, 12, 31);
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= MonthLength(month, year); ++day) {
        const DayNumber n = DayNumberOfDate(year, month, day);
        const CalendarDate date{year, month, day};
        const bool newYear = month == 1 && day == 1;
        // The two exceptions never meet in one year, and they cancel out: four years in a row
        // still take 4 * 365 + 1 = 1461 numbers.
        int advance = 1;
        if (newYear && (year - 1) % 4 == 0) advance = 0;  // shares the number of 31 December
        if (newYear && year % 4 == 0) advance = 2;        // one number skipped
        ASSERT_EQ(n - previous, advance) << Show(date);
        const CalendarDate back = DayNumberToDate(n);
        if (advance == 0) {
          ASSERT_EQ(Show(back), Show({year - 1, 12, 31}));
        } else {
          ASSERT_EQ(Show(back), Show(date));
        }
        if (advance == 2) {
          ASSERT_EQ(Show(DayNumberToDate(n - 1)), Show(date));
        }
        previous = n;
      }
    }
  }
}

// The remainder by 7 alone does not give the weekday, because of the skipped and shared numbers:
// 727364 and 727637 both leave 1, yet one is a Sunday and the other a Saturday.
TEST(DayNumber, WeekdaysAndLabels) {
  const struct {
    DayNumber n;
    int weekday;
    const char* label;
  } cases[] = {
      {727364, 0, "S "},                             // 2 June 1991
      {727637, 6, "Sa"},                             // 29 February 1992
      {DayNumberOfDate(1992, 1, 1), 3, "W "},
      {727577, 3, "W "},                             // the skipped number: 1 January 1992
      {727943, 4, "Th"},                             // 31 December 1992 = 1 January 1993
      {DayNumberOfDate(1993, 1, 2), 6, "Sa"},
      {DayNumberOfDate(2000, 1, 1), 6, "Sa"},
      {DayNumberOfDate(1963, 11, 22), 5, "F "},
      {DayNumberOfDate(2026, 3, 2), 1, "M "},
      {DayNumberOfDate(2024, 12, 31), 2, "T "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WeekdayOf(c.n), c.weekday) << c.n;
    EXPECT_EQ(WeekdayLabel(WeekdayOf(c.n)), c.label) << c.n;
  }
  // A weekday outside 0 to 6 gives two blanks, so the label keeps its width.
  EXPECT_EQ(WeekdayLabel(-1), "  ");
  EXPECT_EQ(WeekdayLabel(7), "  ");
}

TEST(DayNumber, WeekdaysFollowTheCalendarDayByDay) {
  int weekday = 1;  // 31 December 1900, a Monday
  EXPECT_EQ(WeekdayOf(DayNumberOfDate(1900, 12, 31)), weekday);
  for (int year = 1901; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= MonthLength(month, year); ++day) {
        // This count moves on with each calendar day, whatever the day number does, and so serves
        // as an independent reference.
        weekday = (weekday + 1) % 7;
        const int got = WeekdayOf(DayNumberOfDate(year, month, day));
        // 1 January after a year divisible by 4 is 31 December for the system.
        if (month == 1 && day == 1 && (year - 1) % 4 == 0) {
          // Adding 6 steps back one day without going below 0: Sunday, 0, becomes Saturday, 6. The
          // running count itself stays unchanged for the next day.
          ASSERT_EQ(got, (weekday + 6) % 7) << year;
        } else {
          ASSERT_EQ(got, weekday) << Show({year, month, day});
        }
      }
    }
  }
}

// Any number at all reads as a proper date of the system's calendar.
void ExpectValidDate(DayNumber n) {
  const CalendarDate d = DayNumberToDate(n);
  // A failed ASSERT leaves the function, so the month is known to be 1 to 12 before MonthLength
  // uses it as an index.
  ASSERT_GE(d.month, 1) << n;
  ASSERT_LE(d.month, 12) << n;
  ASSERT_GE(d.day, 1) << n;
  ASSERT_LE(d.day, MonthLength(d.month, d.year)) << n;
  // The wider type lets the check below add 1 to the largest day number without overflow.
  const int64_t back = DayNumberOfDate(d.year, d.month, d.day);
  // Either the number itself or, for a skipped number, the next one.
  ASSERT_TRUE(back == n || back == int64_t{n} + 1 || n == std::numeric_limits<DayNumber>::max())
      << n << " -> " << Show(d);
  const int w = WeekdayOf(n);
  ASSERT_GE(w, 0) << n;
  ASSERT_LE(w, 6) << n;
}

TEST(DayNumber, AnyNumberGivesAValidDate) {
  const DayNumber edges[] = {std::numeric_limits<DayNumber>::min(), std::numeric_limits<DayNumber>::min() + 1,
                             -1461, -1, 0, 1, 365, 366, 1460, 1461,
                             std::numeric_limits<DayNumber>::max() - 1, std::numeric_limits<DayNumber>::max()};
  for (DayNumber n : edges) ExpectValidDate(n);
  for (DayNumber n = -5000; n <= 5000; ++n) ExpectValidDate(n);
  // The counter is wider than DayNumber because its last step goes past the largest value; a
  // DayNumber would overflow there before the loop could end.
  for (int64_t n = std::numeric_limits<DayNumber>::min(); n <= std::numeric_limits<DayNumber>::max();
       n += 104729) {
    ExpectValidDate(static_cast<DayNumber>(n));
  }
}

TEST(DayNumber, NonsenseDatesDoNotOverflow) {
  // Results beyond the range of DayNumber stop at its nearest limit instead of wrapping round.
  EXPECT_EQ(DayNumberOfDate(std::numeric_limits<int>::max(), 12, 31), std::numeric_limits<DayNumber>::max());
  EXPECT_EQ(DayNumberOfDate(std::numeric_limits<int>::min(), 1, 1), std::numeric_limits<DayNumber>::min());
  // A month outside 1 to 12 is read as the nearest one.
  EXPECT_EQ(DaysBeforeMonth(0, 1991), 0);
  // Month 13 counts as December, and 1992 is a leap year: 334 + 1 = 335.
  EXPECT_EQ(DaysBeforeMonth(13, 1992), 335);
}

TEST(DayNumber, TodayIsTheSystemDate) {
  const os::Date now = os::GetDate();
  const CalendarDate today = DayNumberToDate(TodayDayNumber());
  // 1 January after a year divisible by 4 reads back as 31 December.
  const bool shared = now.month == 1 && now.day == 1 && (now.year - 1) % 4 == 0;
  const CalendarDate expected = shared ? CalendarDate{now.year - 1, 12, 31} : CalendarDate{now.year, now.month, now.day};
  EXPECT_EQ(Show(today), Show(expected));
}

}  // namespace
