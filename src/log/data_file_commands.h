// The commands of the data file: saving (under a name asked for when
// needed), loading a file named or picked from the data path, and the
// save question before quitting. They ask and show; the file work itself
// is in data_file.h.
#pragma once

#include <string>
#include <string_view>

enum class [[nodiscard]] SaveResult { kSaved, kCancelled, kFailed };

// Saves the log into dietLog.fileName, asking for a name first when saveAs
// is set or the log is untitled. The new contents go to a temporary file;
// only when that is complete does the previous file become the backup, so
// a failure ("Disk file error") leaves the file and its backup as they
// were. A message box the caller left open with a question has its text
// replaced by the save's messages; the box is closed on return.
SaveResult SaveDataFile(bool saveAs);

enum class [[nodiscard]] LoadResult {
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

// The file named on the command line, loaded before the first key as the
// Load command would load it; a file that does not exist yet is not
// created, but its name is kept, so the first save makes it. A damaged
// file leaves an empty, untitled log.
LoadResult LoadFileAtStart(std::string_view typed);

// Alt-L and File > Load File: offers to save unsaved meals, lets the user
// pick a data file and loads it.
void LoadCommand();
// File > Directory: picks a data file of the data path and loads it,
// offering to save unsaved meals once a file is picked.
void DirectoryCommand();
// The save question before the menus' quit: N saves nothing, any other key
// saves. False when the save failed: the program must not end then.
[[nodiscard]] bool QuitQuestion();
