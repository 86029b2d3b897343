/*
 * Exercises the steps beneath the load and save commands one at a time: the path check, the save
 * sequence, the handling of an old backup, and reading. The steps hand their work on through the
 * shared dataFile, dietLog and mealLists, so a test has to call them in order and tidy up where it
 * stops halfway. Failures come back as values, and the save and reading tests also check that no
 * message box opens.
 */
#include "log/data_file.h"

#include <optional>
#include <string>

#include "log/data_file_fixture.h"

namespace {

using namespace data_file_testing;

TEST_F(DataFileTest, CheckDataFileTellsTheThreeCases) {
  dir.Write("here.dat", "");
  fs::create_directory(dir.File("sub"));
  EXPECT_EQ(CheckDataFile("here.dat"), DataFileCheck::kExists);
  // The file was written as here.dat, so the lookup must ignore the case of letters.
  EXPECT_EQ(CheckDataFile("HERE.DAT"), DataFileCheck::kExists);
  EXPECT_EQ(CheckDataFile(dir.File("here.dat")), DataFileCheck::kExists);
  EXPECT_EQ(CheckDataFile("sub/none.dat"), DataFileCheck::kMissing);
  EXPECT_EQ(CheckDataFile("sub"), DataFileCheck::kMissing);  // a directory is not a data file
  EXPECT_EQ(CheckDataFile("missing/x.dat"), DataFileCheck::kDirectoryUnreachable);
  // Checking paths in other directories must leave the current directory as it was.
  EXPECT_EQ(os::CurrentDirectory(), dir.Path());
}

// The save's steps, run as the command runs them; the first that fails
// names itself and its Status.
struct StepFailure {
  std::string step;
  os::Status status;
};
// The order matters: records go into the temporary file first, and the old files are touched only
// once all records are written. The name that SetBackupAside returns is handed to
// PutNewFileInPlace.
std::optional<StepFailure> RunSaveSteps(const SaveTarget& target) {
  if (const os::Status s = CreateTemporaryDataFile(target); !s.ok()) return StepFailure{"create", s};
  if (const os::Status s = WriteMealRecords(); !s.ok()) return StepFailure{"meals", s};
  if (const os::Status s = UpdateDayEntry(); !s.ok()) return StepFailure{"day", s};
  if (const os::Status s = WriteTotalRecords(); !s.ok()) return StepFailure{"totals", s};
  const os::Result<std::string> aside = SetBackupAside(target);
  if (!aside.ok()) return StepFailure{"aside", aside.status()};
  if (const os::Status s = PutNewFileInPlace(target, *aside); !s.ok()) return StepFailure{"in place", s};
  return std::nullopt;
}

TEST_F(DataFileTest, SaveStepsReturnTheirFailureAndShowNothing) {
  MakeSmallLog();
  const std::optional<SaveTarget> target = SaveTargetFor("log.dat");
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->path, "log.dat");
  EXPECT_EQ(target->backupPath, "log.bak");
  // One character over the limit is enough to be refused.
  EXPECT_FALSE(SaveTargetFor(std::string(kMaxPathLength + 1, 'a')).has_value());
  EXPECT_FALSE(SaveTargetFor("sub/").has_value());  // no name

  EXPECT_EQ(RunSaveSteps(*target), std::nullopt);
  const std::string file = dir.Read("log.dat");
  EXPECT_EQ(file.size(), 6 * kLogRecordSize);

  // The disk fills up while the records are written.
  {
    // Three of the six records fit. The steps for meals and the day entry still succeed, and the
    // shortage surfaces in the totals step. The limit ends with this block, so the next save has
    // room again.
    const testing_support::FileSizeLimit limit(3 * kLogRecordSize);
    const std::optional<StepFailure> failed = RunSaveSteps(*target);
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ(failed->step, "totals");
    EXPECT_FALSE(failed->status.ok());
  }
  // The backup's name is taken by a directory: the data file cannot move.
  fs::create_directories(dir.File("log.bak/inside"));
  // Setting the backup aside gets past the directory; only the final step fails on it.
  const std::optional<StepFailure> failed = RunSaveSteps(*target);
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(failed->step, "in place");

