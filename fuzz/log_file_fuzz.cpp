// Arbitrary bytes as a diet data file (*.DAT). Every record that reads
// must read back the same after writing. The file loaded into the log
// lists must leave every list soundly linked, each meal in the list of its
// date and the days in date order; the lists written out again must load
// whole into the same lists.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_record.h"
#include "scratch_directory.h"

namespace {

using fuzzing::Check;
using Bytes = std::array<uint8_t, kLogRecordSize>;

// 10 March 2026, the day the seed logs were written.
constexpr DayNumber kToday = 740064;

void CheckRecordRoundTrips(std::span<const uint8_t> bytes) {
  for (; bytes.size() >= kLogRecordSize; bytes = bytes.subspan(kLogRecordSize)) {
    LogRecord record;
    if (ReadLogRecord(bytes.first<kLogRecordSize>(), record) != LogReadResult::kOk) continue;
    Bytes written{};
    WriteLogRecord(record, written);
    LogRecord again;
    Check(ReadLogRecord(written, again) == LogReadResult::kOk, "a written record does not read");
    Bytes rewritten{};
    WriteLogRecord(again, rewritten);
    Check(rewritten == written, "a record read back is not the record written");
  }
}

struct LoadedLog {
  LogReadStop stop = LogReadStop::kNone;
  std::array<std::vector<Bytes>, kMealListCount> meals;
  std::vector<Bytes> days;
  std::vector<Bytes> weeks;
};

// The entries of a list as stored bytes; no list holds more than the
// file's records.
std::vector<Bytes> EntriesOf(const LogRecord& head, size_t mostEntries) {
  std::vector<Bytes> entries;
  for (const LogRecord* r = &head;;) {
    Check(r->next != nullptr && r->next->prev == r, "a log list is badly linked");
    r = r->next;
    if (r == &head) return entries;
    Check(entries.size() < mostEntries, "a log list holds more entries than the file has records");
    Bytes bytes{};
    WriteLogRecord(*r, bytes);
    entries.push_back(bytes);
  }
}

DayNumber DateOf(const Bytes& bytes) {
  LogRecord record;
  (void)ReadLogRecord(bytes, record);
  return record.kind == kMealEntry ? record.meal.date : record.totals.date;
}
LogKind KindOf(const Bytes& bytes) { return static_cast<LogKind>(bytes[log_offset::kKind]); }

LoadedLog Load(std::span<const uint8_t> file, std::string_view name) {
  const std::string path = fuzzing::WriteScratchFile(name, file).string();
  Check(OpenDataFile(path).ok(), "a data file just written does not open");
  ClearAllLogs();
  LoadedLog loaded;
  loaded.stop = ReadLogRecords().stop;
  os::Close(dataFile);
  const size_t records = file.size() / kLogRecordSize;
  for (size_t k = 0; k < kMealListCount; ++k) {
    loaded.meals[k] = EntriesOf(mealLists[k], records);
    for (const Bytes& meal : loaded.meals[k])
      Check(KindOf(meal) == kMealEntry && DateOf(meal) == kToday - static_cast<DayNumber>(k), "a meal is in the list of another date");
  }
  loaded.days = EntriesOf(dayList, records);
  for (const Bytes& day : loaded.days) Check(KindOf(day) == kDayEntry, "the day list holds another kind");
  Check(std::is_sorted(loaded.days.begin(), loaded.days.end(),
                       [](const Bytes& a, const Bytes& b) { return DateOf(a) < DateOf(b); }),
        "the day list is not in date order");
  loaded.weeks = EntriesOf(weekList, records);
  for (const Bytes& week : loaded.weeks) Check(KindOf(week) == kWeekEntry, "the week list holds another kind");
  ClearAllLogs();
  return loaded;
}

// The lists as a save lays them out: the meals of today back to six days
// before, the days, the weeks.
std::vector<uint8_t> FileOf(const LoadedLog& log) {
  std::vector<uint8_t> file;
  auto add = [&](const std::vector<Bytes>& entries) {
    for (const Bytes& entry : entries) file.insert(file.end(), entry.begin(), entry.end());
  };
  for (const auto& meals : log.meals) add(meals);
  add(log.days);
  add(log.weeks);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRecordRoundTrips(bytes);

  dietLog = DietLog{};
  dietLog.today = dietLog.workingDate = kToday;
  const LoadedLog first = Load(bytes, "input.dat");
  if (first.stop == LogReadStop::kOutOfMemory) return 0;
  LoadedLog again = Load(FileOf(first), "again.dat");
  Check(again.stop == LogReadStop::kNone, "a log written from loaded lists does not load whole");
  Check(again.meals == first.meals && again.weeks == first.weeks, "meals or weeks changed on the way round");
  // Days of the same date may come back in another order.
  LoadedLog sortedFirst = first;
  std::sort(sortedFirst.days.begin(), sortedFirst.days.end());
  std::sort(again.days.begin(), again.days.end());
  Check(again.days == sortedFirst.days, "days changed on the way round");
  return 0;
}
