#include "log/data_file_commands.h"

#include <string_view>

#include "core/console.h"
#include "core/key_codes.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/file_name_label.h"
#include "log/log_lists.h"
#include "log/log_messages.h"
#include "log/totals.h"
#include "log/working_date.h"
#include "screen/file_picker.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"

namespace {

// How long a status text of a save stays readable.
constexpr int kStatusPauseMs = 400;

constexpr std::string_view kInvalidPathText = "Invalid path or file name";
constexpr std::string_view kSavingText = "Saving . . . ";
constexpr std::string_view kDiskFileErrorText = "Disk file error";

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

// The log is now the file under dietLog.fileName, loaded or saved whole.
void NoteFileUsed() {
  const LogViewHooks& hooks = LogViewHooksInUse();
  if (hooks.logFileUsed != nullptr) hooks.logFileUsed(dietLog.fileName);
}

SaveResult FailSave(std::string_view text) {
  ShowMessageAndWait(text);
  return SaveResult::kFailed;
}

// Asks for the name to save under (and whether to overwrite a file of
// that name); dietLog.fileName takes it when the save is to go on.
bool AskSaveAsName() {
  ShowMessage("Save as:  ");
  const std::string answer = AskName(22, 18, 75, 20, 2, "");
  if (answer.empty()) {
    CloseMessage();
    return false;
  }
  const CompletedName newName = CompletedDataName(answer);
  if (!newName.valid) {
    SetMessage(kInvalidPathText);
    WaitAndCloseMessage();
    return false;
  }
  os::Close(dataFile);
  bool proceed = true;
  if (os::FileExists(newName.path)) {
    SetMessage("File exists. Overwrite?  Y/N  ");
    proceed = UpperKey(ReadKeyCode()) == 'Y';
  }
  CloseMessage();
  if (proceed) dietLog.fileName = newName.path;
  return proceed;
}

// Writes the log under dietLog.fileName (completed with the data path),
// step by step; the message box shows "Saving . . . " throughout.
SaveResult WriteDataFile() {
  const std::optional<SaveTarget> target = SaveTargetFor(dietLog.fileName);
  if (!target) return FailSave(kInvalidPathText);
  dietLog.fileName = target->path;
  if (!CreateTemporaryDataFile(*target).ok()) return FailSave(kDiskFileErrorText);
  if (!WriteMealRecords().ok()) return FailSave(kDiskFileErrorText);
  if (!UpdateDayEntry().ok()) {
    // The save goes on without the day's entry, its box open again.
    ShowOutOfMemory();
    ShowMessage(kSavingText);
  }
  if (!WriteTotalRecords().ok()) return FailSave(kDiskFileErrorText);
  const os::Result<std::string> asideBackup = SetBackupAside(*target);
  if (!asideBackup.ok()) return FailSave(kDiskFileErrorText);
  if (!asideBackup->empty()) {
    SetMessage("Making backup");
    // Long enough to be read: the save itself takes a moment only.
    console::Wait(kStatusPauseMs);
  }
  if (!PutNewFileInPlace(*target, *asideBackup).ok()) return FailSave(kDiskFileErrorText);
  CloseMessage();
  dietLog.modified = false;
  ShowFileName();
  NoteFileUsed();
  return SaveResult::kSaved;
}

// Whether the save question before a load lets the load go on: not after
// a save that failed.
bool OfferToSave() {
  if (!dietLog.modified) return true;
  ShowMessage("Save current data?  Y/N ");
  SaveResult result = SaveResult::kCancelled;
  if (UpperKey(ReadKeyCode()) == 'Y') result = SaveDataFile(false);
  if (messageBox.IsOpen()) CloseMessage();
  return result != SaveResult::kFailed;
}

// The first character of a name that a key in the file list started; a
// key that cannot begin a name is dropped. "/" and "." begin paths.
bool CanBeginName(char ch) { return (ch >= '0' && ch <= 'z') || ch == '/' || ch == '.'; }

// Reading stopped early: saving a part of the log over the whole file
// would lose the rest, so the log becomes untitled.
void ReportStoppedRead(LogReadStop stop) {
  if (stop == LogReadStop::kOutOfMemory) {
    ShowOutOfMemory();
  } else {
    ShowMessageAndWait("Can't read this file");
  }
  dietLog.fileName = "]";
  ShowFileName();
}

// The open data file read into the emptied lists, the loading label shown
// meanwhile; the view drawn again when the reading drew over it.
LoadResult ReadIntoLists() {
  ResetWorkingDate();
  ClearAllLogs();
  CursorOff();
  ShowLoadingLabel();
  if (!DataFileHoldsARecord()) ShowFileName();
  const LogReadOutcome outcome = ReadLogRecords();
  if (outcome.StoppedEarly()) ReportStoppedRead(outcome.stop);

  dietLog.modified = false;
  ShowFileName();
  // The current view is drawn whole when the loading drew another one, or
  // a view state came after meal lines and drew the screen over them.
  const LogViewHooks& hooks = LogViewHooksInUse();
  const bool showingMeals = hooks.showingMeals == nullptr || hooks.showingMeals();
  if ((!showingMeals || outcome.viewDrawnOverMeals) && hooks.redrawCurrentView != nullptr) {
    hooks.redrawCurrentView();
  }
  ComputeDayTotals(mealLists[0]);
  if (showingMeals) ShowTotalsLine();
  if (outcome.StoppedEarly()) return LoadResult::kStoppedEarly;
  NoteFileUsed();
  return LoadResult::kDone;
}

// The completed name made the current file, opened and read.
LoadResult OpenAndRead(const std::string& name) {
  dietLog.fileName = name;
  CursorOff();
  if (!OpenDataFile(name).ok()) {
    ShowMessageAndWait("Invalid name or path");
    return LoadResult::kDone;
  }
  // Only now: a file that does not open leaves the log, and the day it
  // shows, as they were.
  return ReadIntoLists();
}

}  // namespace

