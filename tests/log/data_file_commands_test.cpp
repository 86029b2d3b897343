#include "log/data_file_commands.h"

#include "log/data_file_fixture.h"

namespace {

using namespace data_file_testing;

TEST_F(DataFileTest, SaveWritesTheLogInItsOrderAndLoadGivesItBack) {
  MakeSmallLog();
  calls.zoom = {1, 0, 1};
  dietLog.fileName = "january-log.dat";  // the whole name, not cut to eight letters
  dietLog.modified = true;
  ASSERT_EQ(Save(), SaveResult::kSaved);
  EXPECT_FALSE(dietLog.modified);
  EXPECT_EQ(dir.Read("january-log.dat"),
            FileOf({kViewStateBytes, kAppleBytes, kEggBytes, kOldDayBytes, kTodayBytes, kWeekBytes}));
  EXPECT_EQ(Text(1, 65, 79), "JANUARY-LOG    ");
  EXPECT_TRUE(messages.empty());  // nothing waited for a key

  const std::vector<Bytes> before = ListBytes();
  ClearLists();
  std::string name = "january-log.dat";
  EXPECT_EQ(LoadDataFile(name, true), LoadResult::kDone);
  EXPECT_EQ(ListBytes(), before);
  EXPECT_EQ(CountEntries(mealLists[0]), 1);
  EXPECT_EQ(CountEntries(mealLists[2]), 1);
  EXPECT_EQ(calls.resets, 1);
  ASSERT_EQ(calls.applied.size(), 1u);
  EXPECT_EQ(calls.applied[0].mealsZoomed, 1);
  EXPECT_EQ(calls.applied[0].daysZoomed, 0);
  EXPECT_EQ(calls.applied[0].weeksZoomed, 1);
  ASSERT_EQ(calls.appended.size(), 1u);  // only the working day's meal is drawn
  EXPECT_EQ(calls.appended[0], mealLists[0].next);
  EXPECT_EQ(calls.redraws, 0);
  EXPECT_EQ(dietLog.fileName, "january-log.dat");
  EXPECT_EQ(dayTotals.calories, 200);
  EXPECT_EQ(Text(25, 1, 39), "   Total:" + std::string(27, ' ') + "200");
  EXPECT_TRUE(messages.empty());
}

TEST_F(DataFileTest, TheBackupHoldsThePreviousSave) {
  settings.dataPath = "data\\";  // as the options dialog stores it
  fs::create_directory(dir.File("data"));
  dir.Write("Week.dat", "another file of that name");  // not the data file: stays as it is
  dietLog.fileName = "Week.dat";
  MakeSmallLog();
  ASSERT_EQ(Save(), SaveResult::kSaved);
  EXPECT_EQ(dietLog.fileName, "data/Week.dat");
  const std::string first = dir.Read("data/Week.dat");
  EXPECT_EQ(first.size(), 6 * kLogRecordSize);

  Link(MealDated(dietLog.today - 1));
  ASSERT_EQ(Save(), SaveResult::kSaved);
  const std::string second = dir.Read("data/Week.dat");
  EXPECT_EQ(second.size(), 7 * kLogRecordSize);
  EXPECT_EQ(dir.Read("data/Week.bak"), first);

  const long pausedBefore = keys().PausedMs();
  ASSERT_EQ(Save(), SaveResult::kSaved);  // the old backup is replaced
  EXPECT_EQ(dir.Read("data/Week.bak"), second);
  // "Making backup" stays up long enough to be read.
  EXPECT_EQ(keys().PausedMs() - pausedBefore, 400);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"Week.dat", "data", "data/Week.dat", "data/Week.bak"}));
  EXPECT_EQ(dir.Read("Week.dat"), "another file of that name");
}

