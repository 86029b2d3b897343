// Every allocation of an operation refused in turn, through the whole
// program on the headless console: the first, then the second, ... until
// the operation runs without meeting the refusal. Each time the user sees
// "Out of memory" (or nothing, when no refusal was met), the program goes
// on, nothing it allocated is lost and no file changes unless the
// operation's own rule writes it.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "core/daynumber.h"
#include "core/format.h"
#include "core/memory.h"
#include "core/os.h"
#include "food/food_database.h"
#include "food/food_keys.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_record.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;
namespace fs = std::filesystem;

constexpr uint8_t kF2 = 60, kF3 = 61, kAltD = 32, kAltL = 38, kAltX = 45, kIns = 82;
constexpr uint8_t kEsc = 27, kEnter = 13;
constexpr const char* kOutOfMemory = "Out of memory";
// Far more than any of these operations asks for: a loop that gets here
// has lost count.
constexpr size_t kMaxRequests = 200;

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<KeyEvent> Typed(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char ch : text) keys.push_back(CharKey(static_cast<uint8_t>(ch)));
  return keys;
}

std::vector<KeyEvent> Join(std::vector<KeyEvent> first, const std::vector<KeyEvent>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The file's contents by name: every regular file of the directory.
using Files = std::map<std::string, std::string>;

Files ReadAll(const testing_support::TempDir& dir) {
  Files files;
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    files[name] = entry.is_regular_file() ? dir.Read(name) : "(not a file)";
  }
  return files;
}

std::string RecordBytes(const LogRecord& record) {
  std::array<uint8_t, kLogRecordSize> bytes{};
  WriteLogRecord(record, bytes);
  return {bytes.begin(), bytes.end()};
}

LogRecord Meal(std::string_view name, uint16_t calories, DayNumber date) {
  LogRecord meal;
  meal.kind = kMealEntry;
  meal.meal.foodName.Assign(name);
  meal.meal.calories = calories;
  meal.meal.date = date;
  meal.meal.portions = Real6(1);
  return meal;
}

LogRecord Day(DayNumber date, uint16_t calories) {
  LogRecord day;
  day.kind = kDayEntry;
  day.totals.date = date;
  day.totals.dateText.Assign(DayNumberToText(date));
  day.totals.calories = calories;
  day.totals.weekdayLabel.Assign(WeekdayLabel(WeekdayOf(date)));
  return day;
}

// What one run showed and left behind.
struct Outcome {
  size_t requests = 0;  // allocations the operation asked for
  bool failed = false;  // the refused one was among them
  std::vector<std::string> messages;
  // The log as the operation left it (read before the program quits).
  int meals = 0;
  int days = 0;
  int weeks = 0;
  bool untitled = false;
  bool modified = false;
  bool pickListShown = false;
};

class AllocationFailureTest : public FoodFileTest {
 protected:
  static constexpr const char* kLogName = "diary.DAT";
  static constexpr size_t kLogRecords = 8;  // as written by WriteLog

