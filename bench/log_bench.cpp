// Saving and loading a log of ten years: 3,650 days, 520 weeks and a week
// of meals (ten a day).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>
#include <string>

#include "core/format.h"
#include "core/headless_backend.h"
#include "core/os.h"
#include "export/export.h"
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
    // The benchmark's logs are not the user's: a start-up benchmarked before
    // must not have them remembered as the log to reopen.
    LogViewHooks hooks = LogViewHooksInUse();
    hooks.logFileUsed = nullptr;
    SetLogViewHooks(hooks);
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

// zelvora-export over the same ten years: the load (BM_LoadTenYears is its
// reference) and one table written as CSV.
void ExportTenYears(benchmark::State& state, std::string_view table) {
  LogFixture fixture;
  if (SaveDataFile(false) != SaveResult::kSaved) {
    state.SkipWithError("the save failed");
    return;
  }
  os::Close(dataFile);
  // The export sets up the log's state for itself; the other benchmarks
  // get theirs back.
  const LogViewHooks hooks = LogViewHooksInUse();
  const Settings savedSettings = settings;
  const DietLog savedLog = dietLog;
  const std::vector<std::string_view> arguments = {table, "bench-ten-years.dat"};
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunExport(arguments, out, err) != kExportDone) {
      state.SkipWithError("the export failed");
      break;
    }
    bytes = out.str().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  SetLogViewHooks(hooks);
  settings = savedSettings;
  dietLog = savedLog;
}
void BM_ExportTenYearsOfDays(benchmark::State& state) { ExportTenYears(state, "--days"); }
void BM_ExportTenYearsOfMeals(benchmark::State& state) { ExportTenYears(state, "--meals"); }
BENCHMARK(BM_ExportTenYearsOfDays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTenYearsOfMeals)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A day entry for every date the program accepts (1979-12-01 to
// 2099-12-31, 43,8xx days), written straight to a file in date order or
// shuffled: the two loads should take about the same time.
void WriteEveryDay(const std::string& path, bool shuffled) {
  std::vector<DayNumber> dates;
  for (DayNumber date = DayNumberOfDate(1979, 12, 1); date <= DayNumberOfDate(2099, 12, 31); ++date)
    dates.push_back(date);
  if (shuffled) std::shuffle(dates.begin(), dates.end(), std::mt19937(42));
  std::vector<uint8_t> bytes(dates.size() * kLogRecordSize);
  for (size_t i = 0; i < dates.size(); ++i) {
    LogRecord day;
    day.kind = kDayEntry;
    day.totals.date = dates[i];
    day.totals.dateText.Assign(DayNumberToText(dates[i]));
    day.totals.calories = 2000;
    WriteLogRecord(day, std::span<uint8_t, kLogRecordSize>(bytes.data() + i * kLogRecordSize, kLogRecordSize));
  }
  os::RecordFile file;
  os::NameFile(file, path);
  if (os::Create(file, 1).ok()) os::IgnoreFailure(os::WriteBlock(file, bytes));  // a failed write shows in the load
  os::Close(file);
}

void LoadEveryDay(benchmark::State& state, bool shuffled) {
  LogFixture fixture;
  const std::string name = shuffled ? "bench-days-shuffled.dat" : "bench-days-in-order.dat";
  WriteEveryDay(name, shuffled);
  for (auto _ : state) {
    std::string loaded = name;
    static_cast<void>(LoadDataFile(loaded, true));
  }
  state.counters["days"] = CountEntries(dayList);
  os::Close(dataFile);
  os::IgnoreFailure(os::EraseFile(name));
}

void BM_LoadEveryDayInDateOrder(benchmark::State& state) { LoadEveryDay(state, false); }
void BM_LoadEveryDayInRandomOrder(benchmark::State& state) { LoadEveryDay(state, true); }
BENCHMARK(BM_LoadEveryDayInDateOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryDayInRandomOrder)->Unit(benchmark::kMillisecond);

}  // namespace