TEST_F(DataFileTest, AFailedSaveLeavesTheFileAndItsBackupWhole) {
  dietLog.fileName = "log.dat";
  MakeSmallLog();
  ASSERT_EQ(Save(), SaveResult::kSaved);
  ASSERT_EQ(Save(), SaveResult::kSaved);
  const std::string file = dir.Read("log.dat");
  const std::string backup = dir.Read("log.bak");
  Link(MealDated(dietLog.today - 3));

  {
    const testing_support::FileSizeLimit limit(3 * kLogRecordSize);  // the disk fills up
    dietLog.modified = true;
    keys().Script(CharKey(' '));
    EXPECT_EQ(Save(), SaveResult::kFailed);
  }
  EXPECT_TRUE(Saw("Disk file error"));
  EXPECT_TRUE(dietLog.modified);
  EXPECT_EQ(dir.Read("log.dat"), file);
  EXPECT_EQ(dir.Read("log.bak"), backup);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak"}));

  // The backup's name is taken by a directory: the old file cannot move.
  fs::remove(dir.File("log.bak"));
  fs::create_directories(dir.File("log.bak/inside"));
  messages.clear();
  keys().Script(CharKey(' '));
  EXPECT_EQ(Save(), SaveResult::kFailed);
  EXPECT_TRUE(Saw("Disk file error"));
  EXPECT_EQ(dir.Read("log.dat"), file);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak", "log.bak/inside"}));
  EXPECT_EQ(CountEntries(mealLists[3]), 1);  // the log in memory is untouched
}

TEST_F(DataFileTest, SaveAsAsksForANameAndBeforeOverwriting) {
  MakeSmallLog();
  dir.Write("old.dat", "keep");

  // Esc at the name: nothing is written and the log stays untitled.
  keys().Script(CharKey(key::kEsc));
  EXPECT_EQ(Save(), SaveResult::kCancelled);
  EXPECT_TRUE(Saw("Save as:"));
  EXPECT_EQ(dietLog.fileName, "]");

  // An existing name, answered N, then Y; the name is found whatever its case.
  messages.clear();
  keys().ScriptText("OLD\rn");
  EXPECT_EQ(Save(), SaveResult::kCancelled);
  EXPECT_TRUE(Saw("File exists. Overwrite?  Y/N"));
  EXPECT_EQ(dir.Read("old.dat"), "keep");
  EXPECT_EQ(dietLog.fileName, "]");
  keys().ScriptText("OLD\rY");
  EXPECT_EQ(Save(), SaveResult::kSaved);
  EXPECT_EQ(dietLog.fileName, "OLD.DAT");
  EXPECT_EQ(dir.Read("old.dat").size(), 6 * kLogRecordSize);
  EXPECT_EQ(dir.Read("old.bak"), "keep");

  // A typed backslash separates directories; a new name is not asked about.
  fs::create_directory(dir.File("sub"));
  messages.clear();
  keys().ScriptText("sub\\jan-log.v2\r");
  EXPECT_EQ(Save(true), SaveResult::kSaved);
  EXPECT_EQ(dietLog.fileName, "sub/jan-log.v2");
  EXPECT_FALSE(Saw("File exists. Overwrite?  Y/N"));
  EXPECT_EQ(dir.Read("sub/jan-log.v2").size(), 6 * kLogRecordSize);
}

TEST_F(DataFileTest, APathLongerThanSeventyNineCharactersIsRefusedNotCut) {
  MakeSmallLog();
  settings.dataPath = dir.Path() + "/" + std::string(79 - dir.Path().size() - 1 - 8, 'd') + "/";
  ASSERT_EQ(settings.dataPath.size() + 7, 79u);  // room for "abc.DAT" exactly
  fs::create_directory(settings.dataPath);

  keys().ScriptText("abcd\r");  // 80 characters
  keys().Script(CharKey(' '));
  EXPECT_EQ(Save(true), SaveResult::kCancelled);
  EXPECT_TRUE(Saw("Invalid path or file name"));
  EXPECT_EQ(dietLog.fileName, "]");
  keys().ScriptText("abc\r");
  EXPECT_EQ(Save(true), SaveResult::kSaved);
  EXPECT_EQ(dietLog.fileName, settings.dataPath + "abc.DAT");

  // The same rule for a name to load.
  messages.clear();
  std::string name = "abcd";
  keys().ScriptText("\r ");
  EXPECT_EQ(LoadDataFile(name, false), LoadResult::kRefused);
  EXPECT_TRUE(Saw("Invalid path or file name"));
  EXPECT_EQ(dietLog.fileName, settings.dataPath + "abc.DAT");
  EXPECT_EQ(CountEntries(mealLists[0]), 1);
  EXPECT_EQ(calls.resets, 0);
}

