#include "log/totals.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/os.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

DayTotals dayTotals;
DayAverages dayAverages;

namespace {

void AddMeal(DayTotals& totals, const MealFields& meal) {
  totals.calories = static_cast<uint16_t>(totals.calories + meal.calories);
  totals.fat += meal.fat;
  totals.sodium = static_cast<uint16_t>(totals.sodium + meal.sodium);
  if (meal.cholesterol == kNotAvailable)
    totals.notAvailable = true;
  else
    totals.cholesterol = static_cast<uint16_t>(totals.cholesterol + meal.cholesterol);
}

}  // namespace

void ComputeDayTotals(const LogRecord& mealListHead) {
  dayTotals = DayTotals{};
  for (const LogRecord* meal = mealListHead.next; meal != &mealListHead; meal = meal->next)
    if (meal->kind == kMealEntry) AddMeal(dayTotals, meal->meal);
}

void AddMealToTotals(const LogRecord& meal) { AddMeal(dayTotals, meal.meal); }

void ShowTotalsLine() {
  dayTotals.percent = FatPercent(dayTotals.fat, dayTotals.calories);
  currentAttr = settings.colors.background;
  PutText(1, 25, std::string(76, ' '));
  PutText(1, 25, "   Total: ");
  PutText(32, 25,
          FormatInt(dayTotals.calories, 8) + FormatReal(dayTotals.fat, 7, 0) + FormatReal(dayTotals.percent, 7, 1) +
              "% " + FormatInt(dayTotals.sodium, 6) + FormatInt(dayTotals.cholesterol, 8));
  PutText(72, 25, dayTotals.notAvailable ? "*        " : "         ");
}

namespace {

// The day list's sums from its first entry through each entry, in list
// order: the nutrients of every entry but the last enter the averages, the
// weights of all. Kept from one computation to the next and brought up to
// date from the first changed entry on (log_lists.h), so that the averages
// of a long log cost a walk over its changed end only; added in the same
// order as a walk over the whole list, they are the same sums.
struct DaySums {
  Real6 calories, fat, sodium, cholesterol, weight;
  int weighed = 0;
  bool notAvailable = false;
};
std::vector<DaySums> daySums;

void BringDaySumsUpToDate() {
  const uint32_t entries = DayEntryCount();
  const uint32_t lead = std::min(UnchangedDayLead(), entries);
  daySums.resize(entries);
  // The first changed entry, found from the end.
  const LogRecord* day = dayList.prev;
  for (uint32_t position = entries; position > lead + 1 && day != &dayList; --position) day = day->prev;
  for (uint32_t position = lead; position < entries && day != &dayList; ++position, day = day->next) {
    DaySums sums = position > 0 ? daySums[position - 1] : DaySums{};
    const TotalsFields& t = day->totals;
    // A weight that is not above 0 means none was entered; it takes no
    // part in the average.
    if (t.weight > Real6()) {
      sums.weight += t.weight;
      ++sums.weighed;
    }
    sums.calories += Real6(static_cast<int>(t.calories));
    sums.fat += t.fat;
    sums.sodium += Real6(static_cast<int>(t.sodium));
    if (t.cholesterol != kNotAvailable) sums.cholesterol += Real6(static_cast<int>(t.cholesterol));
    if (t.notAvailable != 0) sums.notAvailable = true;
    daySums[position] = sums;
  }
  DaySumsBroughtUpToDate();
}

}  // namespace

void ComputeDayAverages() {
  dayAverages = DayAverages{};
  if (IsEmptyList(dayList) || DayEntryCount() == 0) return;
  BringDaySumsUpToDate();
  const DaySums& all = daySums.back();
  dayAverages.weight = all.weighed > 0 ? all.weight / Real6(all.weighed) : Real6();
  // The latest day is still going on: its meals are not complete.
  const size_t counted = daySums.size() - 1;
  if (counted == 0) return;
  const DaySums& complete = daySums[counted - 1];
  dayAverages.notAvailable = complete.notAvailable;
  Real6 days(static_cast<long>(counted));
  dayAverages.calories = complete.calories / days;
  dayAverages.fat = complete.fat / days;
  dayAverages.sodium = complete.sodium / days;
  dayAverages.cholesterol = complete.cholesterol / days;
  dayAverages.percent = FatPercent(dayAverages.fat, dayAverages.calories);
}

void ShowAveragesLine() {
  currentAttr = settings.colors.background;
  PutText(1, 25, std::string(76, ' '));
  PutText(1, 25, "      Average:");
  PutText(23, 25, FormatReal(dayAverages.calories, 8, 0) + FormatReal(dayAverages.fat, 7, 0));
  PutText(40, 25, FormatReal(dayAverages.percent, 6, 1));
  PutText(46, 25, "%");
  PutText(51, 25, FormatReal(dayAverages.sodium, 6, 0));
  if (dayAverages.cholesterol < Real6(static_cast<int>(kNotAvailable)))
    PutText(59, 25, FormatReal(dayAverages.cholesterol, 7, 0));
  else
    PutText(63, 25, "NA");
  if (dayAverages.notAvailable) PutText(66, 25, "*");
  PutText(72, 25, dayAverages.weight > Real6() ? FormatReal(dayAverages.weight, 6, 1) : std::string(6, ' '));
  PutText(78, 25, "   ");
}

