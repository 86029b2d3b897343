#include "export/export.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/cp437.h"
#include "core/daynumber.h"
#include "core/fat_percent.h"
#include "core/format.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/user_settings.h"

namespace {

constexpr std::string_view kUsage =
    "usage: zelvora-export [--meals | --days | --weeks] FILE[.DAT]\n"
    "Writes the meals, the days (the default) or the weeks of a log as CSV.\n";

struct Invocation {
  ExportTable table = ExportTable::kDays;
  std::string file;
};

enum class ParseOutcome { kRun, kHelp, kUsageError };

ParseOutcome Parse(std::span<const std::string_view> arguments, Invocation& invocation, std::string& error) {
  bool optionsEnded = false;
  bool tableGiven = false;
  bool fileGiven = false;
  for (const std::string_view argument : arguments) {
    if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
      std::optional<ExportTable> table;
      if (argument == "--") {
        optionsEnded = true;
      } else if (argument == "--help" || argument == "-h") {
        return ParseOutcome::kHelp;
      } else if (argument == "--meals") {
        table = ExportTable::kMeals;
      } else if (argument == "--days") {
        table = ExportTable::kDays;
      } else if (argument == "--weeks") {
        table = ExportTable::kWeeks;
      } else {
        error = "unknown option " + std::string(argument);
        return ParseOutcome::kUsageError;
      }
      if (table) {
        if (tableGiven && *table != invocation.table) {
          error = "one table at a time";
          return ParseOutcome::kUsageError;
        }
        invocation.table = *table;
        tableGiven = true;
      }
      continue;
    }
    if (fileGiven || argument.empty()) {
      error = fileGiven ? "one log at a time" : "an empty file name";
      return ParseOutcome::kUsageError;
    }
    invocation.file = std::string(argument);
    fileGiven = true;
  }
  if (!fileGiven) {
    error = "no log named";
    return ParseOutcome::kUsageError;
  }
  return ParseOutcome::kRun;
}

// ---- Reading ------------------------------------------------------------

// The meals of the file, every one of them, in the order read: the load
// itself keeps only those of the last seven days.
std::vector<MealFields>* mealsRead = nullptr;

void CollectMeal(const LogRecord& meal) {
  if (mealsRead != nullptr) mealsRead->push_back(meal.meal);
}

// The log read into the lists (the day and week lists) and `meals`; the
// program's message when it cannot be read whole.
std::optional<std::string> LoadLog(const std::string& typed, std::vector<MealFields>& meals) {
  settings = Settings{};
  settings.startDirectory = os::CurrentDirectory();
  dietLog = DietLog{};
  dietLog.today = TodayDayNumber();
  dietLog.workingDate = dietLog.today;
  LogViewHooks hooks;
  hooks.mealRead = CollectMeal;
  SetLogViewHooks(hooks);
  ClearAllLogs();

  // A native path, of any length: the program's limit on a data file's
  // name is its own, not the file's.
  const CompletedName completed = CompletedDataName(typed);
  if (!completed.valid && completed.path.size() <= kMaxPathLength) return std::string("Invalid path or file name");
  // The program would offer to create a missing file; here it is only one
  // that cannot be opened.
  if (CheckDataFile(completed.path) != DataFileCheck::kExists || os::DirectoryExists(completed.path) ||
      !OpenDataFile(completed.path).ok()) {
    return std::string("Invalid name or path");
  }
  mealsRead = &meals;
  const LogReadOutcome outcome = ReadLogRecords();
  mealsRead = nullptr;
  os::Close(dataFile);
  switch (outcome.stop) {
    case LogReadStop::kNone: return std::nullopt;
    case LogReadStop::kOutOfMemory: return std::string("Out of memory");
    case LogReadStop::kDamaged: break;
  }
  return std::string("Can't read this file");
}

// ---- Writing ------------------------------------------------------------

// A figure as the lists show it (their rounding and decimals), without
// the padding, the thousands commas and the parentheses of a negative
// value, which a spreadsheet would not read as a number.
std::string Plain(std::string_view shown) {
  std::string digits;
  bool negative = false;
  for (const char ch : shown) {
    if (ch == '(') negative = true;
    if ((ch >= '0' && ch <= '9') || ch == '.') digits += ch;
  }
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return negative && !zero ? "-" + digits : digits;
}

std::string Decimals(Real6 value, int decimals) { return Plain(FormatReal(value, 0, decimals)); }
std::string Whole(uint16_t value) { return Plain(FormatInt(value, 0)); }