  void SetUp() override {
    FoodFileTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 3, 10}));
    settings.dataPath.clear();
    MakeFoods({{"Bread, white, commercially prepared", 101, "1 slice (25 g)", 0, 1.2, 170},
               {"Bread, wheat", 82, "1 slice (29 g)", 0, 1.1, 146},
               {"Egg, whole, raw", 72, "1 large (50 g)", 0, 4.8, 71}});
    ASSERT_TRUE(SaveKeys());
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    WriteLog();
    baselineBytes_ = memory::BytesInUse();
  }
  void TearDown() override {
    ClearAll();
    FoodFileTest::TearDown();
  }
  static void ClearAll() {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
    FreeKeys();
  }

  // A view state, three meals (two of today, one of yesterday), three days
  // without one for today, and a week of them.
  void WriteLog() {
    const DayNumber today = TodayDayNumber();
    LogRecord view;
    view.kind = kViewState;
    LogRecord week = Day(today - 2, 1800);
    week.kind = kWeekEntry;
    week.totals.dayCount = 3;
    dir.Write(kLogName, std::string(RecordBytes(view)) + RecordBytes(Meal("Apple", 80, today)) +
                            RecordBytes(Meal("Milk", 120, today)) + RecordBytes(Meal("Rice", 200, today - 1)) +
                            RecordBytes(Day(today - 4, 1700)) + RecordBytes(Day(today - 3, 1900)) +
                            RecordBytes(Day(today - 2, 1800)) + RecordBytes(week));
  }

  // Runs the program: `before` are typed first, then `operation`, with the
  // nth allocation from the operation's first key on refused. A waiting
  // "Out of memory" gets a key of its own, so the script fits every run.
  // After the operation the program is left with Alt-X (and N).
  Outcome Run(const std::vector<KeyEvent>& before, const std::vector<KeyEvent>& operation, size_t nth) {
    for (const KeyEvent& key : before) keys().Script(key);
    for (const KeyEvent& key : operation) keys().Script(key);
    Outcome outcome;
    std::optional<memory::ScopedFailingAllocation> failing;
    bool ended = false;
    keys().OnBlock([&] {
      if (!failing && !ended && keys().ScriptLeft() <= operation.size()) failing.emplace(nth);
      if (!failing) return;
      if (messageBox.IsOpen()) {
        outcome.messages.push_back(TrimRight(Text(19, 12, 77)));
        if (outcome.messages.back() == kOutOfMemory) keys().TypeAhead(CharKey(' '));
        return;
      }
      if (Text(10, 4, 37).find("Bread, white, commercially") != std::string::npos) outcome.pickListShown = true;
      if (keys().ScriptLeft() != 0) return;
      outcome.requests = failing->Requests();
      outcome.failed = failing->Failed();
      failing.reset();
      ended = true;
      outcome.meals = 0;
      for (const LogRecord& head : mealLists) outcome.meals += CountEntries(head);
      outcome.days = CountEntries(dayList);
      outcome.weeks = CountEntries(weekList);
      outcome.untitled = IsUntitled();
      outcome.modified = dietLog.modified;
      keys().Script(ExtKey(kAltX));
      if (dietLog.modified) keys().Script(CharKey('n'));
    });
    EXPECT_EQ(RunZelvora(), 0);
    EXPECT_TRUE(ended) << "the operation did not end";
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    keys().OnBlock(nullptr);
    ClearAll();
    // Whatever the refusal cut short gave back what it had taken.
    EXPECT_EQ(memory::BytesInUse(), baselineBytes_);
    return outcome;
  }

  // Refuses the 1st, 2nd, ... allocation of the operation until it runs
  // without meeting the refusal; `check` sees every run with the files
  // before and after it. Each run starts from the files as they were.
  void RefuseEachAllocation(const std::vector<KeyEvent>& before, const std::vector<KeyEvent>& operation,
                            const std::function<void(size_t nth, const Outcome&, const Files&, const Files&)>& check) {
    const Files original = ReadAll(dir);
    for (size_t nth = 1; nth <= kMaxRequests; ++nth) {
      SCOPED_TRACE("allocation " + std::to_string(nth) + " refused");
      const Outcome outcome = Run(before, operation, nth);
      if (outcome.failed) {
        EXPECT_EQ(outcome.messages, std::vector<std::string>{kOutOfMemory});
      } else {
        EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
      }
      check(nth, outcome, original, ReadAll(dir));
      if (!outcome.failed) {
        EXPECT_EQ(outcome.requests, nth - 1);
        // How many allocations the loop refused, in the test's XML report.
        ::testing::Test::RecordProperty("allocations", static_cast<int>(outcome.requests));
        return;
      }
      if (::testing::Test::HasFailure()) return;  // one broken run tells enough
      for (const auto& [name, bytes] : original) dir.Write(name, bytes);
      for (const auto& [name, bytes] : ReadAll(dir))
        if (!original.contains(name)) fs::remove(dir.File(name));
    }
    ADD_FAILURE() << "the operation never ran without a refusal";
  }

  size_t baselineBytes_ = 0;
};

const std::vector<KeyEvent> kLoad = {ExtKey(kAltL), CharKey(kEnter)};  // the only file of the list

