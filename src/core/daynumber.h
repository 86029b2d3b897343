// Day numbers: every date is held, compared and stored as one.
// The mapping is trunc(year * 365.25) + days before the month + day - 1,
// with its two year-end oddities kept (stored files rely on it).
#pragma once

#include <cstdint>
#include <string_view>

using DayNumber = int32_t;

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// 0 to 335; the leap rule is divisibility by 4 alone.
int DaysBeforeMonth(int month, int year);
// 1 to 12 for a day of the year 1 to 366.
int MonthOfDayOfYear(int dayOfYear, int year);
DayNumber DayNumberOfDate(int year, int month, int day);
// Any day number gives a date with month 1..12 and day 1..31 (numbers
// below 0 count back from year 0 with the same leap rule).
CalendarDate DayNumberToDate(DayNumber n);
// 0 = Sunday; the weekday of the date DayNumberToDate gives.
int WeekdayOf(DayNumber n);
// "S ", "M ", "T ", "W ", "Th", "F ", "Sa"; two blanks outside 0 to 6.
std::string_view WeekdayLabel(int weekday);
// The day number of the system date.
DayNumber TodayDayNumber();
