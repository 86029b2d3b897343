// The state of the log that the whole program shares: the days it covers,
// the data file it belongs to and whether it changed since the last save.
// The log lists themselves are in log_lists.h.
#pragma once

#include <string>

#include "core/daynumber.h"

struct DietLog {
  // The system date at start-up, fixed for the run, and the day whose
  // meals are shown and entered (today - 6 to today).
  DayNumber today = 0;
  DayNumber workingDate = 0;
  // The data file: "]" while untitled.
  std::string fileName = "]";
  bool modified = false;
};

// The one instance; a test starts from `dietLog = DietLog{}`.
extern DietLog dietLog;
