#include "log/log_lists.h"

#include <algorithm>
#include <optional>

#include "core/memory.h"
#include "log/diet_log.h"

namespace {

constexpr LogRecord EmptyHead(LogRecord* self, LogKind kind) {
  LogRecord head;
  head.next = self;
  head.prev = self;
  head.kind = kind;
  return head;
}

constexpr LogRecord MealListHead(LogRecord* self) {
  LogRecord head = EmptyHead(self, kMealEntry);
  head.meal.foodName.Assign("List Head");
  return head;
}

// Links `entry` in right after `after`.
void LinkAfter(LogRecord* after, LogRecord* entry) {
  entry->prev = after;
  entry->next = after->next;
  after->next->prev = entry;
  after->next = entry;
}

void Detach(LogRecord* record) {
  record->prev->next = record->next;
  record->next->prev = record->prev;
  record->next = nullptr;
  record->prev = nullptr;
}

// The day list's count and unchanged lead (log_lists.h), and the position
// of one entry, so that deleting a run of days from its lowest line up
// finds each next one's position at once.
struct DayListLedger {
  uint32_t entries = 0;
  uint32_t unchangedLead = 0;
  const LogRecord* known = nullptr;
  uint32_t knownPosition = 0;
};
DayListLedger dayLedger;

void EndLeadAt(uint32_t position) { dayLedger.unchangedLead = std::min(dayLedger.unchangedLead, position); }

// The 0-based position of an entry of the day list, looked for from both
// of its sides at once, so that one near either end is found in a few
// steps; nothing when the record is not in the day list.
std::optional<uint32_t> DayPosition(const LogRecord* day) {
  if (day == dayLedger.known) return dayLedger.knownPosition;
  if (day->next == nullptr || day->prev == nullptr) return std::nullopt;
  const LogRecord* back = day;
  const LogRecord* ahead = day;
  for (uint32_t steps = 0; steps < dayLedger.entries; ++steps) {
    if (back->prev == &dayList) return steps;
    if (ahead->next == &dayList) return dayLedger.entries - 1 - steps;
    back = back->prev;
    ahead = ahead->next;
  }
  return std::nullopt;
}

}  // namespace

// Constant-initialised, so the lists are valid before any code runs. The
// heads point at themselves; constant evaluation accepts taking those
// addresses, which clang's -Wuninitialized does not see.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wuninitialized"
#endif
constinit std::array<LogRecord, kMealListCount> mealLists = {
    MealListHead(&mealLists[0]), MealListHead(&mealLists[1]), MealListHead(&mealLists[2]),
    MealListHead(&mealLists[3]), MealListHead(&mealLists[4]), MealListHead(&mealLists[5]),
    MealListHead(&mealLists[6]),
};
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
constinit LogRecord dayList = EmptyHead(&dayList, kDayEntry);
constinit LogRecord weekList = EmptyHead(&weekList, kWeekEntry);

int16_t DaysBefore(DayNumber date) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(dietLog.today) - static_cast<uint32_t>(date)));
}

LogRecord* NewLogRecord() { return memory::New<LogRecord>(); }

void FreeLogRecord(LogRecord* record) { memory::Delete(record); }

void UnlinkLogRecord(LogRecord* record) {
  if (record == nullptr || record->next == nullptr || record->prev == nullptr) return;
  if (record->kind == kDayEntry && record != &dayList) {
    if (const std::optional<uint32_t> position = DayPosition(record)) {
      EndLeadAt(*position);
      --dayLedger.entries;
      // The entry above takes this one's place: the next line of a run
      // deleted upward.
      dayLedger.known = *position > 0 ? record->prev : nullptr;
      dayLedger.knownPosition = *position > 0 ? *position - 1 : 0;
    }
  }
  Detach(record);
}

void UnlinkAndFree(LogRecord* record) {
  UnlinkLogRecord(record);
  FreeLogRecord(record);
}

bool LinkMealEntry(LogRecord* entry) {
  // The full difference, so a date far in the past cannot wrap onto a kept day.
  const int64_t daysBefore = int64_t{dietLog.today} - int64_t{entry->meal.date};
  if (daysBefore < 0 || daysBefore >= kMealListCount) return false;
  LogRecord& head = mealLists[static_cast<size_t>(daysBefore)];
  LinkAfter(head.prev, entry);
  return true;
}

void InsertDayEntry(LogRecord* entry) {
  LogRecord* at = dayList.prev;
  uint32_t after = 0;  // entries that end up after the new one
  while (at != &dayList && at->totals.date >= entry->totals.date) {
    at = at->prev;
    ++after;
  }
  LinkAfter(at, entry);
  const uint32_t position = dayLedger.entries - std::min(after, dayLedger.entries);
  ++dayLedger.entries;
  EndLeadAt(position);
  dayLedger.known = entry;
  dayLedger.knownPosition = position;
}

void MergeDayEntries(std::span<LogRecord* const> sorted) {
  if (sorted.empty()) return;
  LogRecord* at = dayList.next;
  for (LogRecord* entry : sorted) {
    while (at != &dayList && at->totals.date < entry->totals.date) at = at->next;
    LinkAfter(at->prev, entry);
  }
  dayLedger.entries += static_cast<uint32_t>(sorted.size());
  dayLedger.unchangedLead = 0;
  dayLedger.known = nullptr;
}

void AppendWeekEntry(LogRecord* entry) { LinkAfter(weekList.prev, entry); }

void ClearList(LogRecord& head) {
  while (head.next != &head) {
    LogRecord* first = head.next;
    Detach(first);
    FreeLogRecord(first);
  }
  if (&head == &dayList) dayLedger = DayListLedger{};
}

void ClearMealLists() {
  for (LogRecord& head : mealLists) ClearList(head);
}

void ClearDayList() { ClearList(dayList); }
void ClearWeekList() { ClearList(weekList); }

uint16_t CountEntries(const LogRecord& head) {
  if (&head == &dayList) return static_cast<uint16_t>(dayLedger.entries);
  uint16_t count = 0;
  for (const LogRecord* at = head.next; at != &head; at = at->next) ++count;
  return count;
}

bool IsEmptyList(const LogRecord& head) { return head.next == &head; }

LogRecord* FindDayEntry() { return FindDayEntryOf(dietLog.workingDate); }

LogRecord* FindDayEntryOf(DayNumber date) {
  for (LogRecord* at = dayList.prev; at != &dayList; at = at->prev) {
    if (at->totals.date == date) return at;
  }
  return nullptr;
}

uint32_t DayEntryCount() { return dayLedger.entries; }

void NoteDayEntryChanged(const LogRecord& day) {
  if (const std::optional<uint32_t> position = DayPosition(&day)) {
    EndLeadAt(*position);
  } else {
    dayLedger.unchangedLead = 0;
  }
}

uint32_t UnchangedDayLead() { return dayLedger.unchangedLead; }

void DaySumsBroughtUpToDate() { dayLedger.unchangedLead = dayLedger.entries; }
