#include "log/rescue.h"

#include <fstream>
#include <iterator>

#include "data_file_fixture.h"

namespace data_file_testing {
namespace {

class RescueTest : public DataFileTest {
 protected:
  // The log read back from a file, as the records of every list.
  std::vector<Bytes> Loaded(const std::string& path) {
    ClearAllLogs();
    EXPECT_TRUE(OpenDataFile(path).ok()) << path;
    const LogReadOutcome outcome = ReadLogRecords();
    EXPECT_FALSE(outcome.StoppedEarly()) << path;
    os::Close(dataFile);
    return ListBytes();
  }
};

TEST_F(RescueTest, WritesTheUnsavedLogAsALoadableFileAndListsItOnce) {
  const std::string saved = FileOf({kViewStateBytes, kEggBytes});
  dir.Write("T.DAT", saved);
  ASSERT_TRUE(OpenDataFile(dir.File("T.DAT")).ok());
  dietLog.fileName = dir.File("T.DAT");
  MakeSmallLog();
  dietLog.modified = true;

  const os::Result<std::string> written = WriteRescueLog();
  ASSERT_TRUE(written.ok()) << written.code();
  EXPECT_EQ(*written, "RESCUE.DAT");
  // What was in memory, the day entry of the working date refreshed as a save does.
  const std::vector<Bytes> inMemory = ListBytes();
  ASSERT_EQ(inMemory.size(), 5u);
  EXPECT_EQ(Loaded(dir.File("RESCUE.DAT")), inMemory);
  EXPECT_EQ(dir.Read("T.DAT"), saved);
  // No backup, no temporary file: the rescue, its list and the user's file.
  EXPECT_EQ(FilesInDir(), (std::set<std::string>{"RESCUE.DAT", "RESCUE.LST", "T.DAT"}));

  EXPECT_EQ(ListedRescues(), std::vector<std::string>{"RESCUE.DAT"});
  ASSERT_TRUE(ClearRescueList().ok());
  EXPECT_TRUE(ListedRescues().empty());
  EXPECT_TRUE(fs::exists(dir.File("RESCUE.DAT")));
}

TEST_F(RescueTest, NeverWritesOverAFileOrTheLogsOwnName) {
  struct Case {
    const char* what;
    std::vector<std::string> existing;  // files in the data directory beforehand
    std::string logName;                // the log's own name, in the data directory
    std::string dataPath;               // a subdirectory as the data path, or none
    const char* expected;
  };
  const Case cases[] = {
      {"a file of the user named so", {"RESCUE.DAT"}, "T.DAT", "", "RESCUE1.DAT"},
      {"in another case of letters", {"rescue.dat"}, "T.DAT", "", "RESCUE1.DAT"},
      {"the log, not saved yet", {}, "rescue.dat", "", "RESCUE1.DAT"},
      {"two taken", {"RESCUE.DAT", "RESCUE1.DAT"}, "T.DAT", "", "RESCUE2.DAT"},
      {"in the data path", {"RESCUE.DAT"}, "T.DAT", "data/", "RESCUE1.DAT"},
  };
  const std::string kept = FileOf({kViewStateBytes, kOldDayBytes});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove_all(entry.path());
    settings.dataPath = c.dataPath;
    if (!c.dataPath.empty()) fs::create_directory(dir.File(c.dataPath));
    const std::string directory = dir.Path() + "/" + c.dataPath;
    for (const std::string& name : c.existing) {
      std::ofstream(directory + name, std::ios::binary) << kept;
    }
    ClearLists();
    MakeSmallLog();
    dietLog.fileName = c.dataPath + c.logName;
    dietLog.modified = true;

    const os::Result<std::string> written = WriteRescueLog();
    ASSERT_TRUE(written.ok()) << written.code();
    EXPECT_EQ(*written, c.expected);
    for (const std::string& name : c.existing) {
      std::ifstream in(directory + name, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kept) << name;
    }
    EXPECT_EQ(Loaded(directory + c.expected).size(), 5u);
    EXPECT_EQ(ListedRescues(), std::vector<std::string>{c.expected});
  }
}

TEST_F(RescueTest, EveryRescueIsListedAndOnlyFilesStillThere) {
  MakeSmallLog();
  dietLog.modified = true;
  ASSERT_TRUE(WriteRescueLog().ok());
  ASSERT_TRUE(WriteRescueLog().ok());
  EXPECT_EQ(ListedRescues(), (std::vector<std::string>{"RESCUE.DAT", "RESCUE1.DAT"}));
  fs::remove(dir.File("RESCUE.DAT"));
  EXPECT_EQ(ListedRescues(), std::vector<std::string>{"RESCUE1.DAT"});
  // A name the program did not write, outside the directory, is no rescue.
  dir.Write("RESCUE.LST", "../T.DAT\nRESCUE1.DAT\n");
  dir.Write("T.DAT", "");
  EXPECT_EQ(ListedRescues(), std::vector<std::string>{"RESCUE1.DAT"});
}

}  // namespace
}  // namespace data_file_testing
