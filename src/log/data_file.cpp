#include "log/data_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/console.h"
#include "core/daynumber.h"
#include "screen/user_settings.h"
#include "log/diet_log.h"
#include "screen/line_input.h"
#include "log/file_name_label.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "log/working_date.h"
#include "screen/file_picker.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/window.h"

os::RecordFile dataFile;

namespace {

// How long a status text of a save stays readable.
constexpr int kStatusPauseMs = 400;

constexpr uint16_t kRecordSize = static_cast<uint16_t>(kLogRecordSize);
constexpr std::string_view kInvalidPathText = "Invalid path or file name";

LogViewHooks viewHooks;

// Set while a file is read: a meal line was drawn, and a view state read
// after it has drawn the screen over it.
bool mealLinesDrawn = false;
bool redrawAfterLoad = false;

// Day and week entries are only ever dated by the program's clock, which
// keeps to these years; anything else is a damaged record.
const DayNumber kEarliestDay = DayNumberOfDate(1979, 12, 1);
const DayNumber kLatestDay = DayNumberOfDate(2099, 12, 31);

// The data path as a directory prefix: empty, or ending in "/".
std::string DataDirectory() {
  std::string directory = os::NormalizeSeparators(settings.dataPath);
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// Directory (with its "/"), name and extension (with its dot) of a path
// whose typed backslashes were read as "/" already: a name picked from the
// list may hold a backslash of its own.
os::PathParts SplitAsGiven(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view file = path.substr(nameStart);
  os::PathParts parts;
  parts.directory = std::string(path.substr(0, nameStart));
  const size_t firstNonDot = file.find_first_not_of('.');
  const size_t dot = file.rfind('.');
  if (firstNonDot == std::string_view::npos || dot == std::string_view::npos || dot < firstNonDot) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

// A longer path is refused rather than cut to some other path.
bool IsValidDataPath(std::string_view path, std::string_view name) {
  return !name.empty() && path.size() <= kMaxPathLength;
}

// A name typed into the open message box, in the text window given; the
// caller's window, colours and cursor come back afterwards. A typed "\"
// reads as "/".
std::string AskName(int left, int top, int right, int bottom, int row, std::string_view initial) {
  const TextWindowBounds callerWindow = textWindow;
  const uint8_t callerTextAttr = console::TextAttr();
  const uint8_t callerAttr = currentAttr;
  SetTextWindow(left, top, right, bottom);
  currentAttr = settings.colors.messages;
  console::SetTextAttr(settings.colors.messages);
  console::ClearWindow();
  CursorOn();
  console::GotoXY(1, row);
  const std::string text = LineInput(initial).text;
  CursorOff();
  SetTextWindow(callerWindow.left, callerWindow.top, callerWindow.right, callerWindow.bottom);
  console::SetTextAttr(callerTextAttr);
  currentAttr = callerAttr;
  return os::NormalizeSeparators(text);
}

SaveResult FailSave(std::string_view text) {
  ShowMessage(text);
  WaitAndCloseMessage();
  return SaveResult::kFailed;
}

// The records of a save are gathered and written in large blocks: one
// write per record would make a save of years of days slow.
class RecordWriter {
 public:
  static constexpr size_t kBlockRecords = 512;

  bool Put(const LogRecord& record) {
    std::array<uint8_t, kLogRecordSize> bytes{};
    WriteLogRecord(record, bytes);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    return pending_.size() < kBlockRecords * kLogRecordSize || Flush();
  }
  bool PutList(const LogRecord& head) {
    for (const LogRecord* record = head.next; record != &head; record = record->next) {
      if (!Put(*record)) return false;
    }
    return true;
  }
  bool Flush() {
    bool written = pending_.empty() || os::WriteBlock(dataFile, pending_) == os::kOk;
    pending_.clear();
    return written;
  }

 private:
  std::vector<uint8_t> pending_;
};

// Reads the data file a block of records at a time.
class RecordReader {
 public:
  static constexpr size_t kBlockRecords = 512;

  // False at the end of the whole records or on a read error.
  bool Next(std::span<uint8_t, kLogRecordSize> record) {
    if (next_ == count_) {
      buffer_.resize(kBlockRecords * kLogRecordSize);
      size_t done = 0;
      if (os::ReadBlock(dataFile, buffer_, done) != os::kOk || done == 0) return false;
      count_ = done;
      next_ = 0;
    }
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(next_ * kLogRecordSize), kLogRecordSize, record.begin());
    ++next_;
    return true;
  }

 private:
  std::vector<uint8_t> buffer_;
  size_t count_ = 0;
  size_t next_ = 0;
};

// The whole log, in the order of a save, into the (temporary) data file.
bool WriteLog() {
  RecordWriter writer;
  LogRecord view;
  view.kind = kViewState;
  if (viewHooks.zoomStates != nullptr) {
    const ViewStateFields zoom = viewHooks.zoomStates();
    view.view.mealsZoomed = zoom.mealsZoomed != 0 ? 1 : 0;
    view.view.daysZoomed = zoom.daysZoomed != 0 ? 1 : 0;
    view.view.weeksZoomed = zoom.weeksZoomed != 0 ? 1 : 0;
  }
  if (!writer.Put(view)) return false;
  for (const LogRecord& head : mealLists) {
    if (!writer.PutList(head)) return false;
  }
  UpdateDayEntry();
  // "Out of memory" there has closed the box; the save goes on without
  // the day's entry.
  if (!messageBox.IsOpen()) ShowMessage("Saving . . . ");
  return writer.PutList(dayList) && writer.PutList(weekList) && writer.Flush();
}

bool EntryExists(const std::string& path) { return os::FileExists(path) || os::DirectoryExists(path); }

// A name beside `path` that nothing uses, for the old backup while the
// new file is put in place.
std::string UnusedNameBeside(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int n = 0; n < 100; ++n) {
    std::string candidate = directory + "." + base + "." + std::to_string(n) + ".old";
    if (!EntryExists(candidate)) return candidate;
  }
  return {};
}

// The written temporary file becomes the data file and the previous data
// file the backup. Every step before the last rename can be undone, so a
// failure leaves the data file and its backup as they were.
bool PutInPlace(const std::string& backupName) {
  const std::string target = dataFile.openedPath;
  // A data file named like its own backup has none.
  const bool hasBackup = os::ResolveCase(backupName) != target;
  std::string oldBackup;
  if (hasBackup && os::FileExists(backupName)) {
    oldBackup = UnusedNameBeside(backupName);
    if (oldBackup.empty() || os::RenameFile(backupName, oldBackup) != os::kOk) {
      os::Discard(dataFile);
      return false;
    }
    SetMessage("Making backup");
    // Long enough to be read: the save itself takes a moment only.
    console::Wait(kStatusPauseMs);
  }
  bool movedOld = false;
  if (hasBackup && os::FileExists(target)) {
    if (os::RenameFile(target, backupName) != os::kOk) {
      os::Discard(dataFile);
      // Undoing the steps so far is all that can be tried.
      if (!oldBackup.empty()) os::IgnoreFailure(os::RenameFile(oldBackup, backupName));
      return false;
    }
    movedOld = true;
  }
  if (os::Commit(dataFile) != os::kOk) {
    if (movedOld) os::IgnoreFailure(os::RenameFile(backupName, target));
    if (!oldBackup.empty()) os::IgnoreFailure(os::RenameFile(oldBackup, backupName));
    return false;
  }
  // A leftover old backup is only clutter beside a complete save.
  if (!oldBackup.empty()) os::IgnoreFailure(os::EraseFile(oldBackup));
  return true;
}

// Writes the log under dataFileName (completed with the data path); the
// message box shows "Saving . . . ".
SaveResult WriteDataFile() {
  const os::PathParts parts = SplitAsGiven(dietLog.fileName);
  const std::string directory = parts.directory.empty() ? DataDirectory() : parts.directory;
  const std::string completed = directory + parts.name + parts.extension;
  if (!IsValidDataPath(completed, parts.name)) return FailSave(kInvalidPathText);
  // Beside the file, named as the file is named on the disk.
  const os::PathParts onDisk = SplitAsGiven(os::ResolveCase(completed));
  const std::string backupName = onDisk.directory + onDisk.name + ".bak";

  os::Close(dataFile);
  dietLog.fileName = completed;
  os::NameFile(dataFile, completed);
  if (os::CreateSafely(dataFile, kRecordSize) != os::kOk) return FailSave("Disk file error");
  if (!WriteLog()) {
    os::Discard(dataFile);
    return FailSave("Disk file error");
  }
  if (!PutInPlace(backupName)) return FailSave("Disk file error");
  CloseMessage();
  dietLog.modified = false;
  ShowFileName();
  return SaveResult::kSaved;
}

// Whether the save question before a load lets the load go on: not after
// a save that failed.
bool OfferToSave() {
  if (!dietLog.modified) return true;
  ShowMessage("Save current data?  Y/N ");
  SaveResult result = SaveResult::kCancelled;
  if (UpperKey(ReadKeyCode()) == 'Y') {
    bool messageOpen = true;
    result = SaveDataFile(false, messageOpen);
  }
  if (messageBox.IsOpen()) CloseMessage();
  return result != SaveResult::kFailed;
}

// The first character of a name that a key in the file list started; a
// key that cannot begin a name is dropped. "/" and "." begin paths.
bool CanBeginName(char ch) { return (ch >= '0' && ch <= 'z') || ch == '/' || ch == '.'; }

bool CreateEmptyDataFile(const std::string& path) {
  os::NameFile(dataFile, path);
  const bool created = os::CreateSafely(dataFile, kRecordSize) == os::kOk && os::Commit(dataFile) == os::kOk;
  os::Close(dataFile);
  return created;
}

void CantReadFile(LogRecord* record) {
  ShowMessage("Can't read this file");
  FreeLogRecord(record);
  WaitAndCloseMessage();
  // Saving a part of the log over the whole file would lose the rest, so
  // the log becomes untitled.
  dietLog.fileName = "]";
  ShowFileName();
}

// A date no clock of the program can have made marks a damaged record.
bool IsPlausible(const LogRecord& record) {
  if (record.kind == kViewState) return true;
  const DayNumber date = record.kind == kMealEntry ? record.meal.date : record.totals.date;
  return date >= kEarliestDay && date <= kLatestDay;
}

}  // namespace