namespace {

// The kept days whose meals changed since the last save, by their meal
// list (days before today).
std::bitset<kMealListCount> changedDays;

// Refreshes (or makes) the day entry of `date` from its meals; dayTotals
// is left holding them.
os::Status RefreshDayEntry(DayNumber date) {
  LogRecord* entry = FindDayEntryOf(date);
  const bool isNew = entry == nullptr;
  if (isNew) {
    entry = NewLogRecord();
    if (entry == nullptr) return os::kNotEnoughMemory;
    entry->kind = kDayEntry;
    entry->totals.weight = Real6();
  }
  const int16_t list = DaysBefore(date);
  if (list >= 0 && list < kMealListCount)
    ComputeDayTotals(mealLists[static_cast<size_t>(list)]);
  else
    dayTotals = DayTotals{};
  dayTotals.percent = FatPercent(dayTotals.fat, dayTotals.calories);
  if (!isNew) NoteDayEntryChanged(*entry);
  TotalsFields& t = entry->totals;
  t.dateText.Assign(DayNumberToText(date));
  t.date = date;
  t.calories = dayTotals.calories;
  t.cholesterol = dayTotals.cholesterol;
  t.sodium = dayTotals.sodium;
  t.notAvailable = dayTotals.notAvailable ? 1 : 0;
  t.fat = dayTotals.fat;
  t.percent = dayTotals.percent;
  t.weekdayLabel.Assign(WeekdayLabel(WeekdayOf(date)));
  if (isNew) InsertDayEntry(entry);
  return os::kOk;
}

}  // namespace

os::Status UpdateDayEntry() {
  os::Status updated = os::kOk;
  for (size_t back = 0; back < changedDays.size(); ++back) {
    const auto date = static_cast<DayNumber>(int64_t{dietLog.today} - static_cast<int64_t>(back));
    if (!changedDays.test(back) || date == dietLog.workingDate) continue;
    if (const os::Status refreshed = RefreshDayEntry(date); !refreshed.ok()) updated = refreshed;
  }
  changedDays.reset();
  // The working date last: dayTotals then holds its meals.
  if (const os::Status refreshed = RefreshDayEntry(dietLog.workingDate); !refreshed.ok()) updated = refreshed;
  return updated;
}

void MarkDayChanged(DayNumber date) {
  const int64_t back = int64_t{dietLog.today} - int64_t{date};
  if (back >= 0 && back < kMealListCount) changedDays.set(static_cast<size_t>(back));
}

void NoteMealChanged(const LogRecord& record) {
  if (record.kind == kMealEntry) MarkDayChanged(record.meal.date);
}

void ForgetChangedDays() { changedDays.reset(); }

WeekEntryResult MakeWeekEntry(const LogRecord& first, const LogRecord& last) {
  int days = 0;
  int weighed = 0;
  // 32-bit sums: 20 days of 3,400 mg sodium must not wrap.
  uint32_t calories = 0, sodium = 0, cholesterol = 0;
  Real6 fat, weight;
  bool notAvailable = false;
  for (const LogRecord* day = &first; day != nullptr && day != &dayList; day = day->next) {
    if (day->kind == kDayEntry) {
      const TotalsFields& t = day->totals;
      ++days;
      calories += t.calories;
      sodium += t.sodium;
      if (t.cholesterol != kNotAvailable) cholesterol += t.cholesterol;
      fat += t.fat;
      if (t.weight > Real6()) {
        weight += t.weight;
        ++weighed;
      }
      if (t.notAvailable != 0) notAvailable = true;
    }
    if (day == &last) break;
  }
  if (days == 0) return {nullptr, WeekEntryProblem::kNoDays};
  if (days > kMaxWeekDays) return {nullptr, WeekEntryProblem::kTooManyDays};
  LogRecord* week = NewLogRecord();
  if (week == nullptr) return {nullptr, WeekEntryProblem::kOutOfMemory};
  week->kind = kWeekEntry;
  TotalsFields& w = week->totals;
  w.date = last.totals.date;
  w.dateText = last.totals.dateText;
  auto count = static_cast<uint32_t>(days);
  w.calories = static_cast<uint16_t>(calories / count);
  w.sodium = static_cast<uint16_t>(sodium / count);
  w.cholesterol = static_cast<uint16_t>(cholesterol / count);
  w.fat = fat / Real6(days);
  w.weight = weighed > 0 ? weight / Real6(weighed) : Real6();
  w.percent = FatPercent(w.fat, w.calories);
  w.dayCount = static_cast<uint8_t>(days);
  w.notAvailable = notAvailable ? 1 : 0;
  return {week, WeekEntryProblem::kNone};
}
