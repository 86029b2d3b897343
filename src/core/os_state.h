// The program's own small state files (the log to reopen, ...), kept in
// the user's state directory: ${XDG_STATE_HOME:-~/.local/state}/zelvora.
// They are the user's, not the log's: nothing of them goes into the data
// directory or ZELVORA.CFG.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace os {

// The directory of the state files; empty when neither XDG_STATE_HOME
// (an absolute path) nor HOME tells where it is.
std::string StateDirectory();
// The whole text of the state file `name`; kFileNotFound when there is none.
Result<std::string> ReadStateFile(std::string_view name);
// Replaces the state file `name` by `text` in one rename, making the state
// directory (0700) first when needed. Never a half-written file.
Status WriteStateFile(std::string_view name, std::string_view text);
// The path made absolute against the current directory, "." and ".."
// parts taken out; an empty path stays empty.
std::string AbsolutePath(std::string_view path);

}  // namespace os
