// zelvora-export over a small log saved by the program's own save: the
// three tables cell by cell, its command line, and the logs it refuses.
#include "export/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/daynumber.h"
#include "core/format.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/user_settings.h"
#include "support/meal_entries.h"
#include "support/temp_dir.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Calls the exporter in-process with string streams in place of the console. The views point into
// arguments, which outlives the call.
Outcome Export(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = RunExport(views, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// All dates of these tests lie in 2026, the year the expected tables show.
DayNumber Day(int month, int day) { return DayNumberOfDate(2026, month, day); }

// Filled by position in SaveSmallLog, so the order of the fields matters. dayCount comes last with
// a default because only the week entries give it.
struct Totals {
  DayNumber date;
  uint16_t calories;
  double fat;
  double percent;
  uint16_t sodium;
  uint16_t cholesterol;
  bool notAvailable;
  double weight;
  uint8_t dayCount = 0;
};

// Builds a day or week record; the callers hand the pointer straight to InsertDayEntry or
// AppendWeekEntry and keep none themselves.
LogRecord* TotalsRecord(LogKind kind, const Totals& totals) {
  LogRecord* record = NewLogRecord();
  record->kind = kind;
  TotalsFields& t = record->totals;
  // The date is held twice, as text and as a day number; both come from the same value so that
  // they agree.
  t.dateText.Assign(DayNumberToText(totals.date));
  t.date = totals.date;
  t.calories = totals.calories;
  t.fat = Real6(totals.fat);
  t.percent = Real6(totals.percent);
  t.sodium = totals.sodium;
  t.cholesterol = totals.cholesterol;
  t.notAvailable = totals.notAvailable ? 1 : 0;
  t.weight = Real6(totals.weight);
  // Only day entries get a weekday label, taken from their own date.
  if (kind == kDayEntry) t.weekdayLabel.Assign(WeekdayLabel(WeekdayOf(totals.date)));
  t.dayCount = totals.dayCount;
  return record;
}

// The settings, the diet log and the three lists are globals shared by all tests in the process,
// so they are reset before each test and the lists are emptied again after it.
class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = Settings{};
    // The tests use bare names such as LOG.DAT, both for the exporter and for the files in this
    // temporary directory.
    settings.startDirectory = dir.Path();
    dietLog = DietLog{};
    dietLog.today = dietLog.workingDate = Day(3, 10);
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
  }
  void TearDown() override {
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
  }

  // Meals of two days (one of them with a name to quote, one with a
  // code page 437 letter), four day entries and two weeks, saved as the
  // program saves.
  void SaveSmallLog() {
    // Meals and days are entered out of date order on purpose: the tables are expected in
    // ascending order.
    LinkMeal(Day(3, 10), "Apple", 2, 200, 10, 10, 0);
    LinkMeal(Day(3, 10), "Caf\x82 au lait", 1.5, 0, 0.25, 90, 15);
    LinkMeal(Day(3, 8), "Egg, \"large\"", 1, 72, 0.5, 71, kNotAvailable);
    // The kept percentages follow fat times 9 over calories: 62 * 9 / 1850 gives 30.16 %. The true
    // flag marks the cholesterol as incomplete, so its cell stays empty although 300 is stored.
    InsertDayEntry(TotalsRecord(kDayEntry, {Day(2, 28), 1850, 62, 30.16, 2400, 300, true, 72.5}));
    InsertDayEntry(TotalsRecord(kDayEntry, {Day(3, 10), 1200, 45.5, 34.125, 10, 0, false, -3}));
    InsertDayEntry(TotalsRecord(kDayEntry, {Day(3, 8), 72, 0.5, 6.25, 71, 0, false, 0}));
    // With no calories the percentage cannot be worked out by division; the table is expected to
    // show 0.0.
    InsertDayEntry(TotalsRecord(kDayEntry, {Day(3, 9), 0, 3, 0, 5, 12345, false, 70}));
    // 2 g of fat at 9 kcal each is 18 kcal, 180 % of the 10 recorded, which the table has to cap.
    InsertDayEntry(TotalsRecord(kDayEntry, {Day(3, 1), 10, 2, 180, 0, 0, false, 0}));
    // Averages over March 8 to 10: (1200 + 72 + 0) / 3 is 424 kcal, and (45.5 + 0.5 + 3) / 3 is
    // 16.3333 g of fat.
    AppendWeekEntry(TotalsRecord(kWeekEntry, {Day(3, 10), 424, 16.3333, 34.67, 27, 0, true, 70, 3}));
    // An entry older than the cap on the percentage, over days no longer kept.
    AppendWeekEntry(TotalsRecord(kWeekEntry, {Day(1, 31), 2000, 300, 120, 2100, 250, false, 71.25, 7}));

    const std::optional<SaveTarget> target = SaveTargetFor("LOG.DAT");
    ASSERT_TRUE(target);
    // The steps depend on their order: the new file is written completely under a temporary name,
    // then the backup name is set aside, and its result is needed to put the new file in place.
    // Meals go before totals, so the first three records of the file are meals.
    ASSERT_TRUE(CreateTemporaryDataFile(*target).ok());
    ASSERT_TRUE(WriteMealRecords().ok());
    ASSERT_TRUE(WriteTotalRecords().ok());
    const os::Result<std::string> aside = SetBackupAside(*target);
    ASSERT_TRUE(aside.ok());
    ASSERT_TRUE(PutNewFileInPlace(*target, *aside).ok());
    os::Close(dataFile);
    // The export reads the file alone.
    ClearMealLists();
    ClearDayList();
    ClearWeekList();
  }

  testing_support::TempDir dir;
};