TEST_F(DataFileTest, AMissingFileIsCreatedOnlyWhenTheAnswerIsY) {
  MakeSmallLog();
  const std::vector<Bytes> log = ListBytes();

  // No data file in the data path: the name is asked for.
  keys().ScriptText("fresh\rxn");  // x is not an answer
  LoadCommand();
  EXPECT_TRUE(Saw("Load file:  fresh"));
  EXPECT_TRUE(Saw("Create file?  Y/N"));
  EXPECT_EQ(ListBytes(), log);
  EXPECT_EQ(dietLog.fileName, "fresh.DAT");  // the next save creates it
  EXPECT_FALSE(fs::exists(dir.File("fresh.DAT")));

  keys().ScriptText("fresh\ry");
  LoadCommand();
  EXPECT_EQ(dir.Read("fresh.DAT"), "");
  EXPECT_EQ(dietLog.fileName, "fresh.DAT");
  EXPECT_TRUE(ListBytes().empty());
  EXPECT_EQ(calls.resets, 1);
  EXPECT_FALSE(dietLog.modified);
  EXPECT_EQ(Text(1, 65, 79), "FRESH          ");
}

TEST_F(DataFileTest, EachFailureOfALoadLeavesTheLog) {
  MakeSmallLog();
  const std::vector<Bytes> log = ListBytes();
  struct Case {
    const char* typed;
    std::vector<std::string> messages;
    LoadResult result;
    const char* fileName;  // afterwards, through the Load command
  };
  const Case cases[] = {
      {"nodir/x\r ", {"Disk error. Press any key"}, LoadResult::kDiskError, "nodir/x.DAT"},
      {"/proc/zelvora\ry  ", {"Invalid path or file name", "Invalid name or path"}, LoadResult::kDone,
       "/proc/zelvora.DAT"},
  };
  for (const Case& c : cases) {
    messages.clear();
    dietLog.fileName = "]";
    std::string name;
    keys().ScriptText(c.typed);
    EXPECT_EQ(LoadDataFile(name, false), c.result) << c.typed;
    std::vector<std::string> waited;
    for (const std::string& m : messages)
      if (std::find(c.messages.begin(), c.messages.end(), m) != c.messages.end()) waited.push_back(m);
    EXPECT_EQ(waited, c.messages) << c.typed;
    EXPECT_EQ(ListBytes(), log) << c.typed;
    EXPECT_EQ(calls.resets, 0) << c.typed;
    EXPECT_EQ(keys().ScriptLeft(), 0u) << c.typed;

    keys().ScriptText(c.typed);
    LoadCommand();
    EXPECT_EQ(dietLog.fileName, c.fileName) << c.typed;
  }
}