void SetLogViewHooks(const LogViewHooks& hooks) { viewHooks = hooks; }

bool IsUntitled() { return dietLog.fileName.empty() || dietLog.fileName == "]"; }

SaveResult SaveDataFile(bool saveAs, bool& messageOpen) {
  if (IsUntitled()) saveAs = true;
  if (saveAs) {
    bool proceed = false;
    SaveDataFileAs(proceed, messageOpen);
    if (!proceed) {
      messageOpen = false;
      return SaveResult::kCancelled;
    }
  }
  // Replaces the text of a box the caller opened.
  ShowMessage("Saving . . . ");
  console::Present();
  const SaveResult result = WriteDataFile();
  messageOpen = false;
  return result;
}

void SaveDataFileAs(bool& proceed, bool& messageOpen) {
  proceed = false;
  ShowMessage("Save as:  ");
  const std::string answer = AskName(22, 18, 75, 20, 2, "");
  messageOpen = false;
  if (answer.empty()) {
    CloseMessage();
    return;
  }
  os::PathParts parts = SplitAsGiven(answer);
  if (parts.extension.empty()) parts.extension = ".DAT";
  const std::string directory = parts.directory.empty() ? DataDirectory() : parts.directory;
  const std::string newName = directory + parts.name + parts.extension;
  if (!IsValidDataPath(newName, parts.name)) {
    SetMessage(kInvalidPathText);
    WaitAndCloseMessage();
    return;
  }
  os::Close(dataFile);
  if (os::FileExists(newName)) {
    SetMessage("File exists. Overwrite?  Y/N  ");
    proceed = UpperKey(ReadKeyCode()) == 'Y';
  } else {
    proceed = true;
  }
  CloseMessage();
  if (proceed) dietLog.fileName = newName;
}

