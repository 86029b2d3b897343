// The two commands that save the configuration: each shows its message
// while zelvora.cfg is written and reports a failed write.
#pragma once

#include "core/result.h"

// A failure is reported ("Disk file error", then a key) and leaves
// configRecord as it was; the file error code comes back, 0 on success.
os::Status SaveColors();
// As SaveColors, with a short pause on success so the message is seen.
os::Status SaveOptions();