TEST_F(DataFileTest, ADamagedFileStopsTheLoadWithTheRecordsBeforeIt) {
  Bytes longName = kAppleBytes;
  longName[log_offset::kFoodName] = 200;  // read as the 20 characters it can hold
  Bytes ancientDay = kOldDayBytes;
  ancientDay[log_offset::kDate] = 5;
  ancientDay[log_offset::kDate + 1] = ancientDay[log_offset::kDate + 2] = 0;
  Bytes farMeal = kEggBytes;
  farMeal[log_offset::kMealDate + 3] = 0x7F;  // some 2,000 million days from now
  struct Case {
    const char* what;
    std::string bytes;
    bool stops;
    int mealsKept;
    int daysKept;
    size_t nameLength = 5;
  };
  const Case cases[] = {
      {"a partial last record", FileOf({kAppleBytes, kOldDayBytes}) + std::string(20, 'x'), true, 1, 1},
      {"shorter than a record", std::string(20, '\0'), true, 0, 0},
      {"kind 7", FileOf({kAppleBytes, WithKind(kEggBytes, 7), kOldDayBytes}), true, 1, 0},
      {"a day of no real year", FileOf({kAppleBytes, ancientDay, kTodayBytes}), true, 1, 0},
      {"a meal of no real year", FileOf({kAppleBytes, farMeal, kOldDayBytes}), true, 1, 0},
      {"a text length above its capacity", FileOf({longName, kOldDayBytes}), false, 1, 1, 20},
  };
  for (const Case& c : cases) {
    MakeSmallLog();
    dietLog.modified = true;
    dietLog.fileName = "before.dat";
    messages.clear();
    dir.Write("damaged.dat", c.bytes);
    std::string name = "damaged.dat";
    if (c.stops) keys().Script(CharKey(' '));
    EXPECT_EQ(LoadDataFile(name, true), c.stops ? LoadResult::kStoppedEarly : LoadResult::kDone) << c.what;
    EXPECT_EQ(Saw("Can't read this file"), c.stops) << c.what;
    EXPECT_FALSE(messageBox.IsOpen()) << c.what;
    EXPECT_EQ(CountEntries(mealLists[0]), c.mealsKept) << c.what;
    EXPECT_EQ(CountEntries(mealLists[2]), 0) << c.what;
    EXPECT_EQ(CountEntries(dayList), c.daysKept) << c.what;
    EXPECT_TRUE(IsEmptyList(weekList)) << c.what;
    EXPECT_FALSE(dietLog.modified) << c.what;
    // A part of the log must not be saved over the whole file.
    EXPECT_EQ(IsUntitled(), c.stops) << c.what;
    if (c.mealsKept > 0) {
      EXPECT_EQ(mealLists[0].next->meal.foodName.View().size(), c.nameLength) << c.what;
    }
    ClearLists();
  }
  EXPECT_EQ(mealLists[0].next, &mealLists[0]);

  // Through the Load command the log stays untitled, and the next save asks.
  dir.Write("damaged.dat", FileOf({kAppleBytes, WithKind(kEggBytes, 7)}));
  keys().Script(CharKey(key::kEnter));  // the only file of the list
  keys().Script(CharKey(' '));
  LoadCommand();
  EXPECT_EQ(dietLog.fileName, "]");
  keys().Script(CharKey(key::kEsc));
  EXPECT_EQ(Save(), SaveResult::kCancelled);
  EXPECT_EQ(dir.Read("damaged.dat").size(), 2 * kLogRecordSize);
}

TEST_F(DataFileTest, OutOfMemoryStopsTheLoadAndLeavesItUntitled) {
  dir.Write("big.dat", FileOf({kViewStateBytes, kAppleBytes, kAppleBytes, kAppleBytes, kOldDayBytes}));
  std::string name = "big.dat";
  keys().Script(CharKey(' '));
  {
    const memory::ScopedBudget budget(2 * sizeof(LogRecord));
    EXPECT_EQ(LoadDataFile(name, true), LoadResult::kStoppedEarly);
  }
  EXPECT_TRUE(Saw("Out of memory"));
  EXPECT_EQ(CountEntries(mealLists[0]), 2);
  EXPECT_TRUE(IsEmptyList(dayList));
  EXPECT_TRUE(IsUntitled());
}

TEST_F(DataFileTest, OnlyTheMealsOfTheLastSevenDaysAreKept) {
  // Written on 10 March: meals of that day, two, five and six days before.
  dir.Write("week.dat", FileOf({kViewStateBytes, MealDated(dietLog.today), MealDated(dietLog.today - 2), MealDated(dietLog.today - 5),
                                MealDated(dietLog.today - 6), kOldDayBytes, kWeekBytes}));
  // Loaded on 11 March.
  ASSERT_TRUE(os::SetDate({2026, 3, 11}));
  dietLog.today = dietLog.workingDate = TodayDayNumber();
  std::string name = "week.dat";
  EXPECT_EQ(LoadDataFile(name, true), LoadResult::kDone);
  const int expected[kMealListCount] = {0, 1, 0, 1, 0, 0, 1};
  for (int k = 0; k < kMealListCount; ++k) EXPECT_EQ(CountEntries(mealLists[static_cast<size_t>(k)]), expected[k]) << k;
  EXPECT_TRUE(calls.appended.empty());  // no meal of the new day
  EXPECT_EQ(CountEntries(dayList), 1);
  EXPECT_EQ(CountEntries(weekList), 1);

  // The dropped meal is gone from the file after the next save; the day
  // and week entries stay.
  ASSERT_EQ(Save(), SaveResult::kSaved);
  const std::string saved = dir.Read("week.dat");
  ASSERT_EQ(saved.size(), 7 * kLogRecordSize);  // view state, 3 meals, 2 days, 1 week
  EXPECT_EQ(saved.substr(4 * kLogRecordSize, kLogRecordSize), FileOf({kOldDayBytes}));
}

