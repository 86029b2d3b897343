// The two dates of the log: `today`, fixed at start-up, and `workingDate`,
// the day whose meals are shown and entered (today - 6 to today). Here the
// start-up check of the clock, the Change Date question, the reading of a
// typed date and the date in the title box.
#pragma once

#include <string_view>

#include "core/daynumber.h"

// Asks for the date while the clock says a year before 1989 (and sets the
// program's date from the answer); then today := workingDate := the date.
void CheckStartupDate();

// Asks for a new working date and returns it; the caller stores it in
// workingDate (and refills the MEALS view when it changed). Anything that
// is not a day of the last seven gives today.
DayNumber EnterWorkingDate();

struct ParsedDate {
  int month = 0;
  int day = 0;
  int year = 0;
  bool ok = false;
};

// Month, day and year of a typed date such as "6-2-91", "06-02-1991",
// "12/25/91", "6-2" (this year) or "1:5:90". A two-digit year is taken in
// the century nearest to referenceYear (the earlier one at 50 years apart).
// No range check: 13-45-91 parses.
ParsedDate ParseDateText(std::string_view text, int referenceYear);
// The same with the year of the program's date.
ParsedDate ParseDateText(std::string_view text);

// The date's text in the title box, at column 65 of row 5, in colorTitles.
void ShowWorkingDate(DayNumber date);

// workingDate := today, shown in the title box unless the view is zoomed.
void ResetWorkingDate();

// The title box is hidden while the current list view is zoomed. The list
// views live above this subsystem, so the program hands in the question at
// start-up; without it the view counts as not zoomed.
using ZoomedQuery = bool (*)();
void SetZoomedQuery(ZoomedQuery query);