SaveResult SaveDataFile(bool saveAs) {
  if (IsUntitled()) saveAs = true;
  if (saveAs && !AskSaveAsName()) return SaveResult::kCancelled;
  // Replaces the text of a box the caller opened.
  ShowMessage(kSavingText);
  console::Present();
  return WriteDataFile();
}

LoadResult LoadDataFile(std::string& name, bool chosen) {
  const bool picked = !name.empty() && chosen;
  if (!picked) {
    ShowMessage("Load file:  ");
    std::string initial = name;
    if (!initial.empty() && static_cast<uint8_t>(initial.front()) >= 0x80) RefuseCharacter();  // no ASCII
    if (!initial.empty() && !CanBeginName(initial.front())) initial.erase(0, 1);
    name = AskName(24, 19, 75, 20, 1, initial);
    CloseMessage();
  }
  if (name.empty()) return LoadResult::kCancelled;

  bool valid = false;
  if (picked) {
    // A name of the data path's listing, as it stands.
    valid = IsValidDataPath(DataDirectory() + name, name);
    name = DataDirectory() + name;
  } else {
    const CompletedName completed = CompletedDataName(name);
    valid = completed.valid;
    name = completed.path;
  }
  if (!valid) {
    ShowMessageAndWait(kInvalidPathText);
    return LoadResult::kRefused;
  }

  switch (CheckDataFile(name)) {
    case DataFileCheck::kDirectoryUnreachable:
      ShowMessageAndWait("Disk error. Press any key");
      return LoadResult::kDiskError;
    case DataFileCheck::kMissing:
      ShowMessage("Create file?  Y/N ");
      if (ReadYesNo() == 'N') {
        dietLog.fileName = "]";
        CloseMessage();
        return LoadResult::kDone;
      }
      if (CreateEmptyDataFile(name).ok()) {
        CloseMessage();
      } else {
        SetMessage(kInvalidPathText);
        WaitAndCloseMessage();
      }
      break;
    case DataFileCheck::kExists:
      break;
  }

  return OpenAndRead(name);
}

LoadResult LoadFileAtStart(std::string_view typed) {
  // A path of the command line is a native one: a backslash is part of a name.
  const CompletedName completed = CompletedDataName(typed);
  if (!completed.valid) {
    ShowMessageAndWait(kInvalidPathText);
    return LoadResult::kRefused;
  }
  LoadResult result = LoadResult::kDone;
  switch (CheckDataFile(completed.path)) {
    case DataFileCheck::kDirectoryUnreachable:
      ShowMessageAndWait("Disk error. Press any key");
      dietLog.fileName = completed.path;
      result = LoadResult::kDiskError;
      break;
    case DataFileCheck::kMissing:
      // Named on purpose: the log starts empty and its first save makes it.
      dietLog.fileName = completed.path;
      break;
    case DataFileCheck::kExists:
      result = OpenAndRead(completed.path);
      break;
  }
  if (result == LoadResult::kStoppedEarly) {
    // Part of a damaged file would pass for the whole log: start empty
    // (and untitled, so no save goes over the file).
    ClearAllLogs();
    ComputeDayTotals(mealLists[0]);
    const LogViewHooks& hooks = LogViewHooksInUse();
    if (hooks.showingMeals == nullptr || hooks.showingMeals()) ShowTotalsLine();
  }
  ShowFileName();
  return result;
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
      ShowMessageAndWait("There are no data files");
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
  const SaveResult result = SaveDataFile(false);
  if (messageBox.IsOpen()) CloseMessage();
  return result != SaveResult::kFailed;
}
