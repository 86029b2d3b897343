// The log kept when the program is ended from outside (SIGTERM, SIGHUP, the
// terminal gone) with changes not saved: written, as safely as a save
// writes, to RESCUE.DAT in the data directory, a normal log that Alt-L
// loads. It never replaces a file: when RESCUE.DAT exists (the user's own,
// or an earlier rescue kept) or the log itself is named so, the next free
// name of RESCUE1.DAT to RESCUE99.DAT is taken.
//
// A rescue also adds its file name to the list RESCUE.LST beside it; the
// next start announces each name listed, then erases the list. So a rescue
// is announced once, however long its file is kept, and a file the user
// calls RESCUE.DAT is never announced. (The list is no .DAT file, so the
// file picker does not show it.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

inline constexpr std::string_view kRescueFileName = "RESCUE.DAT";
inline constexpr std::string_view kRescueListName = "RESCUE.LST";

// Writes the log in memory to a rescue file of the data directory and
// lists it; the name of the file written. The data file of the program is
// closed afterwards: the program is about to end.
os::Result<std::string> WriteRescueLog();
// The rescue files listed and still there, oldest first.
std::vector<std::string> ListedRescues();
// Erases the list once its names have been announced.
os::Status ClearRescueList();
