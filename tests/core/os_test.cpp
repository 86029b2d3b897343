/*
 * Runs the os layer against a real file system, real child processes and the real environment, and
 * checks both the status returned and what is left behind. The file tests work in a temporary
 * directory that is also the current one, so the short names they pass reach the files written
 * through TempDir. A RecordFile goes through a fixed order: NameFile, an open or create that sets
 * the record size, reads and writes, then Close, with Commit before Close when the file was made
 * by CreateSafely. Tests that change the PATH, the spooler or the date reset them at their end.
 */
#include "core/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <signal.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// No terminating zero is added, so "abcd" is exactly one record of 4 bytes.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// A set, because a directory is listed in no particular order. Subdirectories appear by name and
// are not entered.
std::set<std::string> Entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
  return names;
}

void MakeExecutable(const TempDir& dir, const std::string& name, const std::string& script) {
  dir.Write(name, script);
  // Replaces the whole mode with 0744: the owner may run the script, the others may only read it.
  fs::permissions(dir.File(name), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// ---- Opening and creating ------------------------------------------------------

TEST(OsRecordFile, OpenFindsTheNameWhateverTheCaseOfEachPart) {
  TempDir dir;
  fs::create_directory(dir.File("Data"));
  dir.Write("Data/June.Dat", "12345678");

  os::RecordFile file;
  os::NameFile(file, "DATA/june.DAT");
  ASSERT_EQ(os::OpenExisting(file, 4), os::kOk);
  // Holds the spelling found on disk, not the one asked for.
  EXPECT_EQ(file.openedPath, "Data/June.Dat");
  uint32_t records = 0;
  ASSERT_EQ(os::Size(file, records), os::kOk);
  EXPECT_EQ(records, 2u);
  os::Close(file);
  EXPECT_FALSE(os::IsOpen(file));
  os::Close(file);  // a closed file again: no effect
}

TEST(OsRecordFile, OpenErrors) {
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  const struct {
    // A std::string built with its length keeps the zero byte inside the third name; a plain
    // literal would end at "a".
    std::string path;
    int code;
  } cases[] = {
      {"missing.dat", os::kFileNotFound},
      {"nodir/missing.dat", os::kPathNotFound},
      {"", os::kInvalidName},
      {std::string("a\0b", 3), os::kInvalidName},
      {"sub", os::kAccessDenied},  // a directory is not a file
  };
  for (const auto& c : cases) {
    os::RecordFile file;
    os::NameFile(file, c.path);
    EXPECT_EQ(os::OpenExisting(file, 1), c.code) << c.path;
    EXPECT_FALSE(os::IsOpen(file)) << c.path;
    // A missing file in an existing directory is the one row that Create can mend. The other rows
    // fail for a reason that creating does not change, so they give the same code as opening.
    EXPECT_EQ(os::Create(file, 1), c.path == "missing.dat" ? os::kOk : c.code) << c.path;
    os::Close(file);
  }
}

// Judged by the permission bits, so it holds for root too.
TEST(OsRecordFile, OpenFallsBackToReadOnly) {
  TempDir dir;
  dir.Write("locked.dat", "abcd");
  fs::permissions(dir.File("locked.dat"), fs::perms::owner_read | fs::perms::group_read);

  os::RecordFile file;
  os::NameFile(file, "LOCKED.DAT");
  // The open succeeds although writing is not allowed; the refusal comes only with the first
  // write, as kAccessDenied.
  ASSERT_EQ(os::OpenExisting(file, 4), os::kOk);
  std::vector<uint8_t> record(4);
  EXPECT_EQ(os::ReadRecord(file, record), os::kOk);
  EXPECT_EQ(record, Bytes("abcd"));
  EXPECT_EQ(os::WriteRecord(file, Bytes("wxyz")), os::kAccessDenied);
  os::Close(file);
  EXPECT_EQ(dir.Read("locked.dat"), "abcd");
}

TEST(OsRecordFile, AReadOnlyFileOrDirectoryIsNotReplaced) {
  TempDir dir;
  fs::create_directory(dir.File("shut"));
  dir.Write("shut/inside.dat", "kept");
  dir.Write("locked.dat", "kept");
  fs::permissions(dir.File("locked.dat"), fs::perms::owner_read);
  // Without write permission on a directory its files can still be found and read, but no entry
  // can be added, replaced or removed.
  fs::permissions(dir.File("shut"), fs::perms::owner_read | fs::perms::owner_exec);
  for (const char* name : {"locked.dat", "shut/inside.dat", "shut/new.dat"}) {
    SCOPED_TRACE(name);
    // The directory counts as well as the file: inside.dat keeps its own write permission and
    // new.dat does not exist, yet both are read-only because "shut" is.
    EXPECT_TRUE(os::IsReadOnly(name));
    os::RecordFile file;
    os::NameFile(file, name);
    EXPECT_EQ(os::CreateSafely(file, 1), os::kAccessDenied);
  }
  // A file that does not exist, in a directory that can be written, is not read-only.
  EXPECT_FALSE(os::IsReadOnly("free.dat"));
  EXPECT_EQ(dir.Read("locked.dat"), "kept");
  EXPECT_EQ(dir.Read("shut/inside.dat"), "kept");
  EXPECT_FALSE(fs::exists(dir.File("shut/new.dat")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("shut")), fs::directory_iterator{}), 1)
      << "no temporary file left";
  // Gives the write permission back; without it an ordinary user could not delete the file inside
  // again.
  fs::permissions(dir.File("shut"), fs::perms::owner_all);
}

TEST(OsRecordFile, TruncateCutsAfterTheLastWholeRecord) {
  TempDir dir;
  dir.Write("tail.dat", "abcdefghij");  // two records of 4 and a partial one
  os::RecordFile file;
  os::NameFile(file, "tail.dat");
  ASSERT_EQ(os::OpenExisting(file, 4), os::kOk);
  uint32_t records = 0;
  ASSERT_EQ(os::Size(file, records), os::kOk);
  // Truncate takes a count of records. Size rounds 10 / 4 down to 2, so the cut falls at byte 8
  // and "ij" goes.
  ASSERT_EQ(os::Truncate(file, records), os::kOk);
  os::Close(file);
  EXPECT_EQ(dir.Read("tail.dat"), "abcdefgh");
}

TEST(OsRecordFile, ReadAtReadsFromAnOffsetAndLeavesThePosition) {
  TempDir dir;
  dir.Write("at.dat", "abcdefghij");
  os::RecordFile file;
  os::NameFile(file, "at.dat");
  ASSERT_EQ(os::OpenExisting(file, 2), os::kOk);
  // Seek counts in records, so this is byte 2. ReadAt below takes its offset in bytes.
  ASSERT_EQ(os::Seek(file, 1), os::kOk);
  std::vector<uint8_t> buffer(4);
  // A value no read here can give, so the checks show that ReadAt sets it.
  size_t got = 99;
  ASSERT_EQ(os::ReadAt(file, 5, buffer, got), os::kOk);
  EXPECT_EQ(got, 4u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.end()), "fghi");
  ASSERT_EQ(os::ReadAt(file, 8, buffer, got), os::kOk);  // the end cuts it short
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "ij");
  // Starting beyond the end is no error: the status is kOk and the count is 0.
  ASSERT_EQ(os::ReadAt(file, 20, buffer, got), os::kOk);
  EXPECT_EQ(got, 0u);
  uint32_t position = 0;
  ASSERT_EQ(os::Position(file, position), os::kOk);
  EXPECT_EQ(position, 1u);
  os::Close(file);
  EXPECT_EQ(os::ReadAt(file, 0, buffer, got), os::Status(os::kFileNotOpen));
}

