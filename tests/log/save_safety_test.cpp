// Saves that meet a failing disk, a symbolic link or a read-only file, and
// loads of days in any order.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "log/data_file_fixture.h"

namespace {

using namespace data_file_testing;

class SaveSafetyTest : public DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    dietLog.fileName = "log.dat";
    MakeSmallLog();
    ASSERT_EQ(Save(), SaveResult::kSaved);
    Link(MealDated(dietLog.today - 1));
    ASSERT_EQ(Save(), SaveResult::kSaved);
    file = dir.Read("log.dat");
    backup = dir.Read("log.bak");
    Link(MealDated(dietLog.today - 3));  // the change the saves below write
    dietLog.modified = true;
  }
  void TearDown() override {
    os::fault::ClearFaults();
    DataFileTest::TearDown();
  }
  std::string file;
  std::string backup;
};

// Every write, fsync, rename and link of a save fails in turn, with a full
// disk and with an I/O error: each is "Disk file error" and leaves the log,
// its backup and the directory as they were.
TEST_F(SaveSafetyTest, EachFailingCallOfASaveIsADiskFileErrorAndChangesNothing) {
  using os::fault::Call;
  for (const Call call : {Call::kWrite, Call::kSync, Call::kRename, Call::kLink}) {
    for (const int error : {ENOSPC, EIO}) {
      int failures = 0;
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE("call kind " + std::to_string(static_cast<int>(call)) + " number " + std::to_string(nth) +
                     " errno " + std::to_string(error));
        os::fault::ClearFaults();
        os::fault::FailCall(call, nth, error);
        messages.clear();
        keys().Script(CharKey(' '));
        const SaveResult result = Save();
        if (result == SaveResult::kSaved) {
          // The save made fewer such calls: every one of them failed once.
          EXPECT_LT(os::fault::CallsSoFar(call), nth);
          dir.Write("log.dat", file);  // back to the log before, for the other kinds
          dir.Write("log.bak", backup);
          break;
        }
        ++failures;
        EXPECT_TRUE(Saw("Disk file error"));
        EXPECT_TRUE(dietLog.modified);
        EXPECT_EQ(dir.Read("log.dat"), file);
        EXPECT_EQ(dir.Read("log.bak"), backup);
        EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak"}));
        ASSERT_LT(nth, 100);
      }
      // A save writes, syncs its file, renames twice and links twice.
      const int least = call == Call::kRename || call == Call::kLink ? 2 : 1;
      EXPECT_GE(failures, least) << static_cast<int>(call);
      keys().Script(CharKey(' '));
      dietLog.modified = true;
    }
  }
}

// Where hard links are refused, the backup is a copy with the same bits.
TEST_F(SaveSafetyTest, WithoutHardLinksTheBackupIsACopy) {
  fs::permissions(dir.File("log.dat"), fs::perms::owner_read | fs::perms::owner_write);
  os::fault::FailCall(os::fault::Call::kLink, 1, EPERM);
  os::fault::FailCall(os::fault::Call::kLink, 2, EPERM);
  ASSERT_EQ(Save(), SaveResult::kSaved);
  EXPECT_EQ(dir.Read("log.bak"), file);
  EXPECT_EQ(fs::status(dir.File("log.bak")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::hard_link_count(dir.File("log.bak")), 1u);
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak"}));
}

// Through a link the save goes to the file it leads to: the temporary
// file and the backup beside that file, the link still a link.
TEST_F(SaveSafetyTest, ASaveThroughASymbolicLinkRewritesItsTarget) {
  fs::create_directory(dir.File("real"));
  fs::rename(dir.File("log.dat"), dir.File("real/kept.dat"));
  fs::remove(dir.File("log.bak"));
  fs::create_symlink("real/kept.dat", dir.File("log.dat"));
  ASSERT_EQ(Save(), SaveResult::kSaved);
  const std::string saved = dir.Read("real/kept.dat");
  EXPECT_NE(saved, file);
  EXPECT_EQ(dir.Read("real/kept.bak"), file);

  Link(MealDated(dietLog.today - 4));
  ASSERT_EQ(Save(), SaveResult::kSaved);
  EXPECT_TRUE(fs::is_symlink(dir.File("log.dat")));
  EXPECT_EQ(dir.Read("log.dat"), dir.Read("real/kept.dat"));
  EXPECT_EQ(dir.Read("real/kept.bak"), saved);
  // (FilesInDir would name the link by its target.)
  auto names = [](const std::string& path) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(path)) found.insert(entry.path().filename().string());
    return found;
  };
  EXPECT_EQ(names(dir.Path()), (std::set<std::string>{"log.dat", "real"}));
  EXPECT_EQ(names(dir.File("real")), (std::set<std::string>{"kept.dat", "kept.bak"}));
}