TEST_F(DataFileTest, AnEmptyFileEmptiesTheLog) {
  MakeSmallLog();
  calls.showingMeals = false;  // DAYS is shown
  dir.Write("empty.dat", "");
  std::string name = "empty.dat";
  EXPECT_EQ(LoadDataFile(name, true), LoadResult::kDone);
  EXPECT_TRUE(ListBytes().empty());
  EXPECT_TRUE(calls.applied.empty());
  EXPECT_EQ(calls.redraws, 1);  // the current view, not MEALS, is drawn
  EXPECT_EQ(dietLog.fileName, "empty.dat");
}

TEST_F(DataFileTest, AViewStateAfterMealLinesRedrawsTheView) {
  dir.Write("late.dat", FileOf({kAppleBytes, kViewStateBytes}));
  std::string name = "late.dat";
  EXPECT_EQ(LoadDataFile(name, true), LoadResult::kDone);
  EXPECT_EQ(calls.appended.size(), 1u);
  EXPECT_EQ(calls.redraws, 1);
}

TEST_F(DataFileTest, UnsavedMealsAreOfferedASaveBeforeALoad) {
  dir.Write("other.dat", FileOf({kEggBytes}));
  dir.Write("mine.dat", "");
  dietLog.fileName = "mine.dat";
  MakeSmallLog();
  dietLog.modified = true;

  // The save fails: the load does not go on and the log stays.
  fs::create_directories(dir.File("mine.bak/x"));
  keys().ScriptText("y ");
  LoadCommand();
  EXPECT_TRUE(Saw("Save current data?  Y/N"));
  EXPECT_TRUE(Saw("Disk file error"));
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_TRUE(dietLog.modified);
  EXPECT_EQ(CountEntries(mealLists[0]), 1);
  fs::remove_all(dir.File("mine.bak"));

  // The Directory command asks too; N loads without saving.
  messages.clear();
  keys().Script(console::ExtKey(80));  // down to other.dat
  keys().ScriptText("\rn");
  DirectoryCommand();
  EXPECT_TRUE(Saw("Save current data?  Y/N"));
  EXPECT_EQ(dietLog.fileName, "other.dat");
  EXPECT_EQ(dir.Read("mine.dat"), "");
  EXPECT_EQ(CountEntries(mealLists[0]), 0);
  EXPECT_EQ(CountEntries(mealLists[2]), 1);
}

TEST_F(DataFileTest, DirectoryWithoutDataFilesSaysSo) {
  dietLog.fileName = "kept.dat";
  keys().Script(CharKey(' '));
  DirectoryCommand();
  EXPECT_TRUE(Saw("There are no data files"));
  EXPECT_EQ(dietLog.fileName, "kept.dat");
  EXPECT_EQ(calls.resets, 0);
}

TEST_F(DataFileTest, QuitQuestionSavesOnAnyKeyButN) {
  MakeSmallLog();
  dietLog.fileName = "quit.dat";
  EXPECT_TRUE(QuitQuestion());  // nothing to save, nothing asked
  EXPECT_TRUE(messages.empty());

  dietLog.modified = true;
  keys().Script(CharKey('n'));
  EXPECT_TRUE(QuitQuestion());
  EXPECT_TRUE(Saw("Save this file?  Y/N"));
  EXPECT_FALSE(fs::exists(dir.File("quit.dat")));

  keys().Script(CharKey(key::kEsc));
  EXPECT_TRUE(QuitQuestion());
  EXPECT_EQ(dir.Read("quit.dat").size(), 6 * kLogRecordSize);
  EXPECT_FALSE(dietLog.modified);
  EXPECT_FALSE(messageBox.IsOpen());

  // A failed save must not let the program end.
  dietLog.modified = true;
  fs::create_directories(dir.File("quit.bak/x"));
  keys().ScriptText("y ");
  EXPECT_FALSE(QuitQuestion());
  EXPECT_TRUE(Saw("Disk file error"));
  EXPECT_FALSE(messageBox.IsOpen());
}

}  // namespace