TEST(OsRecordFile, CreateReplacesTheFileOfAnotherCase) {
  TempDir dir;
  dir.Write("june.dat", "old contents");

  os::RecordFile file;
  os::NameFile(file, "JUNE.DAT");
  ASSERT_EQ(os::Create(file, 2), os::kOk);
  ASSERT_EQ(os::WriteRecord(file, Bytes("ok")), os::kOk);
  os::Close(file);

  // Create took over the file under its spelling on disk; a second file named JUNE.DAT would show
  // up here.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"june.dat"});
  EXPECT_EQ(dir.Read("june.dat"), "ok");
}

// ---- Records -------------------------------------------------------------------

TEST(OsRecordFile, RecordsCountWholeRecordsAndReadPastEndFails) {
  TempDir dir;
  dir.Write("r.dat", "AAAABBBBCC");  // two records and a partial one

  os::RecordFile file;
  os::NameFile(file, "r.dat");
  ASSERT_EQ(os::OpenExisting(file, 4), os::kOk);
  uint32_t records = 0;
  uint64_t bytes = 0;
  ASSERT_EQ(os::Size(file, records), os::kOk);
  ASSERT_EQ(os::SizeInBytes(file, bytes), os::kOk);
  // Size counts whole records, 10 / 4 = 2, while SizeInBytes also counts the two bytes of the
  // partial one.
  EXPECT_EQ(records, 2u);
  EXPECT_EQ(bytes, 10u);

  std::vector<uint8_t> record(4);
  ASSERT_EQ(os::Seek(file, 1), os::kOk);
  ASSERT_EQ(os::ReadRecord(file, record), os::kOk);
  EXPECT_EQ(record, Bytes("BBBB"));
  EXPECT_TRUE(os::AtEnd(file));  // only a partial record is left

  // The two bytes "CC" are not handed out as a short record.
  EXPECT_EQ(os::ReadRecord(file, record), os::kReadPastEnd);
  uint32_t position = 0;
  ASSERT_EQ(os::Position(file, position), os::kOk);
  EXPECT_EQ(position, 2u);  // the failed read left the position alone

  // Writing at record 2 completes the partial record.
  ASSERT_EQ(os::WriteRecord(file, Bytes("CCCC")), os::kOk);
  ASSERT_EQ(os::Size(file, records), os::kOk);
  EXPECT_EQ(records, 3u);
  // The write moved the position on to 3, the new end, so there is nothing left to read.
  EXPECT_EQ(os::ReadRecord(file, record), os::kReadPastEnd);

  std::vector<uint8_t> wrongSize(3);
  ASSERT_EQ(os::Seek(file, 0), os::kOk);
  // The buffer must be exactly one record long; 3 bytes against records of 4 are refused.
  EXPECT_EQ(os::ReadRecord(file, wrongSize), os::kInvalidHandle);
  os::Close(file);
  EXPECT_EQ(dir.Read("r.dat"), "AAAABBBBCCCC");

  EXPECT_EQ(os::ReadRecord(file, record), os::kFileNotOpen);
  EXPECT_EQ(os::WriteRecord(file, record), os::kFileNotOpen);
  EXPECT_EQ(os::Size(file, records), os::kFileNotOpen);
}