// A file without write bits, or in a directory without them, is refused
// even to root; a writable file keeps its bits, and so does its backup.
TEST_F(SaveSafetyTest, PermissionBitsDecideAndStay) {
  struct Case {
    fs::perms fileBits;
    bool readOnlyDirectory;
    bool saved;
  };
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false, false},  // 0444
      {rw, true, false},
      {rw, false, true},                                      // 0600
      {rw | fs::perms::group_read, false, true},              // 0640
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fileBits));
    dir.Write("log.dat", file);
    dir.Write("log.bak", backup);
    fs::permissions(dir.File("log.dat"), c.fileBits);
    if (c.readOnlyDirectory)
      fs::permissions(dir.Path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                      fs::perm_options::remove);
    messages.clear();
    keys().Script(CharKey(' '));
    dietLog.modified = true;
    EXPECT_EQ(Save(), c.saved ? SaveResult::kSaved : SaveResult::kFailed);
    fs::permissions(dir.Path(), fs::perms::owner_all);
    EXPECT_EQ(Saw("Disk file error"), !c.saved);
    EXPECT_EQ(fs::status(dir.File("log.dat")).permissions() & fs::perms::all, c.fileBits);
    EXPECT_EQ(dir.Read("log.dat") == file, !c.saved);
    EXPECT_EQ(dir.Read("log.bak"), c.saved ? file : backup);
    if (c.saved) {
      EXPECT_EQ(fs::status(dir.File("log.bak")).permissions() & fs::perms::all, c.fileBits);
    }
    EXPECT_EQ(FilesInDir(), (std::set<std::string>{"log.dat", "log.bak"}));
    fs::permissions(dir.File("log.dat"), rw);
  }
}

// Days in any order load into the same list as the same days in date
// order; entries of one date keep the order one by one insertion gave.
TEST_F(DataFileTest, DaysInAnyOrderLoadAsInDateOrder) {
  std::vector<Bytes> days;
  for (DayNumber back = 400; back > 7; --back) {
    Bytes day = kOldDayBytes;
    const DayNumber date = kToday - back;
    for (size_t i = 0; i < 4; ++i) day[log_offset::kDate + i] = static_cast<uint8_t>(date >> (8 * i));
    day[log_offset::kCalories] = static_cast<uint8_t>(back);  // tells entries of one date apart
    days.push_back(day);
    if (back % 50 == 0) {
      day[log_offset::kCalories + 1] = 1;
      days.push_back(day);  // a second entry of that date
    }
  }
  auto load = [&](const std::vector<Bytes>& order) {
    std::string bytes;
    for (const Bytes& day : order) bytes.append(day.begin(), day.end());
    dir.Write("days.dat", bytes);
    EXPECT_TRUE(OpenDataFile("days.dat").ok());
    ClearAllLogs();
    EXPECT_FALSE(ReadLogRecords().StoppedEarly());
    os::Close(dataFile);
    return ListBytes();
  };
  // One by one insertion, as the list had them before.
  ClearLists();
  for (const Bytes& day : days) Link(day);
  const std::vector<Bytes> inserted = ListBytes();
  ASSERT_EQ(load(days), inserted);

  std::vector<Bytes> shuffled = days;
  std::mt19937 random(7);
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  ClearLists();
  for (const Bytes& day : shuffled) Link(day);
  const std::vector<Bytes> shuffledInserted = ListBytes();
  EXPECT_EQ(load(shuffled), shuffledInserted);
  // Sorted by date either way.
  std::vector<DayNumber> dates;
  for (const LogRecord* day = dayList.next; day != &dayList; day = day->next) dates.push_back(day->totals.date);
  EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
  EXPECT_EQ(dates.size(), days.size());
}

}  // namespace
