// Writes the seed corpus of the fuzz targets into DIR/<target>/, each
// seed made with the project's own writers: make_fuzz_seeds DIR
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/keymap.h"
#include "food/food_record.h"
#include "food/key_files.h"
#include "log/log_record.h"
#include "settings/config.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// 10 March 2026, the working date of the log target.
constexpr DayNumber kToday = 740064;

// Makes the directories as needed and replaces a seed left by an earlier run, so running the tool
// again does not lengthen a file. A directory that cannot be made throws; a stream that will not
// open or write gives false.
bool Write(const fs::path& dir, std::string_view target, std::string_view name, const Bytes& bytes) {
  fs::create_directories(dir / target);
  std::ofstream out(dir / target / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

// Each call adds exactly kLogRecordSize bytes, so a log seed is a plain run of whole records with
// no header or separator.
void Append(Bytes& file, const LogRecord& record) {
  std::array<uint8_t, kLogRecordSize> bytes{};
  WriteLogRecord(record, bytes);
  file.insert(file.end(), bytes.begin(), bytes.end());
}

LogRecord Meal(std::string_view food, uint16_t calories, double fat, DayNumber date, double portions) {
  LogRecord record;
  record.kind = kMealEntry;
  record.meal.foodName.Assign(food);
  record.meal.calories = calories;
  record.meal.cholesterol = 30;
  record.meal.sodium = 120;
  record.meal.fat = Real6(fat);
  record.meal.date = date;
  record.meal.portions = Real6(portions);
  return record;
}

// The kind decides the last field filled: a day entry gets a weekday label, any other kind a count
// of 7 days. The caller must keep dateText and date in step, since neither is derived from the
// other: kToday - 2 goes with " 3- 8-26".
LogRecord Totals(LogKind kind, std::string_view dateText, DayNumber date, uint16_t calories, double weight) {
  LogRecord record;
  record.kind = kind;
  record.totals.dateText.Assign(dateText);
  record.totals.date = date;
  record.totals.calories = calories;
  record.totals.cholesterol = 250;
  record.totals.sodium = 2300;
  record.totals.fat = Real6(55.5);
  record.totals.percent = Real6(30.0);
  record.totals.weight = Real6(weight);
  if (kind == kDayEntry) record.totals.weekdayLabel.Assign("Tu");
  else record.totals.dayCount = 7;
  return record;
}

// A log as a save lays it out, and one whose days are out of order.
bool LogSeeds(const fs::path& dir) {
  LogRecord view;
  view.kind = kViewState;
  view.view = {1, 0, 1};
  Bytes log;
  Append(log, view);
  Append(log, Meal("Apple", 95, 0.3, kToday, 2));
  Append(log, Meal("Egg, boiled", 78, 5.3, kToday, 1.5));
  Append(log, Meal("Bread, whole wheat", 81, 1.1, kToday - 2, 3));
  Append(log, Totals(kDayEntry, " 3- 8-26", kToday - 2, 1850, 72.5));
  Append(log, Totals(kDayEntry, " 3- 9-26", kToday - 1, 2010, 0));
  Append(log, Totals(kDayEntry, " 3-10-26", kToday, 346, 72.1));
  Append(log, Totals(kWeekEntry, " 3- 3-26", kToday - 7, 1920, 72.8));
  // Relative to kToday the days run 0, -18, 0, -9, so the reader meets dates going backwards and
  // one date twice, with 346 and then 500 calories.
  Bytes unordered;
  Append(unordered, Totals(kDayEntry, " 3-10-26", kToday, 346, 0));
  Append(unordered, Totals(kDayEntry, " 2-20-26", kToday - 18, 1700, 73));
  Append(unordered, Totals(kDayEntry, " 3-10-26", kToday, 500, 0));
  Append(unordered, Totals(kDayEntry, " 3- 1-26", kToday - 9, 2200, 0));
  return Write(dir, "log_file", "small_log.dat", log) && Write(dir, "log_file", "days_out_of_order.dat", unordered);
}

std::vector<FoodRecord> Foods() {
  std::vector<FoodRecord> foods(3);
  foods[0] = {"APPLE, RAW, WITH SKIN", "1 medium", 95, 2, 0, Real6(0.3), Factory, 0, "USDA"};
  foods[1] = {"BREAD, WHOLE WHEAT", "1 slice", 81, 146, 0, Real6(1.1), User, 1, ""};
  // One number here is the NotAvailable marker, so a missing value goes through the encoder as
  // well.
  foods[2] = {"EGG, WHOLE, BOILED", "1 large", 78, 62, NotAvailable, Real6(5.3), Deleted, 2, "USDA"};
  return foods;
}

// A food file with a record of each origin; the same with a partial tail.
bool FoodSeeds(const fs::path& dir) {
  Bytes file;
  for (const FoodRecord& food : Foods()) {
    std::array<uint8_t, kFoodRecordSize> bytes{};
    EncodeFoodRecord(food, bytes);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  Bytes withTail = file;
  withTail.resize(withTail.size() + 40, 'X');
  return Write(dir, "food_record", "three_foods.ntx", file) && Write(dir, "food_record", "partial_tail.ntx", withTail);
}

// The key pair of those foods, as the key target reads it.
bool KeySeeds(const fs::path& dir) {
  const std::vector<FoodRecord> foods = Foods();
  KeyTable table;
  if (!BuildKeyTable(foods, table)) return false;
  const Bytes keys = EncodeKeyFile(table);
  const Bytes index = EncodeIndexFile(table);
  const uint32_t countLessOne = static_cast<uint32_t>(foods.size() - 1);
  // Four header bytes, low byte first: the food count less one (three foods give 02 00), then the
  // length of the key file. That length marks where the index starts; the index needs none, as it
  // runs to the end of the input. Both values must fit 16 bits, since higher bits are dropped.
  Bytes input = {static_cast<uint8_t>(countLessOne), static_cast<uint8_t>(countLessOne >> 8),
                 static_cast<uint8_t>(keys.size()), static_cast<uint8_t>(keys.size() >> 8)};
  input.insert(input.end(), keys.begin(), keys.end());
  input.insert(input.end(), index.begin(), index.end());
  return Write(dir, "key_files", "three_foods.keys", input);
}

// A whole record with options and a data path, and one cut short.
bool ConfigSeeds(const fs::path& dir) {
  ConfigRecord record = DefaultConfigRecord();
  record.optionsSaved = 1;
  record.printDestination = 1;
  record.printSelection = 2;
  const std::string_view path = "/home/user/diet";
  // The length, here 15, is stored apart from the characters. The copy below has no bound of its
  // own, so the path must fit dataPath.
  record.dataPathLength = static_cast<uint8_t>(path.size());
  std::copy(path.begin(), path.end(), record.dataPath.begin());
  std::array<uint8_t, kConfigRecordSize> bytes{};
  WriteConfigRecord(record, bytes);
  const Bytes whole(bytes.begin(), bytes.end());
  const Bytes cut(bytes.begin(), bytes.begin() + 20);
  return Write(dir, "config_file", "zelvora.cfg", whole) && Write(dir, "config_file", "cut_short.cfg", cut);
}

// Terminal input as the key target reads it: pairs of gap and byte.
Bytes Typed(std::string_view bytes, uint8_t gapMs = 0) {
  // The gap goes before its byte: "a" with gap 60 gives 60, 0x61. A gap below 0x80 keeps the pair
  // distinct from one made by TerminalKey, whose first byte has the top bit set.
  Bytes input;
  for (char ch : bytes) {
    input.push_back(gapMs);
    input.push_back(static_cast<uint8_t>(ch));
  }
  return input;
}
Bytes TerminalKey(int code, uint8_t gapMs = 0) {
  // Bit 7 marks a recognised key, bits 1 to 6 hold the gap, and bit 0 with the second byte holds a
  // nine-bit offset from kFirst. Gap 10 and offset 5 give 0x94, 0x05. A gap over 63 or an offset
  // over 511 would spill into the other bits.
  const int offset = code - keymap::term::kFirst;
  return {static_cast<uint8_t>(0x80 | (gapMs << 1) | (offset >> 8)), static_cast<uint8_t>(offset)};
}

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

bool KeyDecoderSeeds(const fs::path& dir) {
  // Typed gives its whole string one gap, so lone_escape is joined from two parts: its letter
  // comes 60 ms after the Escape, while in alt_x it follows at once.
  const std::vector<std::pair<std::string_view, Bytes>> seeds = {
      {"arrows", Typed("\x1b[A\x1b[B\x1b[1;2C\x1bOD")},
      {"alt_x", Typed("\x1bx")},
      {"function_keys", Typed("\x1bOP\x1b[15~\x1b[24;5~")},
      {"utf8", Typed("caf\xc3\xa9 \xe2\x82\xac")},
      {"lone_escape", Joined({Typed("\x1b"), Typed("a", 60)})},
      {"recognised_keys", Joined({TerminalKey(keymap::term::Function(2)), TerminalKey(keymap::term::kUp, 10),
                                  TerminalKey(keymap::term::kNone)})},
  };
  for (const auto& [name, input] : seeds)
    if (!Write(dir, "key_decoder", name, input)) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 2;
  }
  const fs::path dir = argv[1];
  // The first group that fails ends the run; seeds written before it stay on disk.
  if (!LogSeeds(dir) || !FoodSeeds(dir) || !KeySeeds(dir) || !ConfigSeeds(dir) || !KeyDecoderSeeds(dir)) {
    std::fprintf(stderr, "the seeds could not be written\n");
    return 1;
  }
  return 0;
}
