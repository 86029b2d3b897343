// File permissions that a copy carries over from its original.
#pragma once

#include "core/os.h"

namespace os {

// Both files open. Whoever may read `target` may also run it where the
// same class (owner, group, others) may run `source`; a source that nobody
// may run changes nothing. Works on a file made by CreateSafely before its
// Commit, so the file appears with its final permissions.
Status KeepExecutePermission(const RecordFile& source, RecordFile& target);

}  // namespace os