TEST(OsRecordFile, BlockReadStopsAtTheLastWholeRecord) {
  TempDir dir;
  dir.Write("k.idx", "aabbc");

  os::RecordFile file;
  os::NameFile(file, "k.idx");
  ASSERT_EQ(os::OpenExisting(file, 2), os::kOk);
  // Room for four records where the file holds two and a half, so it is the file that ends the
  // read.
  std::vector<uint8_t> buffer(8, 0);
  size_t done = 99;
  ASSERT_EQ(os::ReadBlock(file, buffer, done), os::kOk);
  // The count is in records, not bytes: two records fill the first 4 bytes of the buffer.
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), "aabb");
  uint32_t position = 0;
  ASSERT_EQ(os::Position(file, position), os::kOk);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(os::ReadBlock(file, buffer, done), os::kOk);
  // Only the single "c" is left. Unlike ReadRecord, which gives kReadPastEnd here, a block read
  // reports kOk with a count of 0.
  EXPECT_EQ(done, 0u);

  // Record 2 starts at byte 4, so the write covers the lone "c" and then extends the file.
  ASSERT_EQ(os::Seek(file, 2), os::kOk);
  ASSERT_EQ(os::WriteBlock(file, Bytes("ccdd")), os::kOk);
  os::Close(file);
  EXPECT_EQ(dir.Read("k.idx"), "aabbccdd");
}

// ---- Safe rewriting ---------------------------------------------------------------

struct SafeRewrite {
  // Declared before the file so that it outlives it: members are destroyed in reverse order.
  TempDir dir;
  os::RecordFile file;

  // Sets up an old file with mode 0600 and asks for it in another case. The commit must therefore
  // keep both the spelling on disk and the permissions.
  SafeRewrite() {
    dir.Write("june.dat", "OLD!");
    fs::permissions(dir.File("june.dat"), fs::perms::owner_read | fs::perms::owner_write);
    os::NameFile(file, "JUNE.DAT");
  }

  // Leaves the file open and uncommitted, so each test can choose how the rewrite ends.
  void WriteNewContents() {
    ASSERT_EQ(os::CreateSafely(file, 4), os::kOk);
    ASSERT_EQ(os::WriteRecord(file, Bytes("NEW!")), os::kOk);
    ASSERT_EQ(os::WriteRecord(file, Bytes("MORE")), os::kOk);
    EXPECT_EQ(dir.Read("june.dat"), "OLD!");  // untouched until the commit
    // The old file and the temporary one that takes the new contents until the commit.
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);
  }
};

