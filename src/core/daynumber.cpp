#include "core/daynumber.h"

#include <array>
#include <limits>

#include "core/os.h"

namespace {

constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 11> kMonthLimits = {32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
constexpr std::array<std::string_view, 7> kWeekdayLabels = {"S ", "M ", "T ", "W ", "Th", "F ", "Sa"};

bool IsLeap(int64_t year) { return year % 4 == 0; }

// trunc(year * 365.25), exactly.
int64_t YearStart(int64_t year) { return 365 * year + year / 4; }

int DaysBefore(int month, int64_t year) {
  const int m = month < 1 ? 1 : (month > 12 ? 12 : month);
  return kDaysBefore[static_cast<size_t>(m - 1)] + (IsLeap(year) && m > 2 ? 1 : 0);
}

int MonthOf(int dayOfYear, int64_t year) {
  const int a = IsLeap(year) && dayOfYear > 59 ? dayOfYear - 1 : dayOfYear;
  int month = 1;
  for (int limit : kMonthLimits) {
    if (a < limit) return month;
    ++month;
  }
  return 12;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int DaysBeforeMonth(int month, int year) { return DaysBefore(month, year); }

int MonthOfDayOfYear(int dayOfYear, int year) { return MonthOf(dayOfYear, year); }

DayNumber DayNumberOfDate(int year, int month, int day) {
  const int64_t n = YearStart(year) + DaysBefore(month, year) + day - 1;
  // Only nonsense dates get near the ends; they saturate instead of wrapping.
  if (n > std::numeric_limits<DayNumber>::max()) return std::numeric_limits<DayNumber>::max();
  if (n < std::numeric_limits<DayNumber>::min()) return std::numeric_limits<DayNumber>::min();
  return static_cast<DayNumber>(n);
}

CalendarDate DayNumberToDate(DayNumber n) {
  // trunc(n / 365.25) for n >= 0. Below 0 the floor keeps the day of the
  // year within 1 to 366 (truncation would give days 0 and below).
  const int64_t year = FloorDiv(int64_t{4} * n, 1461);
  const int dayOfYear = static_cast<int>(n - YearStart(year) + 1);
  CalendarDate date;
  if (!IsLeap(year) && dayOfYear == 366) {
    // The number skipped before a year divisible by 4.
    date.year = static_cast<int>(year + 1);
    date.month = 1;
    date.day = 1;
    return date;
  }
  date.year = static_cast<int>(year);
  date.month = MonthOf(dayOfYear, year);
  date.day = dayOfYear - DaysBefore(date.month, year);
  return date;
}

int WeekdayOf(DayNumber n) {
  // Weekdays follow the date that n stands for, so the skipped number
  // before a year divisible by 4 gets the weekday of that 1 January.
  const CalendarDate date = DayNumberToDate(n);
  const int64_t canonical = YearStart(date.year) + DaysBefore(date.month, date.year) + date.day - 1;
  const int64_t shifted = canonical + (IsLeap(date.year) ? 5 : 6);
  return static_cast<int>(((shifted % 7) + 7) % 7);
}

std::string_view WeekdayLabel(int weekday) {
  if (weekday < 0 || weekday > 6) return "  ";
  return kWeekdayLabels[static_cast<size_t>(weekday)];
}

DayNumber TodayDayNumber() {
  const os::Date today = os::GetDate();
  return DayNumberOfDate(today.year, today.month, today.day);
}
