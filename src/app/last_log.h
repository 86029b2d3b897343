// The log last loaded or saved, remembered from one run to the next in the
// state file "last-log" (its full path and a line end).
#pragma once

#include <optional>
#include <string>

// Remembers the log at `path` (made absolute). Where the state file cannot
// be written, nothing is said: the log itself is safe either way.
void RememberLastLog(const std::string& path);
// The path remembered, when there is one and its file is still there.
std::optional<std::string> LastLogToReopen();
// The name to load it by: the full path, or, when that is longer than a
// data file's name may be and the file lies in the current directory, the
// path from there.
std::string NameToLoad(const std::string& fullPath);