TEST_F(ExportTest, DaysAreTheDefaultWithEmptyCellsForWhatTheLogHasNot) {
  SaveSmallLog();
  const Outcome days = Export({"LOG.DAT"});
  EXPECT_EQ(days.status, kExportDone) << days.err;
  EXPECT_EQ(days.err, "");
  // Fat is rounded to whole grams with halves going up, so 45.5 shows as 46 and 0.5 as 1;
  // percentages and weights keep one decimal, so 6.25 shows as 6.3.
  EXPECT_EQ(days.out,
            "date,kcal,fat g,% kcal from fat,sodium mg,cholesterol mg,weight\r\n"
            // cholesterol marked incomplete; the percentage the list works out, not the one kept
            "2026-02-28,1850,62,30.2,2400,,72.5\r\n"
            // more fat than calories allow: shown as 100 %
            "2026-03-01,10,2,100.0,0,0,\r\n"
            // no weight
            "2026-03-08,72,1,6.3,71,0,\r\n"
            // no calories: 0 %; cholesterol at the marker value
            "2026-03-09,0,3,0.0,5,,70.0\r\n"
            // no thousands comma; a weight below 0 is none
            "2026-03-10,1200,46,34.1,10,0,\r\n");
  EXPECT_EQ(Export({"--days", "LOG"}).out, days.out);  // the extension is added as the program adds it
  // A path longer than the program lets a data file's name be.
  const std::string deep = dir.File(std::string(60, 'd') + "/" + std::string(30, 'e'));
  std::filesystem::create_directories(deep);
  // Below the temporary directory alone this path is 99 characters long: 60 + 1 + 30 for the
  // directories and 8 for "/LOG.DAT".
  std::filesystem::copy_file(dir.File("LOG.DAT"), deep + "/LOG.DAT");
  EXPECT_EQ(Export({deep + "/LOG.DAT"}).out, days.out);
}

TEST_F(ExportTest, MealsComeByDateWithTheirNamesQuotedAndInUtf8) {
  SaveSmallLog();
  const Outcome meals = Export({"--meals", "LOG.DAT"});
  EXPECT_EQ(meals.status, kExportDone) << meals.err;
  // The name with a comma is quoted and its inner quotes are doubled. Byte 0x82 comes out as the
  // two UTF-8 bytes C3 A9. The two meals of March 10 appear in the order in which they were
  // linked.
  EXPECT_EQ(meals.out,
            "date,food,portions,kcal,fat g,sodium mg,cholesterol mg\r\n"
            "2026-03-08,\"Egg, \"\"large\"\"\",1.0,72,1,71,\r\n"
            "2026-03-10,Apple,2.0,200,10,10,0\r\n"
            "2026-03-10,Caf\xC3\xA9 au lait,1.5,0,0,90,15\r\n");
}

TEST_F(ExportTest, WeeksShowTheKeptAveragesAndTheFirstDayWhileTheDaysAreThere) {
  SaveSmallLog();
  const Outcome weeks = Export({"--weeks", "LOG.DAT"});
  EXPECT_EQ(weeks.status, kExportDone) << weeks.err;
  // The first date is the last one less the days before it: March 10 with 3 days starts on March
  // 8. The kept 120 % is shown as 100.0, and the weeks stay in the order they were appended.
  EXPECT_EQ(weeks.out,
            "first date,last date,days,kcal,fat g,% kcal from fat,sodium mg,cholesterol mg,weight\r\n"
            "2026-03-08,2026-03-10,3,424,16,34.7,27,,70.0\r\n"
            // its days are gone from the day list: no first date to tell
            ",2026-01-31,7,2000,300,100.0,2100,250,71.3\r\n");
}

