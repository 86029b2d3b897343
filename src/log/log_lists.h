// The in-memory log: seven meal lists (list k holds the meals dated
// today - k), the day list in date order and the week list. Each list is
// circular and doubly linked through a head record of its own, which holds
// no entry; an empty list's head links to itself. The heads live for the
// whole run; every entry comes from NewLogRecord and belongs to one list,
// and whoever unlinks an entry frees it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/daynumber.h"
#include "log/log_record.h"

inline constexpr int kMealListCount = 7;

extern std::array<LogRecord, kMealListCount> mealLists;
extern LogRecord dayList;
extern LogRecord weekList;

// today - date as a 16-bit signed number: the meal list of that date.
int16_t DaysBefore(DayNumber date);

// A cleared record from the allocator, or nullptr when memory is short
// (the command that wanted it tells the user: log_messages.h).
LogRecord* NewLogRecord();
void FreeLogRecord(LogRecord* record);

// Takes an entry out of its list; its links are cleared.
void UnlinkLogRecord(LogRecord* record);
void UnlinkAndFree(LogRecord* record);

// Appends a meal entry to the list of its date. A date that is not one of
// the seven kept days is not linked (false); the caller still owns it.
bool LinkMealEntry(LogRecord* entry);
// Into dayList by date; an entry dated like existing ones goes before them.
void InsertDayEntry(LogRecord* entry);
void AppendWeekEntry(LogRecord* entry);

// Unlink and free every entry, keeping the heads.
void ClearList(LogRecord& head);
void ClearMealLists();
void ClearDayList();
void ClearWeekList();

// The number of entries after the head (wraps at 65536); the day list's
// is known without a walk.
uint16_t CountEntries(const LogRecord& head);
bool IsEmptyList(const LogRecord& head);

// The day entry of workingDate, looked for from the latest entry back;
// nullptr when there is none.
LogRecord* FindDayEntry();
// The same for any date.
LogRecord* FindDayEntryOf(DayNumber date);

// Entries of the day list in date order (entries of one date in the order
// given), merged into it: each goes before the entries of its date.
void MergeDayEntries(std::span<LogRecord* const> sorted);

// ---- What the day list knows of itself ----------------------------------
// A long log's figures are kept up to date from the point of a change on,
// not recomputed over every day: the list counts its entries and keeps,
// for whoever sums over it, how many of its first entries are unchanged
// since the sums were last brought up to date. Linking, unlinking and
// clearing keep both; a change to a day entry's figures is reported with
// NoteDayEntryChanged.

uint32_t DayEntryCount();
// The day's figures changed (or are about to): the unchanged lead ends
// before it.
void NoteDayEntryChanged(const LogRecord& day);
uint32_t UnchangedDayLead();
// The sums cover the whole list again.
void DaySumsBroughtUpToDate();