int CheckDataFile(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string directory = slash == std::string_view::npos ? settings.startDirectory : std::string(path.substr(0, slash + 1));
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory.empty()) directory = ".";
  const std::string remembered = os::CurrentDirectory();
  if (os::ChangeDirectory(directory) != os::kOk) return 10;
  os::IgnoreFailure(os::ChangeDirectory(remembered.empty() ? settings.startDirectory : remembered));
  return os::FileExists(path) ? 0 : 1;
}

void ClearAllLogs() {
  ClearMealLists();
  ClearDayList();
  ClearWeekList();
  dayTotals = DayTotals{};
  dayAverages = DayAverages{};
  if (viewHooks.resetViews != nullptr) viewHooks.resetViews();
  CursorOff();
}

void ReadLogRecords(bool& err) {
  err = false;
  mealLinesDrawn = false;
  redrawAfterLoad = false;
  ShowLoadingLabel();
  uint64_t bytes = 0;
  const os::Status sizeError = os::SizeInBytes(dataFile, bytes);
  if (sizeError == os::kOk && bytes < kLogRecordSize) ShowFileName();
  // The end is where the bytes end: a partial last record is a failed read.
  uint64_t offset = 0;
  RecordReader reader;
  while (sizeError != os::kOk || offset < bytes) {
    LogRecord* record = NewLogRecord();
    if (record == nullptr) {
      err = true;
      dietLog.fileName = "]";
      ShowFileName();
      return;
    }
    std::array<uint8_t, kLogRecordSize> raw{};
    if (sizeError != os::kOk || !reader.Next(raw) ||
        ReadLogRecord(raw, *record) != LogReadResult::kOk || !IsPlausible(*record)) {
      CantReadFile(record);
      err = true;
      return;
    }
    offset += kLogRecordSize;
    switch (record->kind) {
      case kViewState:
        if (viewHooks.applyViewState != nullptr) viewHooks.applyViewState(record->view);
        FreeLogRecord(record);
        if (mealLinesDrawn) redrawAfterLoad = true;
        break;
      case kMealEntry: {
        const int64_t daysBefore = int64_t{dietLog.workingDate} - int64_t{record->meal.date};
        if (daysBefore < 0 || daysBefore >= kMealListCount || !LinkMealEntry(record)) {
          FreeLogRecord(record);  // older than the kept days
        } else if (daysBefore == 0) {
          if (viewHooks.appendMealLine != nullptr) viewHooks.appendMealLine(record);
          mealLinesDrawn = true;
        }
        break;
      }
      case kDayEntry:
        InsertDayEntry(record);
        break;
      case kWeekEntry:
        AppendWeekEntry(record);
        break;
    }
  }
}