  // After both failures the data file still has the bytes of the first save, and no temporary file
  // remains.
  EXPECT_EQ(dir.Read("log.dat"), file);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak", "log.bak/inside"}));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(messageBox.IsOpen());
}

TEST_F(DataFileTest, ABackupIsSetAsideOnlyWhenThereIsOne) {
  const std::optional<SaveTarget> target = SaveTargetFor("log.dat");
  ASSERT_TRUE(target.has_value());
  ASSERT_TRUE(CreateTemporaryDataFile(*target).ok());
  const os::Result<std::string> none = SetBackupAside(*target);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(*none, "");
  // This half stops before the new file is put in place, so the open temporary file is given up
  // before the next one is created.
  os::Discard(dataFile);

  dir.Write("log.bak", "old");
  ASSERT_TRUE(CreateTemporaryDataFile(*target).ok());
  const os::Result<std::string> aside = SetBackupAside(*target);
  ASSERT_TRUE(aside.ok());
  EXPECT_NE(*aside, "");
  EXPECT_EQ(dir.Read(*aside), "old");
  EXPECT_EQ(dir.Read("log.bak"), "old");  // still in place meanwhile
  ASSERT_TRUE(PutNewFileInPlace(*target, *aside).ok());
  EXPECT_FALSE(fs::exists(*aside));  // a complete save leaves no leftover
  // No data file before, so no new backup: the old one stays.
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak"}));
  EXPECT_EQ(dir.Read("log.bak"), "old");
}

// A stop is returned with what was read so far; the command shows the
// message and makes the log untitled.
TEST_F(DataFileTest, ReadingStopsWithTheReasonAndShowsNothing) {
  // The middle record has kind 7, above the highest valid kind 3, so one meal is read and the day
  // entry after it is not reached.
  dir.Write("damaged.dat", FileOf({kAppleBytes, WithKind(kEggBytes, 7), kOldDayBytes}));
  dir.Write("big.dat", FileOf({kAppleBytes, kAppleBytes, kAppleBytes}));
  struct Case {
    const char* file;
    size_t budgetRecords;  // 0: no limit
    LogReadStop stop;
  };
  const Case cases[] = {
      {"damaged.dat", 0, LogReadStop::kDamaged},
      {"big.dat", 2, LogReadStop::kOutOfMemory},
  };
  for (const Case& c : cases) {
    dietLog.fileName = c.file;
    ASSERT_TRUE(OpenDataFile(c.file).ok()) << c.file;
    ASSERT_TRUE(DataFileHoldsARecord()) << c.file;
    LogReadOutcome outcome;
    {
      std::optional<memory::ScopedBudget> budget;
      // Room for two records: the third allocation fails and two meals stay in the list. The
      // budget ends before the checks run.
      if (c.budgetRecords != 0) budget.emplace(c.budgetRecords * sizeof(LogRecord));
      outcome = ReadLogRecords();
    }
    EXPECT_EQ(outcome.stop, c.stop) << c.file;
    EXPECT_TRUE(outcome.StoppedEarly()) << c.file;
    EXPECT_EQ(CountEntries(mealLists[0]), c.stop == LogReadStop::kDamaged ? 1 : 2) << c.file;
    EXPECT_EQ(dietLog.fileName, c.file) << c.file;
    EXPECT_TRUE(messages.empty()) << c.file;
    EXPECT_FALSE(messageBox.IsOpen()) << c.file;
    // Without this the next case would count the meals of this one too.
    ClearLists();
  }

  // Three bytes are less than one record, though the file opens without an error.
  dir.Write("short.dat", "abc");
  ASSERT_TRUE(OpenDataFile("short.dat").ok());
  EXPECT_FALSE(DataFileHoldsARecord());
}

}  // namespace
