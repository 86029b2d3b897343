// The in-memory log: seven meal lists (list k holds the meals dated
// today - k), the day list in date order and the week list. Each list is
// circular and doubly linked through a head record of its own, which holds
// no entry; an empty list's head links to itself. The heads live for the
// whole run; every entry comes from NewLogRecord and belongs to one list,
// and whoever unlinks an entry frees it.
#pragma once

#include <array>
#include <cstdint>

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

// The number of entries after the head (wraps at 65536).
uint16_t CountEntries(const LogRecord& head);
bool IsEmptyList(const LogRecord& head);

// The day entry of workingDate, looked for from the latest entry back;
// nullptr when there is none.
LogRecord* FindDayEntry();
// The same for any date.
LogRecord* FindDayEntryOf(DayNumber date);