std::string IsoDate(DayNumber day) {
  const CalendarDate date = DayNumberToDate(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Cholesterol of a day or a week: not available when its flag says some
// meal had none, or when it is the marker value itself.
std::string TotalCholesterol(const TotalsFields& totals) {
  if (totals.notAvailable != 0 || totals.cholesterol >= kNotAvailable) return {};
  return Whole(totals.cholesterol);
}

// A weight of 0 (or below) is no weight, as the lists leave it blank.
std::string Weight(Real6 weight) { return weight > Real6() ? Decimals(weight, 1) : std::string(); }

class CsvWriter {
 public:
  void Row(std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
      if (!first) text_ += ',';
      text_ += CsvField(field);
      first = false;
    }
    text_ += "\r\n";
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

void WriteMeals(std::vector<MealFields> meals, CsvWriter& csv) {
  // The file holds today's list first; by date, each day's meals in the
  // order they were entered.
  std::stable_sort(meals.begin(), meals.end(), [](const MealFields& a, const MealFields& b) { return a.date < b.date; });
  csv.Row({"date", "food", "portions", "kcal", "fat g", "sodium mg", "cholesterol mg"});
  for (const MealFields& meal : meals) {
    const std::string cholesterol = meal.cholesterol < kNotAvailable ? Whole(meal.cholesterol) : std::string();
    csv.Row({IsoDate(meal.date), cp437::ToUtf8(meal.foodName.View()), Decimals(meal.portions, 1), Whole(meal.calories),
             Decimals(meal.fat, 0), Whole(meal.sodium), cholesterol});
  }
}

void WriteDays(CsvWriter& csv) {
  csv.Row({"date", "kcal", "fat g", "% kcal from fat", "sodium mg", "cholesterol mg", "weight"});
  for (const LogRecord* day = dayList.next; day != &dayList; day = day->next) {
    const TotalsFields& t = day->totals;
    // The DAYS list works the percentage out from the day's own figures.
    csv.Row({IsoDate(t.date), Whole(t.calories), Decimals(t.fat, 0), Decimals(FatPercent(t.fat, t.calories), 1),
             Whole(t.sodium), TotalCholesterol(t), Weight(t.weight)});
  }
}

// A week keeps only its last date and its number of days; its first date
// is that of the day entry so many entries before, while the day list still
// holds the run. Empty when it does not.
std::string FirstDateOfWeek(const TotalsFields& week) {
  const LogRecord* last = dayList.prev;
  while (last != &dayList && last->totals.date != week.date) last = last->prev;
  if (last == &dayList || week.dayCount == 0) return {};
  const LogRecord* first = last;
  for (int i = 1; i < week.dayCount; ++i) {
    first = first->prev;
    if (first == &dayList) return {};
  }
  return IsoDate(first->totals.date);
}

void WriteWeeks(CsvWriter& csv) {
  csv.Row({"first date", "last date", "days", "kcal", "fat g", "% kcal from fat", "sodium mg", "cholesterol mg",
           "weight"});
  for (const LogRecord* week = weekList.next; week != &weekList; week = week->next) {
    const TotalsFields& t = week->totals;
    // The averages were worked out when the week was made; the WEEKS list
    // shows them as kept.
    csv.Row({FirstDateOfWeek(t), IsoDate(t.date), Whole(t.dayCount), Whole(t.calories), Decimals(t.fat, 0),
             Decimals(ShownFatPercent(t.percent), 1), Whole(t.sodium), TotalCholesterol(t), Weight(t.weight)});
  }
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  quoted += '"';
  return quoted;
}

int RunExport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  Invocation invocation;
  std::string error;
  switch (Parse(arguments, invocation, error)) {
    case ParseOutcome::kHelp:
      out << kUsage;
      return kExportDone;
    case ParseOutcome::kUsageError:
      err << "zelvora-export: " << error << "\n" << kUsage;
      return kExportUsage;
    case ParseOutcome::kRun:
      break;
  }
  std::vector<MealFields> meals;
  if (const std::optional<std::string> failure = LoadLog(invocation.file, meals)) {
    err << "zelvora-export: " << invocation.file << ": " << *failure << "\n";
    ClearAllLogs();
    return kExportCannotRead;
  }
  CsvWriter csv;
  switch (invocation.table) {
    case ExportTable::kMeals: WriteMeals(std::move(meals), csv); break;
    case ExportTable::kDays: WriteDays(csv); break;
    case ExportTable::kWeeks: WriteWeeks(csv); break;
  }
  ClearAllLogs();
  out << csv.Text();
  out.flush();
  return out ? kExportDone : kExportCannotRead;
}
