// Saving and loading a log of ten years: 3,650 days, 520 weeks and a week
// of meals (ten a day).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/format.h"
#include "core/headless_backend.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/data_file_commands.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/user_settings.h"

namespace {

constexpr int kDays = 3650;
constexpr int kWeeks = 520;
constexpr int kMealsPerDay = 10;

void MakeTenYears() {
  ClearMealLists();
  ClearDayList();
  ClearWeekList();
  for (int back = 0; back < kMealListCount; ++back)
    for (int m = 0; m < kMealsPerDay; ++m) {
      LogRecord* meal = NewLogRecord();
      meal->kind = kMealEntry;
      meal->meal.foodName.Assign("Bread, whole-wheat");
      meal->meal.calories = 250;
      meal->meal.fat = Real6(3.4);
      meal->meal.date = dietLog.today - back;
      meal->meal.portions = Real6(2);
      LinkMealEntry(meal);
    }
  for (int back = kDays - 1; back >= 0; --back) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals.date = dietLog.today - back;
    day->totals.dateText.Assign(DayNumberToText(dietLog.today - back));
    day->totals.calories = 2100;
    day->totals.fat = Real6(70.5);
    day->totals.weight = Real6(80.2);
    InsertDayEntry(day);
  }
  for (int w = 0; w < kWeeks; ++w) {
    LogRecord* week = NewLogRecord();
    week->kind = kWeekEntry;
    week->totals.date = dietLog.today - 7 * w;
    week->totals.dayCount = 7;
    AppendWeekEntry(week);
  }
}

class LogFixture {
 public:
  LogFixture() {
    console::InstallBackend(std::make_unique<console::HeadlessBackend>());
    settings.startDirectory = os::CurrentDirectory();
    dietLog.today = dietLog.workingDate = TodayDayNumber();
    settings.dataPath.clear();
    dietLog.fileName = "bench-ten-years.dat";
    MakeTenYears();
  }
  ~LogFixture() {
    os::Close(dataFile);
    os::IgnoreFailure(os::EraseFile("bench-ten-years.dat"));
    os::IgnoreFailure(os::EraseFile("bench-ten-years.bak"));
  }
};

void BM_SaveTenYears(benchmark::State& state) {
  LogFixture fixture;
  for (auto _ : state) {
    if (SaveDataFile(false) != SaveResult::kSaved) {
      state.SkipWithError("the save failed");
      return;
    }
  }
}
BENCHMARK(BM_SaveTenYears)->Unit(benchmark::kMillisecond);

void BM_LoadTenYears(benchmark::State& state) {
  LogFixture fixture;
  if (SaveDataFile(false) != SaveResult::kSaved) {
    state.SkipWithError("the save failed");
    return;
  }
  for (auto _ : state) {
    std::string name = "bench-ten-years.dat";
    static_cast<void>(LoadDataFile(name, true));
  }
  state.counters["days"] = CountEntries(dayList);
}
BENCHMARK(BM_LoadTenYears)->Unit(benchmark::kMillisecond);

}  // namespace
