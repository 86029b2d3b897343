// The diet data file: the whole log as 54-byte records (a view state, the
// meals of today back to six days before, the day list, the week list),
// saved over its previous version, which becomes the backup (".bak"), and
// loaded back into the lists. This is the file model: it shows no message
// and asks nothing; the commands in data_file_commands.h do that.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/os.h"
#include "log/log_record.h"

// The current data file; it stays open between saves and loads.
extern os::RecordFile dataFile;

// What loading and saving need of the list views. The views live above
// this subsystem, so the program hands these in once at start-up; a hook
// left empty does nothing (zoom states read as not zoomed).
struct LogViewHooks {
  // Reset on the three views, then each shows its (now empty) list.
  void (*resetViews)() = nullptr;
  // The zoom states of a loaded file applied to the three views, and the
  // screen drawn again with the loading label.
  void (*applyViewState)(const ViewStateFields& view) = nullptr;
  // A meal of the working date just linked into its list, drawn too.
  void (*appendMealLine)(LogRecord* meal) = nullptr;
  // The zoom states to save.
  ViewStateFields (*zoomStates)() = nullptr;
  // The current view drawn whole: screen, list and status line.
  void (*redrawCurrentView)() = nullptr;
  // Whether the MEALS list is the one shown (without a hook, it is).
  bool (*showingMeals)() = nullptr;
  // A log read whole or saved, under this name: the program remembers it
  // for its next start.
  void (*logFileUsed)(const std::string& path) = nullptr;
  // Every meal as it is read, before the load keeps only those of the
  // seven days: for a reader that wants the whole file.
  void (*mealRead)(const LogRecord& meal) = nullptr;
};
void SetLogViewHooks(const LogViewHooks& hooks);
const LogViewHooks& LogViewHooksInUse();

inline constexpr size_t kMaxPathLength = 79;

// "]" while untitled; an empty name counts as untitled too.
bool IsUntitled();

// The data path as a directory prefix: empty, or ending in "/".
std::string DataDirectory();
// Directory (with its "/"), name and extension (with its dot) of a path
// whose typed backslashes were read as "/" already: a name picked from the
// list may hold a backslash of its own.
os::PathParts SplitAsGiven(std::string_view path);
// A named path no longer than a path may be; a longer one is refused
// rather than cut to some other path.
bool IsValidDataPath(std::string_view path, std::string_view name);
// A typed name completed: the data path when it names no directory, and
// ".DAT" when it has no extension.
struct CompletedName {
  std::string path;
  bool valid = false;  // IsValidDataPath
};
CompletedName CompletedDataName(std::string_view typed);

// ---- Saving, one step at a time -------------------------------------
// A save is: CreateTemporaryDataFile, WriteMealRecords, UpdateDayEntry
// (totals.h), WriteTotalRecords, SetBackupAside, PutNewFileInPlace. A step
// that fails has undone what it could (the temporary file is discarded),
// so the data file and its backup stay as they were. At no moment of a
// save, a killed one included, is the data file missing or partial, or
// the backup anything but a complete earlier log.

struct SaveTarget {
  std::string path;        // the data file, completed with the data path
  // Beside it, named as the file is on the disk; beside the file a link
  // leads to when the data file is a symbolic link.
  std::string backupPath;
};
// Where fileName saves to; nothing when it is not a valid data path.
std::optional<SaveTarget> SaveTargetFor(std::string_view fileName);
// Closes the current data file and opens a temporary file for target.path
// (beside the file a link leads to), first erasing what saves killed
// before their end left beside the data file and its backup.
os::Status CreateTemporaryDataFile(const SaveTarget& target);
// The view state and the seven meal lists.
os::Status WriteMealRecords();
// The day and week lists; the temporary file is then complete and on the
// disk.
os::Status WriteTotalRecords();
// An existing backup gets a second, temporary name beside it (it stays in
// place too), so that a failed save can put it back; that name, or an
// empty name when there was none (a data file named like its backup has
// none).
os::Result<std::string> SetBackupAside(const SaveTarget& target);
// The data file becomes the backup (a hard link, or a copy where links
// are not possible, renamed over it) and the temporary file is renamed
// over the data file; the old backup's second name is then erased. On
// failure the backup is put back and the data file was never touched.
os::Status PutNewFileInPlace(const SaveTarget& target, const std::string& asideBackup);

// ---- Loading ----------------------------------------------------------

enum class [[nodiscard]] DataFileCheck {
  kExists,
  kMissing,                // its directory is there, the file is not
  kDirectoryUnreachable,   // its directory cannot be entered
};
DataFileCheck CheckDataFile(std::string_view path);
// An empty data file made at path (and closed again).
os::Status CreateEmptyDataFile(const std::string& path);
// Closes the current data file and opens the one at path.
os::Status OpenDataFile(const std::string& path);
// Whether the open data file holds a whole record (a file whose size is
// unknown is read to find out).
bool DataFileHoldsARecord();

enum class LogReadStop {
  kNone,         // every record was read
  kOutOfMemory,  // no record could be had for the next one
  kDamaged,      // a record could not be read or makes no sense
};
struct [[nodiscard]] LogReadOutcome {
  LogReadStop stop = LogReadStop::kNone;
  // A view state came after meal lines and drew the screen over them.
  bool viewDrawnOverMeals = false;
  bool StoppedEarly() const { return stop != LogReadStop::kNone; }
};
// Reads the open data file into the lists, which ClearAllLogs emptied.
// What was read before a stop stays in the lists.
LogReadOutcome ReadLogRecords();
// Empties every log list and the three views.
void ClearAllLogs();
