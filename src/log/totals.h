// Day totals, averages over the day list and week entries, and the two
// status lines on row 25 that show them.
#pragma once

#include <cstdint>

#include "core/daynumber.h"
#include "core/fat_percent.h"
#include "core/real6.h"
#include "core/result.h"
#include "log/log_record.h"

inline constexpr uint16_t kNotAvailable = 10000;

struct DayTotals {
  uint16_t calories = 0;  // 16-bit sums wrap, as the stored fields do
  uint16_t sodium = 0;
  uint16_t cholesterol = 0;
  Real6 fat;
  Real6 percent;
  bool notAvailable = false;
};

struct DayAverages {
  Real6 calories, fat, percent, sodium, cholesterol, weight;
  bool notAvailable = false;
};

extern DayTotals dayTotals;
extern DayAverages dayAverages;


void ComputeDayTotals(const LogRecord& mealListHead);
void AddMealToTotals(const LogRecord& meal);
void ShowTotalsLine();
void ComputeDayAverages();
void ShowAveragesLine();
// Refreshes (or makes) from their meals the day entries of the dates
// marked changed since (MarkDayChanged), and that of the working date; the
// marks are then cleared. A weight entered stays. kNotEnoughMemory when an
// entry was missing and no record could be had (the others are refreshed).
os::Status UpdateDayEntry();

// The meals of a date changed (a meal added or deleted, a weight entered):
// its day entry is refreshed at the next save. Only the seven kept days
// have meals; other dates are not marked.
void MarkDayChanged(DayNumber date);
// Marks the date of a meal entry; other kinds change no day's meals.
void NoteMealChanged(const LogRecord& record);
// Clears the marks (a log loaded or emptied has no changes).
void ForgetChangedDays();

inline constexpr int kMaxWeekDays = 255;

enum class WeekEntryProblem {
  kNone,
  kNoDays,        // no day entry between first and last
  kTooManyDays,   // more than kMaxWeekDays
  kOutOfMemory,
};
struct [[nodiscard]] WeekEntryResult {
  LogRecord* week = nullptr;  // a new entry, not linked yet; nullptr on a problem
  WeekEntryProblem problem = WeekEntryProblem::kNone;
};
// A week entry over the day entries first to last.
WeekEntryResult MakeWeekEntry(const LogRecord& first, const LogRecord& last);
