// Logs of 1, 10 and 50 years (a day entry a day, three meals a day for the
// kept week, a week entry a week): saving, loading, and the keys of the
// DAYS view. Each figure of a long log is shown beside the same operation
// on a shorter one measured in the same run: a load or save of 50 years
// should cost at most five times 10 years, a key on 50 years about what it
// costs on one year.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/log_views.h"
#include "paired_figure.h"
#include "core/console.h"
#include "core/daynumber.h"
#include "core/format.h"
#include "core/headless_backend.h"
#include "core/key_codes.h"
#include "core/os.h"
#include "export/export.h"
#include "lists/list_view.h"
#include "lists/weight_entry.h"
#include "log/data_file.h"
#include "log/data_file_commands.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "screen/user_settings.h"

namespace {

using bench::Clock;
using bench::PairedFigure;
using bench::SecondsSince;

constexpr int kMealsPerDay = 3;
constexpr int kReferenceRounds = 20;
constexpr double kReferenceSeconds = 0.3;

// Late enough that fifty years back stay after the earliest date a log
// may hold.
DayNumber Today() { return DayNumberOfDate(2045, 6, 30); }

void BuildLog(int years) {
  ClearMealLists();
  ClearDayList();
  ClearWeekList();
  const int days = 365 * years;
  for (int back = 0; back < kMealListCount; ++back)
    for (int m = 0; m < kMealsPerDay; ++m) {
      LogRecord* meal = NewLogRecord();
      meal->kind = kMealEntry;
      meal->meal.foodName.Assign("Bread, whole-wheat");
      meal->meal.calories = 250;
      meal->meal.fat = Real6(3.4);
      meal->meal.sodium = 300;
      meal->meal.date = dietLog.today - back;
      meal->meal.portions = Real6(2);
      if (!LinkMealEntry(meal)) FreeLogRecord(meal);
    }
  for (int back = days - 1; back >= 0; --back) {
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    const DayNumber date = dietLog.today - back;
    day->totals.date = date;
    day->totals.dateText.Assign(DayNumberToText(date));
    day->totals.weekdayLabel.Assign(WeekdayLabel(WeekdayOf(date)));
    day->totals.calories = static_cast<uint16_t>(1800 + back % 500);
    day->totals.sodium = 2400;
    day->totals.cholesterol = back % 97 == 0 ? 10000 : 250;
    day->totals.notAvailable = back % 97 == 0 ? 1 : 0;
    day->totals.fat = Real6(60.5 + back % 7);
    day->totals.weight = back % 3 == 0 ? Real6(80.2) : Real6();
    InsertDayEntry(day);
  }
  for (int w = days / 7 - 1; w >= 0; --w) {
    LogRecord* week = NewLogRecord();
    week->kind = kWeekEntry;
    week->totals.date = dietLog.today - 7 * w;
    week->totals.dateText.Assign(DayNumberToText(week->totals.date));
    week->totals.calories = 2000;
    week->totals.dayCount = 7;
    AppendWeekEntry(week);
  }
}

// The program's state on the headless console, with the list views'
// hooks of the real program; the log files live in a directory of their
// own, removed at the end.
class LogBench {
 public:
  LogBench() {
    auto backend = std::make_unique<console::HeadlessBackend>();
    backend_ = backend.get();
    console::InstallBackend(std::move(backend));
    settings = Settings{};
    dietLog = DietLog{};
    dietLog.today = dietLog.workingDate = Today();
    directory_ = std::filesystem::temp_directory_path() / ("zelvora-log-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(directory_);
    settings.startDirectory = directory_.string();
    RegisterLogViewHooks();
    // The benchmark's logs are not the user's: they must not become the
    // log the next start reopens.
    LogViewHooks hooks = LogViewHooksInUse();
    hooks.logFileUsed = nullptr;
    SetLogViewHooks(hooks);
    views.meals.InitView(MEALS);
    views.days.InitView(DAYS);
    views.weeks.InitView(WEEKS);
  }
  ~LogBench() {
    os::Close(dataFile);
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
    backend_->OnBlock(nullptr);
  }
  LogBench(const LogBench&) = delete;
  LogBench& operator=(const LogBench&) = delete;

  console::HeadlessBackend& Backend() { return *backend_; }
  std::string FileOf(int years) const { return (directory_ / ("Y" + std::to_string(years) + ".DAT")).string(); }

  // The log of `years` in memory, shown in the DAYS view.
  void Show(int years) {
    BuildLog(years);
    views.mode = DAYS;
    views.days.DrawScreen(false);
    views.days.ShowList(&dayList);
  }
  // The log of `years` saved to its file.
  bool Write(int years) {
    BuildLog(years);
    dietLog.fileName = FileOf(years);
    return SaveDataFile(false) == SaveResult::kSaved;
  }

 private:
  console::HeadlessBackend* backend_ = nullptr;
  std::filesystem::path directory_;
};

double TimedLoad(const std::string& path) {
  std::string name = path;
  const Clock::time_point start = Clock::now();
  static_cast<void>(LoadDataFile(name, true));
  return SecondsSince(start);
}

double TimedSave() {
  const Clock::time_point start = Clock::now();
  const SaveResult saved = SaveDataFile(false);
  const double seconds = SecondsSince(start);
  return saved == SaveResult::kSaved ? seconds : -1.0;
}

// Loads alternate between the two files, so both see the same machine.
void BM_LoadLog(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  const int referenceYears = static_cast<int>(state.range(1));
  LogBench log;
  if (!log.Write(years) || !log.Write(referenceYears)) {
    state.SkipWithError("the logs could not be written");
    return;
  }
  PairedFigure pair("ms");
  for (auto _ : state) {
    pair.AddReference(TimedLoad(log.FileOf(referenceYears)));
    const double seconds = TimedLoad(log.FileOf(years));
    pair.AddFigure(seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["days"] = CountEntries(dayList);
  pair.Report(state);
}
BENCHMARK(BM_LoadLog)->ArgNames({"years", "vs_years"})->Args({10, 1})->Args({50, 10})->UseManualTime()->Unit(benchmark::kMillisecond);

// A save needs its log in memory: the reference log's saves come first.
void BM_SaveLog(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  const int referenceYears = static_cast<int>(state.range(1));
  LogBench log;
  PairedFigure pair("ms");
  if (!log.Write(referenceYears)) {
    state.SkipWithError("the reference log could not be saved");
    return;
  }
  bench::MeasureReference(pair, kReferenceRounds, kReferenceSeconds, TimedSave);
  if (!log.Write(years) || pair.ReferenceMean() <= 0) {
    state.SkipWithError("the log could not be saved");
    return;
  }
  for (auto _ : state) {
    const double seconds = TimedSave();
    if (seconds < 0) {
      state.SkipWithError("the save failed");
      return;
    }
    pair.AddFigure(seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["days"] = CountEntries(dayList);
  pair.Report(state);
}
BENCHMARK(BM_SaveLog)->ArgNames({"years", "vs_years"})->Args({10, 1})->Args({50, 10})->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Keys of the DAYS view ---------------------------------------------

constexpr int kKeysPerSession = 1000;

enum class DaysKey { kUpDown, kPgUpPgDn, kHomeEnd, kShiftDownUp, kBrowseAndLeave, kWeight, kShowDays };
constexpr const char* kDaysKeyNames[] = {"Up/Down", "PgUp/PgDn", "Home/End", "Shift-Down/Up", "F3 then Esc",
                                         "weight entry", "Alt-D"};

// The mean time of one key while browsing: a session of alternating keys,
// timed from the first key read to the last; the bar starts on the
// window's first row at the end of the list.
double TimedBrowseKeys(console::HeadlessBackend& backend, console::KeyEvent forth, console::KeyEvent back) {
  for (int k = 0; k < kKeysPerSession; ++k) backend.Script(k % 2 == 0 ? forth : back);
  backend.Script(console::CharKey(key::kEsc));
  Clock::time_point first, last;
  int blocks = 0;
  backend.OnBlock([&] {
    last = Clock::now();
    if (blocks++ == 0) first = last;
  });
  views.days.Browse();
  backend.OnBlock(nullptr);
  if (blocks != kKeysPerSession + 1) return -1.0;
  return std::chrono::duration<double>(last - first).count() / kKeysPerSession;
}

double TimedDaysKey(console::HeadlessBackend& backend, DaysKey key) {
  using console::ExtKey;
  switch (key) {
    case DaysKey::kUpDown:
      return TimedBrowseKeys(backend, ExtKey(scan::kUp), ExtKey(scan::kDown));
    case DaysKey::kPgUpPgDn:
      return TimedBrowseKeys(backend, ExtKey(scan::kPgUp), ExtKey(scan::kPgDn));
    case DaysKey::kHomeEnd:
      return TimedBrowseKeys(backend, ExtKey(scan::kHome), ExtKey(scan::kEnd));
    case DaysKey::kShiftDownUp:
      return TimedBrowseKeys(backend, ExtKey(scan::kUp, true), ExtKey(scan::kDown, true));
    case DaysKey::kBrowseAndLeave: {
      backend.Script(console::CharKey(key::kEsc));
      const Clock::time_point start = Clock::now();
      views.days.Browse();
      return SecondsSince(start);
    }
    case DaysKey::kWeight: {
      backend.ScriptText("5\r");
      const Clock::time_point start = Clock::now();
      EnterWeight('7');
      return SecondsSince(start);
    }
    case DaysKey::kShowDays: {
      const Clock::time_point start = Clock::now();
      views.mode = DAYS;
      views.days.DrawScreen(false);
      views.days.ShowList(&dayList);
      return SecondsSince(start);
    }
  }
  return -1.0;
}

int KeysPerMeasure(DaysKey key) {
  return key == DaysKey::kBrowseAndLeave || key == DaysKey::kWeight || key == DaysKey::kShowDays ? 1 : kKeysPerSession;
}

// Time: per session of keys (or per key for the last three); the counters
// "us" and "ref_us" are per key.
void BM_DaysViewKey(benchmark::State& state) {
  const auto key = static_cast<DaysKey>(state.range(0));
  const int years = static_cast<int>(state.range(1));
  const int referenceYears = static_cast<int>(state.range(2));
  state.SetLabel(kDaysKeyNames[state.range(0)]);
  LogBench log;
  PairedFigure pair("us");
  log.Show(referenceYears);
  bench::MeasureReference(pair, kReferenceRounds, kReferenceSeconds,
                          [&] { return TimedDaysKey(log.Backend(), key); });
  log.Show(years);
  if (pair.ReferenceMean() <= 0) {
    state.SkipWithError("a key was not read as expected");
    return;
  }
  for (auto _ : state) {
    const double seconds = TimedDaysKey(log.Backend(), key);
    if (seconds < 0) {
      state.SkipWithError("a key was not read as expected");
      return;
    }
    pair.AddFigure(seconds);
    // A session's keys, not one key: the time spent around them (entering
    // and leaving the browse) would otherwise be many times what is timed.
    state.SetIterationTime(seconds * KeysPerMeasure(key));
  }
  state.counters["days"] = CountEntries(dayList);
  pair.Report(state);
}
BENCHMARK(BM_DaysViewKey)
    ->ArgNames({"key", "years", "vs_years"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {10, 50}, {1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// ---- Days out of order -----------------------------------------------

// A day entry for every date the program accepts (1979-12-01 to
// 2099-12-31, 43,8xx days), written straight to a file in date order or
// shuffled: the shuffled load is shown beside the load in date order.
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

void BM_LoadEveryDayShuffled(benchmark::State& state) {
  LogBench log;
  const std::string inOrder = log.FileOf(1000);
  const std::string shuffled = log.FileOf(1001);
  WriteEveryDay(inOrder, false);
  WriteEveryDay(shuffled, true);
  PairedFigure pair("ms");
  for (auto _ : state) {
    pair.AddReference(TimedLoad(inOrder));
    const double seconds = TimedLoad(shuffled);
    pair.AddFigure(seconds);
    state.SetIterationTime(seconds);
  }
  state.counters["days"] = CountEntries(dayList);
  pair.Report(state);
}
BENCHMARK(BM_LoadEveryDayShuffled)->UseManualTime()->Unit(benchmark::kMillisecond);

// zelvora-export over ten years: the load of the same file is its reference.
void ExportTenYears(benchmark::State& state, std::string_view table) {
  LogBench log;
  if (!log.Write(10)) {
    state.SkipWithError("the log could not be saved");
    return;
  }
  os::Close(dataFile);
  const std::string path = log.FileOf(10);
  // The export sets up the log's state for itself; the benchmark's comes back after.
  const LogViewHooks hooks = LogViewHooksInUse();
  const Settings savedSettings = settings;
  const DietLog savedLog = dietLog;
  const std::vector<std::string_view> arguments = {table, path};
  PairedFigure pair("ms");
  size_t bytes = 0;
  for (auto _ : state) {
    pair.AddReference(TimedLoad(path));
    os::Close(dataFile);
    std::ostringstream out, err;
    const Clock::time_point start = Clock::now();
    if (RunExport(arguments, out, err) != kExportDone) {
      state.SkipWithError("the export failed");
      break;
    }
    const double seconds = SecondsSince(start);
    pair.AddFigure(seconds);
    state.SetIterationTime(seconds);
    bytes = out.str().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  pair.Report(state);
  SetLogViewHooks(hooks);
  settings = savedSettings;
  dietLog = savedLog;
}
void BM_ExportTenYearsOfDays(benchmark::State& state) { ExportTenYears(state, "--days"); }
void BM_ExportTenYearsOfMeals(benchmark::State& state) { ExportTenYears(state, "--meals"); }
BENCHMARK(BM_ExportTenYearsOfDays)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTenYearsOfMeals)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