TEST(OsSafeFile, CommitPutsTheNewContentsInPlace) {
  SafeRewrite t;
  t.WriteNewContents();
  ASSERT_EQ(os::Commit(t.file), os::kOk);
  os::Close(t.file);

  // The temporary file has become june.dat, so a single entry remains, still in the old spelling.
  EXPECT_EQ(Entries(t.dir.Path()), std::set<std::string>{"june.dat"});
  EXPECT_EQ(t.dir.Read("june.dat"), "NEW!MORE");
  // The new contents come in a new file, so the mode of the old one has to be carried over to it.
  EXPECT_EQ(fs::status(t.dir.File("june.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(OsSafeFile, DiscardAndUncommittedCloseLeaveTheOldFileWhole) {
  for (const bool viaClose : {false, true}) {
    SafeRewrite t;
    t.WriteNewContents();
    if (viaClose) {
      // Closing without a commit counts as giving up: it must remove the temporary file just as
      // Discard does.
      os::Close(t.file);
    } else {
      os::Discard(t.file);
    }
    EXPECT_FALSE(os::IsOpen(t.file));
    EXPECT_EQ(Entries(t.dir.Path()), std::set<std::string>{"june.dat"}) << viaClose;
    EXPECT_EQ(t.dir.Read("june.dat"), "OLD!") << viaClose;
  }
}

TEST(OsSafeFile, NewFileAndLinkedFile) {
  TempDir dir;
  os::RecordFile file;
  os::NameFile(file, "new.cfg");
  // There is no old file this time, so the commit creates the name instead of replacing it. With a
  // record size of 1, a block of any length is made of whole records.
  ASSERT_EQ(os::CreateSafely(file, 1), os::kOk);
  ASSERT_EQ(os::WriteBlock(file, Bytes("abc")), os::kOk);
  ASSERT_EQ(os::Commit(file), os::kOk);
  os::Close(file);
  EXPECT_EQ(dir.Read("new.cfg"), "abc");

  // A link to the file stays a link; the file it names gets the contents.
  fs::create_directory(dir.File("real"));
  dir.Write("real/settings.cfg", "old");
  fs::create_symlink("real/settings.cfg", dir.File("link.cfg"));
  os::NameFile(file, "link.cfg");
  ASSERT_EQ(os::CreateSafely(file, 1), os::kOk);
  ASSERT_EQ(os::WriteBlock(file, Bytes("new")), os::kOk);
  ASSERT_EQ(os::Commit(file), os::kOk);
  os::Close(file);
  // A rename onto the link itself would have replaced it with a plain file and left the old
  // settings in "real".
  EXPECT_TRUE(fs::is_symlink(dir.File("link.cfg")));
  EXPECT_EQ(dir.Read("real/settings.cfg"), "new");
  // No temporary file is left beside the link's target either.
  EXPECT_EQ(Entries(dir.File("real")), std::set<std::string>{"settings.cfg"});

  os::NameFile(file, "nodir/x.cfg");
  // The missing directory is reported at once, before anything is written, and not at the commit.
  EXPECT_EQ(os::CreateSafely(file, 1), os::kPathNotFound);
}

// ---- Erase and rename -------------------------------------------------------------

TEST(OsFiles, EraseAndRename) {
  TempDir dir;
  dir.Write("a.dat", "A");
  dir.Write("b.bak", "B");

  os::RecordFile file;
  os::NameFile(file, "missing.dat");
  EXPECT_EQ(os::Erase(file), os::kFileNotFound);
  EXPECT_EQ(os::Rename(file, "x.dat"), os::kFileNotFound);
  EXPECT_NE(os::EraseFile("nodir/a.dat"), os::kOk);

  // Over an existing target, found whatever its case.
  os::NameFile(file, "A.DAT");
  ASSERT_EQ(os::Rename(file, "B.BAK"), os::kOk);
  // Later calls on this file use the new name, in the spelling the caller gave.
  EXPECT_EQ(file.path, "B.BAK");
  // The target already existed as b.bak, and its spelling on disk is kept even though B.BAK was
  // asked for.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"b.bak"});
  EXPECT_EQ(dir.Read("b.bak"), "A");

  // To another case of its own name.
  ASSERT_EQ(os::RenameFile("b.bak", "B.BAK"), os::kOk);
  // Here the name found in another case is the source itself, not a second file, so the new
  // spelling must be taken over and the file must not be lost.
  EXPECT_EQ(Entries(dir.Path()), std::set<std::string>{"B.BAK"});

  // Never on an open file.
  ASSERT_EQ(os::OpenExisting(file, 1), os::kOk);
  EXPECT_NE(os::Erase(file), os::kOk);
  EXPECT_NE(os::Rename(file, "c.dat"), os::kOk);
  os::Close(file);

  // Works now that the file is closed, and through the name that the rename stored in it.
  ASSERT_EQ(os::Erase(file), os::kOk);
  EXPECT_TRUE(Entries(dir.Path()).empty());

  fs::create_directory(dir.File("sub"));
  // Even an empty directory is refused: EraseFile removes files only.
  EXPECT_EQ(os::EraseFile("sub"), os::kAccessDenied);
  EXPECT_TRUE(fs::is_directory(dir.File("sub")));
}

// ---- Directories ------------------------------------------------------------------

TEST(OsDirectories, CurrentChangeAndMake) {
  TempDir dir;
  const std::string here = fs::current_path().string();
  EXPECT_EQ(os::CurrentDirectory(), here);

  ASSERT_EQ(os::MakeDirectory("Logs"), os::kOk);
  EXPECT_NE(os::MakeDirectory("logs"), os::kOk);  // exists under another case
  // Only the last part of a path is made; missing parents are an error.
  EXPECT_NE(os::MakeDirectory("no/such/parent"), os::kOk);
  EXPECT_TRUE(os::DirectoryExists("LOGS"));
  dir.Write("plain.txt", "x");
  EXPECT_FALSE(os::DirectoryExists("plain.txt"));

  EXPECT_NE(os::ChangeDirectory("missing"), os::kOk);
  EXPECT_NE(os::ChangeDirectory("plain.txt"), os::kOk);
  EXPECT_NE(os::ChangeDirectory(""), os::kOk);
  // None of the three refused changes may have moved the current directory.
  EXPECT_EQ(os::CurrentDirectory(), here);

  ASSERT_EQ(os::ChangeDirectory("logs"), os::kOk);
  // The change was asked for as "logs", but the spelling on disk is reported.
  EXPECT_EQ(os::CurrentDirectory(), here + "/Logs");  // no final "/"
  ASSERT_EQ(os::ChangeDirectory("/"), os::kOk);
  EXPECT_EQ(os::CurrentDirectory(), "/");
}

// ---- File search ------------------------------------------------------------------

std::vector<std::string> FindAll(std::string_view pattern, uint8_t attributes, os::Status& firstCode) {
  std::vector<std::string> names;
  os::SearchState state;
  std::string name;
  // FindFirst already delivers the first name, so the loop stores a name before it asks for the
  // next. If it fails, the loop body never runs and firstCode tells why the list is empty.
  firstCode = os::FindFirst(pattern, attributes, state, name);
  for (os::Status code = firstCode; code == os::kOk; code = os::FindNext(state, name)) names.push_back(name);
  // Asking again after the end must repeat kNoMoreFiles. This also runs after a search whose
  // directory was not found.
  EXPECT_EQ(os::FindNext(state, name), os::kNoMoreFiles);
  return names;
}

TEST(OsFind, AttributesPatternsAndOrder) {
  TempDir dir;
  for (const char* name : {"b.dat", "A.DAT", "c.txt", ".hidden.dat", "README", "june.dat.bak"}) dir.Write(name, "");
  fs::create_directory(dir.File("folder.dat"));
  dir.Write("folder.dat/Inner.Dat", "");

  using Names = std::vector<std::string>;
  // Names are compared in order, and the order ignores case: README comes after june.dat.bak,
  // where plain byte order would put it before b.dat. The hidden file appears with kArchiveFiles
  // and kAnyEntry but not with kPlainFiles, and the directory with kAnyEntry alone.
  const struct {
    const char* pattern;
    uint8_t attributes;
    Names names;
  } cases[] = {
      {"*.DAT", os::kPlainFiles, {"A.DAT", "b.dat"}},
      {"*.dat", os::kArchiveFiles, {".hidden.dat", "A.DAT", "b.dat"}},
      {"*.dat", os::kAnyEntry, {".hidden.dat", "A.DAT", "b.dat", "folder.dat"}},
      {"*.*", os::kPlainFiles, {"A.DAT", "b.dat", "c.txt", "june.dat.bak", "README"}},
      {"?.dat", os::kPlainFiles, {"A.DAT", "b.dat"}},
      {"readme.*", os::kPlainFiles, {"README"}},
      {"FOLDER.DAT/*.dat", os::kPlainFiles, {"Inner.Dat"}},
  };
  for (const auto& c : cases) {
    os::Status code = -1;
    // The attributes are a uint8_t, which a stream would print as a character; int{} makes it a
    // number.
    EXPECT_EQ(FindAll(c.pattern, c.attributes, code), c.names) << c.pattern << " " << int{c.attributes};
    EXPECT_EQ(code, os::kOk) << c.pattern;
  }

  os::Status code = -1;
  // An existing directory without a match and a missing directory both give an empty list, so only
  // the code tells them apart.
  EXPECT_TRUE(FindAll("*.xyz", os::kAnyEntry, code).empty());
  EXPECT_EQ(code, os::kNoMoreFiles);
  EXPECT_TRUE(FindAll("nodir/*.*", os::kAnyEntry, code).empty());
  EXPECT_EQ(code, os::kPathNotFound);
}

TEST(OsFind, MatchesPattern) {
  // The pattern has to cover the whole name, so "june.dat.bak" is not "*.dat", and "?" stands for
  // exactly one character. A final ".*" also matches a name without a dot: "june" fits "june.*"
  // and "*.*", but not "*.dat".
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"june.dat", "*.DAT", true},       {"JUNE.DAT", "june.dat", true},   {"june", "*.*", true},
      {"june", "june.*", true},          {"june.dat.bak", "*.dat", false}, {"a.b.dat", "*.dat", true},
      {"june.da", "*.dat", false},       {"ab.dat", "?.dat", false},       {"a.dat", "?.dat", true},
      {"january-log.dat", "*-*.d?t", true}, {"x", "", false},             {"june", "*.dat", false},
  };
  for (const auto& c : cases) EXPECT_EQ(os::MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

// ---- Paths ------------------------------------------------------------------------

TEST(OsPaths, SplitPath) {
  // The directory keeps its final slash and the extension its dot, so in each row the three parts
  // joined give the path back with forward slashes. The extension starts at the last dot, except
  // where that dot opens the name: ".hidden" has none, ".hidden.cfg" has ".cfg". The name ".." is
  // kept whole.
  const struct {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } cases[] = {
      {"june.dat", "", "june", ".dat"},
      {"data\\january-log.dat", "data/", "january-log", ".dat"},
      {"C:\\DIET\\JUNE.DAT", "C:/DIET/", "JUNE", ".DAT"},
      {"/home/u/archive.tar.gz", "/home/u/", "archive.tar", ".gz"},
      {"./june", "./", "june", ""},
      {"/", "/", "", ""},
      {"dir/", "dir/", "", ""},
      {".hidden", "", ".hidden", ""},
      {".hidden.cfg", "", ".hidden", ".cfg"},
      {"..", "", "..", ""},
      {"a.", "", "a", "."},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    const os::PathParts parts = os::SplitPath(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
  EXPECT_EQ(os::NormalizeSeparators("a\\b/c\\"), "a/b/c/");
}

// ---- Date ---------------------------------------------------------------------

TEST(OsDate, SetDateAcceptsRealDaysAndRefusesOthers) {
  // Kept so that the last line can put it back, since a date that is set stays in force for later
  // GetDate calls.
  const os::Date original = os::GetDate();
  // Holds both ends of the accepted range, 1980-01-01 and 2099-12-31, and the leap day of 2000, a
  // century year that is a leap year because 400 divides it.
  const os::Date accepted[] = {{2024, 2, 29}, {2000, 2, 29}, {1980, 1, 1}, {2099, 12, 31}, {2031, 4, 30}};
  for (const os::Date& d : accepted) {
    ASSERT_TRUE(os::SetDate(d)) << d.year << "-" << d.month << "-" << d.day;
    const os::Date now = os::GetDate();
    EXPECT_EQ(now.year, d.year);
    EXPECT_EQ(now.month, d.month);
    EXPECT_EQ(now.day, d.day);
  }

  // A known date set first, so that each refusal below can be seen to leave it unchanged.
  ASSERT_TRUE(os::SetDate({2031, 6, 15}));
  // Includes the days just outside the range, 1979-12-31 and 2100-01-01, besides days and months
  // that no calendar has.
  const os::Date refused[] = {{2023, 2, 29}, {2100, 2, 29}, {1979, 12, 31}, {2100, 1, 1}, {2031, 4, 31},
                              {2031, 13, 1}, {2031, 0, 10}, {2031, 1, 0},   {2031, 1, 32}};
  for (const os::Date& d : refused) {
    EXPECT_FALSE(os::SetDate(d)) << d.year << "-" << d.month << "-" << d.day;
    const os::Date now = os::GetDate();
    EXPECT_EQ(now.year, 2031);
    EXPECT_EQ(now.month, 6);
    EXPECT_EQ(now.day, 15);
  }
  EXPECT_TRUE(os::SetDate(original));
}

// ---- Environment and programs ---------------------------------------------------

TEST(OsEnvironment, LookupAndCommandInterpreter) {
  setenv("ZELVORA_TEST_VALUE", "forty two", 1);
  // The variable was set in capitals, so the lookup must ignore case.
  EXPECT_EQ(os::GetEnvironment("Zelvora_Test_Value"), "forty two");
  EXPECT_EQ(os::GetEnvironment("ZELVORA_TEST_ABSENT"), "");
  unsetenv("ZELVORA_TEST_VALUE");

  const char* comspec = std::getenv("COMSPEC");
  const char* shell = std::getenv("SHELL");
  // Copied before the variables change; after that the two pointers serve only to tell whether a
  // variable was set at all.
  const std::string savedComspec = comspec ? comspec : "";
  const std::string savedShell = shell ? shell : "";
  setenv("COMSPEC", "/opt/cmd", 1);
  setenv("SHELL", "/bin/zsh", 1);
  // The order is COMSPEC, then SHELL, then /bin/sh; each unsetenv below uncovers the next choice.
  EXPECT_EQ(os::CommandInterpreter(), "/opt/cmd");
  unsetenv("COMSPEC");
  EXPECT_EQ(os::CommandInterpreter(), "/bin/zsh");
  unsetenv("SHELL");
  EXPECT_EQ(os::CommandInterpreter(), "/bin/sh");
  // Both variables are unset by now, so one that was missing at the start needs no work.
  if (comspec) setenv("COMSPEC", savedComspec.c_str(), 1);
  if (shell) setenv("SHELL", savedShell.c_str(), 1);
}

TEST(OsRunProgram, ExitStatusAndFailureToStart) {
  TempDir dir;
  int status = -1;
  ASSERT_EQ(os::RunProgram("/bin/true", {}, status), os::kOk);
  EXPECT_EQ(status, 0);
  // kOk says that the program was started and waited for; how it ended is told by the status
  // alone.
  ASSERT_EQ(os::RunProgram("/bin/false", {}, status), os::kOk);
  EXPECT_EQ(status, 1);

  // Arguments reach the program whole: no shell splits them.
  ASSERT_EQ(os::RunProgram("/bin/sh", {"-c", "test \"$1\" = 'a b;c' && exit 7", "sh", "a b;c"}, status), os::kOk);
  // After "-c" and the script, "sh" becomes $0 and "a b;c" becomes $1. Had the argument been
  // split, the test command would fail and the status would be 1.
  EXPECT_EQ(status, 7);

  // A path with a missing directory gives kPathNotFound; a bare name that is not there, as on the
  // next line, gives kFileNotFound.
  EXPECT_EQ(os::RunProgram("/no/such/program", {}, status), os::kPathNotFound);
  EXPECT_EQ(os::RunProgram("missing-program", {}, status), os::kFileNotFound);  // no PATH search
  dir.Write("not-executable", "#!/bin/sh\nexit 0\n");
  EXPECT_NE(os::RunProgram(dir.File("not-executable"), {}, status), os::kOk);
  EXPECT_EQ(os::RunProgram("", {}, status), os::kInvalidName);
}

TEST(OsRunProgram, InterruptKeysReachTheChildNotTheProgram) {
  // In the first script $PPID is this test program, in the second $$ is the shell itself.
  int status = -1;
  // Were SIGINT or SIGQUIT not ignored while the child runs, this test
  // program would end here.
  ASSERT_EQ(os::RunProgram("/bin/sh", {"-c", "kill -INT $PPID; kill -QUIT $PPID; exit 5"}, status), os::kOk);
  // The shell got past both kill commands to its own exit.
  EXPECT_EQ(status, 5);
  // The child has the default action back: SIGINT ends it.
  ASSERT_EQ(os::RunProgram("/bin/sh", {"-c", "kill -INT $$; exit 0"}, status), os::kOk);
  // A child ended by a signal reports 128 plus the signal's number; SIGINT is 2, so 130.
  EXPECT_EQ(status, 128 + 2);
}

TEST(OsExit, ExitProgramEndsWithTheStatus) {
  // EXPECT_EXIT runs the call in a child process, so the test program itself goes on. The empty
  // pattern accepts whatever is written to stderr.
  EXPECT_EXIT(os::ExitProgram(1), testing::ExitedWithCode(1), "");
  EXPECT_EXIT(os::ExitProgram(0), testing::ExitedWithCode(0), "");
}

// ---- Printer --------------------------------------------------------------------

struct SpoolerGuard {
  // Runs however the test is left, also after a failed ASSERT, so that no later test prints
  // through this one's script.
  ~SpoolerGuard() { os::SetPrinterSpooler(""); }
};

TEST(OsPrinter, FailsCleanlyWithoutASpooler) {
  SpoolerGuard guard;
  os::SetPrinterSpooler("/no/such/lp");
  os::Printer printer;
  EXPECT_NE(os::OpenPrinter(printer), os::kOk);
  EXPECT_EQ(printer.fd, -1);
  // After a failed open the printer can still be passed to the other calls: they report an error
  // instead of using the descriptor -1.
  EXPECT_NE(os::WritePrinter(printer, "text\r\n"), os::kOk);
  EXPECT_NE(os::ClosePrinter(printer), os::kOk);
}

// PATH for one test, set back afterwards.
class PathGuard {
 public:
  explicit PathGuard(const std::string& path) {
    if (const char* old = std::getenv("PATH")) saved_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~PathGuard() { setenv("PATH", saved_.c_str(), 1); }
  PathGuard(const PathGuard&) = delete;
  PathGuard& operator=(const PathGuard&) = delete;

 private:
  // Used when PATH was not set at the start; otherwise the constructor overwrites it.
  std::string saved_ = "/usr/bin:/bin";
};

TEST(OsPrinter, TheSpoolerIsLpOnPathElseLpr) {
  TempDir dir;
  for (const char* sub : {"empty", "a", "b", "c"}) fs::create_directory(dir.File(sub));
  MakeExecutable(dir, "a/lpr", "#!/bin/sh\n/bin/cat > printed-by-lpr.txt\n");  // PATH holds no cat
  MakeExecutable(dir, "b/lp", "#!/bin/sh\n/bin/cat > printed-by-lp.txt\n");
  dir.Write("c/lp", "not executable");
  fs::create_directory(dir.File("c/lpr"));  // a directory is no program
  // Each row gives the full path expected for lp and for lpr, or an empty string for none.
  // Directory c holds an lp without execute permission and a directory called lpr. Neither counts
  // as a program, so the second row has to go on to a/lpr.
  const struct {
    const char* what;
    std::string path;
    std::string lp, lpr;
  } cases[] = {
      {"lp later on PATH than lpr", dir.File("empty") + ":" + dir.File("a") + "::" + dir.File("b"), dir.File("b/lp"),
       dir.File("a/lpr")},
      {"only lpr", dir.File("c") + ":" + dir.File("a"), "", dir.File("a/lpr")},
      {"neither", dir.File("empty") + ":" + dir.File("c"), "", ""},
      {"an empty PATH entry is not the current directory", ":", "", ""},
  };
  // This lp can be run, so it would be found if the empty entries in "::" and ":" were taken as
  // the current directory.
  fs::copy_file(dir.File("b/lp"), dir.File("lp"));  // in the current directory
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PathGuard path(c.path);
    EXPECT_EQ(os::FindOnPath("lp"), c.lp);
    EXPECT_EQ(os::FindOnPath("lpr"), c.lpr);
  }
  {
    // lpr comes first on this PATH and lp still wins: the whole PATH is searched for lp before lpr
    // is considered.
    PathGuard path(dir.File("a") + ":" + dir.File("b"));
    os::Printer printer;
    ASSERT_EQ(os::OpenPrinter(printer), os::kOk);
    EXPECT_EQ(os::WritePrinter(printer, "to lp\r\n"), os::kOk);
    EXPECT_EQ(os::ClosePrinter(printer), os::kOk);
    // Can be read at once because ClosePrinter has waited for the script to end.
    EXPECT_EQ(dir.Read("printed-by-lp.txt"), "to lp\r\n");
  }
  {
    PathGuard path(dir.File("a"));
    os::Printer printer;
    ASSERT_EQ(os::OpenPrinter(printer), os::kOk);
    EXPECT_EQ(os::WritePrinter(printer, "to lpr\r\n"), os::kOk);
    EXPECT_EQ(os::ClosePrinter(printer), os::kOk);
    EXPECT_EQ(dir.Read("printed-by-lpr.txt"), "to lpr\r\n");
  }
  PathGuard path(dir.File("empty"));
  os::Printer printer;
  EXPECT_NE(os::OpenPrinter(printer), os::kOk);
  EXPECT_EQ(printer.fd, -1);
}

// A spooler that is slow to read never holds the program up: what the
// pipe cannot take waits, and a cancel ends the spooler and reaps it.
TEST(OsPrinter, ASlowSpoolerDoesNotBlockAndCanBeCancelled) {
  TempDir dir;
  SpoolerGuard guard;
  // The script does not touch its input while it sleeps, so the pipe fills up and stays full.
  MakeExecutable(dir, "slow-lp", "#!/bin/sh\necho $$ > pid.txt\nsleep 30\ncat > printed.txt\n");
  os::SetPrinterSpooler(dir.File("slow-lp"));
  os::Printer printer;
  ASSERT_EQ(os::OpenPrinter(printer), os::kOk);
  const std::string report(1 << 20, 'x');  // far more than a pipe holds
  // kOk although the pipe took only a part; the rest is kept in pending.
  EXPECT_EQ(os::WritePrinter(printer, report), os::kOk);
  EXPECT_FALSE(printer.pending.empty());
  // Starts as true, so the false below must come from the call.
  bool ended = true;
  EXPECT_EQ(os::DeliverToPrinter(printer, ended), os::kOk);
  EXPECT_FALSE(ended);
  EXPECT_GE(printer.fd, 0) << "the pipe stays open while text waits";

  // Saved first, because CancelPrinter sets the field to -1.
  const int pid = printer.pid;
  os::CancelPrinter(printer);
  EXPECT_EQ(printer.pid, -1);
  EXPECT_EQ(printer.fd, -1);
  EXPECT_TRUE(printer.pending.empty());
  // Reaped: the process is gone, not a zombie.
  EXPECT_NE(kill(pid, 0), 0);
  // The script would create this file only after its sleep, so its absence shows that it was
  // stopped and not waited out.
  EXPECT_FALSE(fs::exists(dir.File("printed.txt")));
}

TEST(OsPrinter, LinesReachTheSpoolerInOrder) {
  TempDir dir;
  SpoolerGuard guard;
  MakeExecutable(dir, "fake-lp", "#!/bin/sh\ncat > printed.txt\n");
  os::SetPrinterSpooler(dir.File("fake-lp"));
  os::Printer printer;
  ASSERT_EQ(os::OpenPrinter(printer), os::kOk);
  EXPECT_EQ(os::WritePrinter(printer, "first line\r\n"), os::kOk);
  EXPECT_EQ(os::WritePrinter(printer, "second line\r\n\f"), os::kOk);
  // Closing the pipe is what lets cat see the end of its input and finish; only then is the file
  // complete.
  EXPECT_EQ(os::ClosePrinter(printer), os::kOk);
  // The bytes arrive unchanged, with CR LF and the form feed.
  EXPECT_EQ(dir.Read("printed.txt"), "first line\r\nsecond line\r\n\f");
}

TEST(OsPrinter, ASpoolerThatDiesIsAnErrorNotTheEndOfTheProgram) {
  TempDir dir;
  SpoolerGuard guard;
  // Writing to a pipe that nobody reads raises SIGPIPE, which by default ends the writer, so that
  // must turn into an error instead. The second script exits with 0, which shows that a good exit
  // status is not enough when text was left undelivered.
  const struct {
    const char* what;
    const char* script;
  } cases[] = {
      {"it fails without reading", "#!/bin/sh\nexit 3\n"},
      {"it stops reading early, then claims success", "#!/bin/sh\nhead -c 10 > /dev/null\nexit 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeExecutable(dir, "broken-lp", c.script);
    os::SetPrinterSpooler(dir.File("broken-lp"));
    os::Printer printer;
    // Opening succeeds in both rows, since the script does start; the failure must surface by the
    // time of ClosePrinter.
    ASSERT_EQ(os::OpenPrinter(printer), os::kOk);
    // More than a pipe holds, so the delivery meets the closed pipe (the
    // write itself only queues what the pipe does not take at once).
    os::IgnoreFailure(os::WritePrinter(printer, std::string(1 << 20, 'x')));
    EXPECT_NE(os::ClosePrinter(printer), os::kOk);
    EXPECT_EQ(printer.pid, -1) << "waited for";
  }
}

}  // namespace