TEST_F(ExportTest, AnEmptyLogGivesTheHeaderAlone) {
  // A file of no bytes counts as a log without records, not as a damaged one.
  dir.Write("EMPTY.DAT", "");
  const Outcome days = Export({"EMPTY.DAT"});
  EXPECT_EQ(days.status, kExportDone);
  EXPECT_EQ(days.out, "date,kcal,fat g,% kcal from fat,sodium mg,cholesterol mg,weight\r\n");
}

TEST_F(ExportTest, ALogThatCannotBeReadWholeGivesItsMessageAndNoTable) {
  SaveSmallLog();
  const std::string saved = dir.Read("LOG.DAT");
  std::string badKind = saved;
  // Overwrites one byte of the third record, so two good records precede the bad one. The table
  // must still be empty, which means nothing may be printed before the whole file has been read.
  badKind[2 * kLogRecordSize + 9] = 7;  // a record of no kind, after some good ones
  dir.Write("KIND.DAT", badKind);
  // Ten bytes short, the file ends in the middle of its last record.
  dir.Write("CUT.DAT", saved.substr(0, saved.size() - 10));
  // A directory with a data file's name exists but is no log; it is expected to give the same
  // message as a missing file.
  std::filesystem::create_directory(dir.File("FOLDER.DAT"));
  const struct {
    const char* file;
    const char* message;
  } kCases[] = {
      {"KIND.DAT", "zelvora-export: KIND.DAT: Can't read this file\n"},
      {"CUT.DAT", "zelvora-export: CUT.DAT: Can't read this file\n"},
      {"GONE.DAT", "zelvora-export: GONE.DAT: Invalid name or path\n"},
      {"FOLDER.DAT", "zelvora-export: FOLDER.DAT: Invalid name or path\n"},
      {"nowhere/LOG.DAT", "zelvora-export: nowhere/LOG.DAT: Invalid name or path\n"},
  };
  for (const auto& c : kCases) {
    // Damage anywhere refuses all three tables, even one that would not use the bad record.
    for (const char* table : {"--meals", "--days", "--weeks"}) {
      const Outcome outcome = Export({table, c.file});
      EXPECT_EQ(outcome.status, kExportCannotRead) << c.file << " " << table;
      EXPECT_EQ(outcome.out, "") << c.file << " " << table;
      EXPECT_EQ(outcome.err, c.message) << table;
    }
  }
  EXPECT_EQ(dir.Read("LOG.DAT"), saved);  // read, never written
}

TEST_F(ExportTest, CommandLines) {
  // An empty log is enough here, since only the status and the place of the usage text are
  // checked.
  dir.Write("A.DAT", "");
  // Help wins over a file name and goes to standard output; usage errors go to the error stream.
  // Naming the same table twice is accepted, two different ones are not. After "--" even "--days"
  // is a file name, and as no such file exists the result is a read failure, not a usage error.
  const struct {
    std::vector<std::string> arguments;
    int status;
    bool usageOnOut;
    bool usageOnErr;
  } kCases[] = {
      {{"--help"}, kExportDone, true, false},
      {{"-h", "A.DAT"}, kExportDone, true, false},
      {{}, kExportUsage, false, true},
      {{"--days"}, kExportUsage, false, true},
      {{"--month", "A.DAT"}, kExportUsage, false, true},
      {{"A.DAT", "A.DAT"}, kExportUsage, false, true},
      {{"--meals", "--weeks", "A.DAT"}, kExportUsage, false, true},
      {{"--weeks", "--weeks", "A.DAT"}, kExportDone, false, false},
      {{"--", "A.DAT"}, kExportDone, false, false},
      {{"--", "--days"}, kExportCannotRead, false, false},  // a file of that name
  };
  for (const auto& c : kCases) {
    const Outcome outcome = Export(c.arguments);
    const std::string shown = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << shown;
    EXPECT_EQ(outcome.out.starts_with("usage: zelvora-export"), c.usageOnOut) << shown;
    // The usage text may follow other words on the error stream, so it is searched for anywhere,
    // while on standard output it must come first.
    EXPECT_EQ(outcome.err.find("usage: zelvora-export") != std::string::npos, c.usageOnErr) << shown;
  }
}

// A comma, a quote or a line end makes a field quoted, and quotes inside are doubled so that a
// reader does not take them for the end of the field. An apostrophe, a space or an empty text
// needs no quotes.
TEST(CsvFieldTest, QuotesOnlyWhatMustBeQuoted) {
  const struct {
    const char* text;
    const char* field;
  } kCases[] = {
      {"Apple", "Apple"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\n", "\"line\n\""},
      {"it's 1/2", "it's 1/2"},
  };
  for (const auto& c : kCases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

}  // namespace
