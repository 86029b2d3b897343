// The shared ground of the data file tests: records as stored bytes, a
// temporary data directory, view hooks that only take notes, and the
// messages seen whenever the program waits for a key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/key_codes.h"
#include "core/memory.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/data_file_commands.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "support/file_size_limit.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace data_file_testing {

using Bytes = std::array<uint8_t, kLogRecordSize>;
using console::CharKey;
namespace fs = std::filesystem;

// 10 March 2026 (a Tuesday) is day 740064 = 0x000B4AE0.
inline constexpr DayNumber kToday = 740064;

// The zoom states meals zoomed, days not, weeks zoomed.
constexpr Bytes kViewStateBytes = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0, 1};

constexpr Bytes kAppleBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                              // links, reserved, kind 0
    5, 'A', 'p', 'p', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // food name
    0, 0, 0, 0, 0,                                             //
    0xC8, 0x00,                                                // calories 200
    0x00, 0x00,                                                // cholesterol 0
    0x0A, 0x00,                                                // sodium 10
    0x84, 0, 0, 0, 0, 0x20,                                    // fat 10
    0xE0, 0x4A, 0x0B, 0x00,                                    // date: today
    0x82, 0, 0, 0, 0, 0,                                       // portions 2
    0,
};

constexpr Bytes kEggBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    3, 'E', 'g', 'g', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0x48, 0x00,              // calories 72
    0x10, 0x27,              // cholesterol not available
    0x47, 0x00,              // sodium 71
    0x80, 0, 0, 0, 0, 0,     // fat 0.5
    0xDE, 0x4A, 0x0B, 0x00,  // date: two days before
    0x81, 0, 0, 0, 0, 0,     // portions 1
    0,
};

constexpr Bytes kOldDayBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    8, ' ', '2', '-', '2', '8', '-', '2', '6', 0, 0,  // date text
    0xD6, 0x4A, 0x0B, 0x00,                           // ten days before
    0x3A, 0x07, 0x2C, 0x01, 0x60, 0x09, 1,            // 1850, 300, 2400, not available
    0x86, 0, 0, 0, 0, 0x78,                           // fat 62
    0x82, 0, 0, 0, 0, 0x20,                           // percent 2.5
    0x87, 0, 0, 0, 0, 0x11,                           // weight 72.5
    2, 'S', 'a', 0,
};

// The entry a save makes for the working date from the apple alone.
constexpr Bytes kTodayBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
    8, ' ', '3', '-', '1', '0', '-', '2', '6', 0, 0,
    0xE0, 0x4A, 0x0B, 0x00,
    0xC8, 0x00, 0x00, 0x00, 0x0A, 0x00, 0,
    0x84, 0, 0, 0, 0, 0x20,  // fat 10
    0x86, 0, 0, 0, 0, 0x34,  // percent 45
    0, 0, 0, 0, 0, 0,        // no weight
    2, 'T', ' ', 0,
};

constexpr Bytes kWeekBytes = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
    8, ' ', '3', '-', ' ', '3', '-', '2', '6', 0, 0,
    0xD9, 0x4A, 0x0B, 0x00,
    0xD0, 0x07, 0xFA, 0x00, 0x34, 0x08, 0,
    0x86, 0, 0, 0, 0, 0x78,
    0x80, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0,
    7, 0, 0, 0,
};

inline std::string FileOf(std::initializer_list<Bytes> records) {
  std::string bytes;
  for (const Bytes& record : records) bytes.append(record.begin(), record.end());
  return bytes;
}

inline Bytes WithKind(Bytes record, uint8_t kind) {
  record[log_offset::kKind] = kind;
  return record;
}

inline Bytes MealDated(DayNumber date) {
  Bytes record = kAppleBytes;
  for (size_t i = 0; i < 4; ++i) record[log_offset::kMealDate + i] = static_cast<uint8_t>(date >> (8 * i));
  return record;
}

// What the view side was asked to do.
struct ViewCalls {
  int resets = 0;
  std::vector<ViewStateFields> applied;
  std::vector<LogRecord*> appended;
  int redraws = 0;
  ViewStateFields zoom;
  bool showingMeals = true;
};
inline ViewCalls calls;

// Every record of every list, as stored bytes, list by list.
inline std::vector<Bytes> ListBytes() {
  std::vector<Bytes> all;
  auto add = [&](const LogRecord& head) {
    for (const LogRecord* r = head.next; r != &head; r = r->next) {
      Bytes bytes{};
      WriteLogRecord(*r, bytes);
      all.push_back(bytes);
    }
  };
  for (const LogRecord& head : mealLists) add(head);
  add(dayList);
  add(weekList);
  return all;
}

inline std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class DataFileTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 3, 10}));
    settings = Settings{};
    settings.startDirectory = dir.Path();
    dietLog = DietLog{};
    dietLog.today = dietLog.workingDate = TodayDayNumber();
    ASSERT_EQ(dietLog.today, kToday);
    ClearLists();
    calls = ViewCalls{};
    LogViewHooks hooks;
    hooks.resetViews = [] { ++calls.resets; };
    hooks.applyViewState = [](const ViewStateFields& view) { calls.applied.push_back(view); };
    hooks.appendMealLine = [](LogRecord* meal) { calls.appended.push_back(meal); };
    hooks.zoomStates = [] { return calls.zoom; };
    hooks.redrawCurrentView = [] { ++calls.redraws; };
    hooks.showingMeals = [] { return calls.showingMeals; };
    SetLogViewHooks(hooks);
    // The message shown each time the program waits for a key.
    keys().OnBlock([this] {
      if (messageBox.IsOpen()) messages.push_back(TrimRight(Text(19, 12, 77)));
    });
  }
  void TearDown() override {
    os::Close(dataFile);
    ClearLists();
    SetLogViewHooks({});
    HeadlessScreenTest::TearDown();
  }
  static void ClearLists() {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
  }
  static LogRecord* Link(const Bytes& bytes) {
    LogRecord* record = NewLogRecord();
    EXPECT_EQ(ReadLogRecord(bytes, *record), LogReadResult::kOk);
    switch (record->kind) {
      case kMealEntry: EXPECT_TRUE(LinkMealEntry(record)); break;
      case kDayEntry: InsertDayEntry(record); break;
      default: AppendWeekEntry(record); break;
    }
    return record;
  }
  // The small log: a meal today, one two days before, an older day and a
  // week; the save adds today's day entry.
  static void MakeSmallLog() {
    Link(kEggBytes);
    Link(kOldDayBytes);
    Link(kWeekBytes);
    LogRecord* apple = NewLogRecord();
    apple->kind = kMealEntry;
    apple->meal.foodName.Assign("Apple");
    apple->meal.calories = 200;
    apple->meal.sodium = 10;
    apple->meal.fat = Real6(10);
    apple->meal.date = dietLog.today;
    apple->meal.portions = Real6(2);
    ASSERT_TRUE(LinkMealEntry(apple));
  }
  bool Saw(std::string_view text) const {
    return std::any_of(messages.begin(), messages.end(), [&](const std::string& m) { return m == text; });
  }
  std::set<std::string> FilesInDir() const {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.Path()))
      names.insert(fs::relative(entry.path(), dir.Path()).string());
    return names;
  }
  static SaveResult Save(bool saveAs = false) {
    SaveResult result = SaveDataFile(saveAs);
    EXPECT_FALSE(messageBox.IsOpen());
    return result;
  }

  testing_support::TempDir dir;
  std::vector<std::string> messages;
};

}  // namespace data_file_testing