TEST_F(AllocationFailureTest, LoadKeepsWhatItReadAndLeavesTheLogUntitled) {
  RefuseEachAllocation({}, kLoad, [](size_t nth, const Outcome& outcome, const Files& before, const Files& after) {
    EXPECT_EQ(after, before);
    EXPECT_FALSE(outcome.modified);
    if (!outcome.failed) {
      EXPECT_FALSE(outcome.untitled);
      EXPECT_EQ(outcome.meals, 3);
      EXPECT_EQ(outcome.days, 3);
      EXPECT_EQ(outcome.weeks, 1);
      return;
    }
    EXPECT_TRUE(outcome.untitled);
    // The file list takes the first allocation, each record one more; the
    // view state is read and let go.
    const size_t recordsRead = nth >= 2 ? nth - 2 : 0;
    const size_t kept = recordsRead >= 1 ? recordsRead - 1 : 0;
    EXPECT_EQ(static_cast<size_t>(outcome.meals + outcome.days + outcome.weeks), kept);
  });
}

TEST_F(AllocationFailureTest, SaveWritesAWholeLogAndKeepsTheBackup) {
  // Loaded and a meal added: the save makes today's day entry.
  const std::vector<KeyEvent> addBread = Join(Typed("bread\r"), {CharKey(kEnter), CharKey('2'), CharKey(kEnter)});
  RefuseEachAllocation(Join(kLoad, addBread), {ExtKey(kF2)}, [](size_t, const Outcome& outcome, const Files& before, const Files& after) {
    EXPECT_FALSE(outcome.modified);
    ASSERT_TRUE(after.contains("diary.bak"));
    EXPECT_EQ(after.at("diary.bak"), before.at(kLogName));
    const std::string& saved = after.at(kLogName);
    // Without the day entry it could not have, the save still writes the
    // whole log: the view state, four meals, the days and the week.
    const size_t records = kLogRecords + 1 + (outcome.failed ? 0 : 1);
    EXPECT_EQ(saved.size(), records * kLogRecordSize);
    EXPECT_NE(saved.find("Bread, white"), std::string::npos);
    EXPECT_EQ(outcome.days, outcome.failed ? 3 : 4);
    Files others = after;
    others.erase(kLogName);
    others.erase("diary.bak");
    Files othersBefore = before;
    othersBefore.erase(kLogName);
    EXPECT_EQ(others, othersBefore) << "a food file changed or a file was left behind";
  });
}

TEST_F(AllocationFailureTest, SearchAndPickListChangeNothing) {
  RefuseEachAllocation({}, Join(Typed("bread\r"), {CharKey(kEsc)}),
                       [](size_t, const Outcome& outcome, const Files& before, const Files& after) {
                         EXPECT_TRUE(outcome.pickListShown);
                         EXPECT_EQ(outcome.meals, 0);
                         EXPECT_FALSE(outcome.modified);
                         EXPECT_EQ(after, before);
                       });
}

TEST_F(AllocationFailureTest, FoodEntryAddsTheMealOrNothing) {
  const std::vector<KeyEvent> entry = Join(Typed("bread\r"), {CharKey(kEnter), CharKey('2'), CharKey(kEnter)});
  RefuseEachAllocation({}, entry, [](size_t, const Outcome& outcome, const Files& before, const Files& after) {
    EXPECT_TRUE(outcome.pickListShown);
    EXPECT_EQ(outcome.meals, outcome.failed ? 0 : 1);
    EXPECT_EQ(outcome.modified, !outcome.failed);
    EXPECT_EQ(after, before);
  });
}

TEST_F(AllocationFailureTest, WeekMakingAddsTheWeekOrNothing) {
  // F3, the three days marked, Ins, a key for the box, Esc.
  const std::vector<KeyEvent> makeWeek = {ExtKey(kF3), CharKey('2'), CharKey('2'), ExtKey(kIns), CharKey('x'), CharKey(kEsc)};
  RefuseEachAllocation(Join(kLoad, {ExtKey(kAltD)}), makeWeek, [](size_t, const Outcome& outcome, const Files& before, const Files& after) {
    EXPECT_EQ(outcome.days, 3);
    EXPECT_EQ(outcome.weeks, outcome.failed ? 1 : 2);
    EXPECT_EQ(outcome.modified, !outcome.failed);
    EXPECT_EQ(after, before);
  });
}

}  // namespace