LoadResult LoadDataFile(std::string& name, bool chosen) {
  const bool picked = !name.empty() && chosen;
  if (!picked) {
    ShowMessage("Load file:  ");
    std::string initial = name;
    if (!initial.empty() && !CanBeginName(initial.front())) initial.erase(0, 1);
    name = AskName(24, 19, 75, 20, 1, initial);
    CloseMessage();
  }
  if (name.empty()) return LoadResult::kCancelled;

  std::string fileName;
  if (picked) {
    fileName = name;  // a name of the data path's listing, as it stands
    name = DataDirectory() + name;
  } else {
    os::PathParts parts = SplitAsGiven(name);
    if (parts.extension.empty()) parts.extension = ".DAT";
    fileName = parts.name;
    name = (parts.directory.empty() ? DataDirectory() : parts.directory) + parts.name + parts.extension;
  }
  if (!IsValidDataPath(name, fileName)) {
    ShowMessage(kInvalidPathText);
    WaitAndCloseMessage();
    return LoadResult::kRefused;
  }

  switch (CheckDataFile(name)) {
    case 10:
      ShowMessage("Disk error. Press any key");
      WaitAndCloseMessage();
      return LoadResult::kDiskError;
    case 1:
      ShowMessage("Create file?  Y/N ");
      if (ReadYesNo() == 'N') {
        dietLog.fileName = "]";
        CloseMessage();
        return LoadResult::kDone;
      }
      os::Close(dataFile);
      if (CreateEmptyDataFile(name)) {
        CloseMessage();
      } else {
        SetMessage(kInvalidPathText);
        WaitAndCloseMessage();
      }
      break;
    default:
      break;
  }

  dietLog.fileName = name;
  os::Close(dataFile);
  CursorOff();
  os::NameFile(dataFile, name);
  if (os::OpenExisting(dataFile, kRecordSize) != os::kOk) {
    ShowMessage("Invalid name or path");
    WaitAndCloseMessage();
    return LoadResult::kDone;
  }
  // Only now: a file that does not open leaves the log, and the day it
  // shows, as they were.
  ResetWorkingDate();
  ClearAllLogs();
  bool err = false;
  ReadLogRecords(err);

  dietLog.modified = false;
  ShowFileName();
  // The current view is drawn whole when the loading drew another one, or
  // a view state came after meal lines and drew the screen over them.
  const bool showingMeals = viewHooks.showingMeals == nullptr || viewHooks.showingMeals();
  if ((!showingMeals || redrawAfterLoad) && viewHooks.redrawCurrentView != nullptr) {
    viewHooks.redrawCurrentView();
  }
  ComputeDayTotals(mealLists[0]);
  if (showingMeals) ShowTotalsLine();
  return err ? LoadResult::kStoppedEarly : LoadResult::kDone;
}

void LoadCommand() {
  if (!OfferToSave()) return;
  std::string name;
  bool chosen = false;
  ChooseDataFile(name, chosen);
  if (name.empty() && chosen) return;  // Esc in the list
  const LoadResult result = LoadDataFile(name, chosen);
  if (result == LoadResult::kDone || result == LoadResult::kDiskError) dietLog.fileName = name;
  ShowFileName();
}

void DirectoryCommand() {
  std::string name;
  bool chosen = false;
  ChooseDataFile(name, chosen);
  if (name.empty()) {
    if (!chosen) {
      ShowMessage("There are no data files");
      WaitAndCloseMessage();
    }
    return;
  }
  // Loading replaces the log: unsaved meals are offered a save first.
  if (!OfferToSave()) return;
  if (LoadDataFile(name, chosen) == LoadResult::kDone && !name.empty()) dietLog.fileName = name;
  ShowFileName();
}

bool QuitQuestion() {
  if (!dietLog.modified) return true;
  ShowMessage("Save this file?  Y/N");
  if (UpperKey(ReadKeyCode()) == 'N') {
    CloseMessage();
    return true;
  }
  bool messageOpen = true;
  const SaveResult result = SaveDataFile(false, messageOpen);
  if (messageBox.IsOpen()) CloseMessage();
  return result != SaveResult::kFailed;
}
