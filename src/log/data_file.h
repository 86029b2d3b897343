// The diet data file: the whole log as 54-byte records (a view state, the
// meals of today back to six days before, the day list, the week list),
// saved over its previous version, which becomes the backup (".bak"), and
// loaded back into the lists. Also the commands that pick a data file from
// the data path and the save question before quitting.
#pragma once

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
};
void SetLogViewHooks(const LogViewHooks& hooks);

inline constexpr size_t kMaxPathLength = 79;

// "]" while untitled; an empty name counts as untitled too.
bool IsUntitled();

enum class SaveResult { kSaved, kCancelled, kFailed };

// Saves the log into dataFileName, asking for a name first when saveAs is
// set or the log is untitled. The new contents go to a temporary file;
// only when that is complete does the previous file become the backup, so
// a failure ("Disk file error") leaves the file and its backup as they
// were. messageOpen: the caller has the message box open with a question,
// whose text the save's messages replace; false again on return.
SaveResult SaveDataFile(bool saveAs, bool& messageOpen);
// Asks for the name to save under (and whether to overwrite a file of
// that name); dataFileName takes it when proceed.
void SaveDataFileAs(bool& proceed, bool& messageOpen);

enum class LoadResult {
  kCancelled,     // no name was given: nothing changed
  kRefused,       // the name does not make a valid path: nothing changed
  kDiskError,     // its directory cannot be entered: the lists are unchanged
  kDone,          // loaded, or the file was not read (lists unchanged)
  kStoppedEarly,  // the file is damaged or memory ran out: what was read
                  // stays, and the log is untitled
};

// Loads the named data file; chosen: the name was picked from the list
// (otherwise the rest of the name is asked for). The name comes back
// completed (directory and extension).
LoadResult LoadDataFile(std::string& name, bool chosen);
// 0: the file exists; 1: it does not; 10: its directory cannot be entered.
int CheckDataFile(std::string_view path);
// Reads the open data file into the lists, which ClearAllLogs emptied.
// err: the reading stopped early (the reason has been shown).
void ReadLogRecords(bool& err);
// Empties every log list and the three views.
void ClearAllLogs();

// Alt-L and File > Load File: offers to save unsaved meals, lets the user
// pick a data file and loads it.
void LoadCommand();
// File > Directory: picks a data file of the data path and loads it,
// offering to save unsaved meals once a file is picked.
void DirectoryCommand();
// The save question before the menus' quit: N saves nothing, any other key
// saves. False when the save failed: the program must not end then.
bool QuitQuestion();
