#include "log/log_lists.h"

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
  record->prev->next = record->next;
  record->next->prev = record->prev;
  record->next = nullptr;
  record->prev = nullptr;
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
  while (at != &dayList && at->totals.date >= entry->totals.date) at = at->prev;
  LinkAfter(at, entry);
}

void AppendWeekEntry(LogRecord* entry) { LinkAfter(weekList.prev, entry); }

void ClearList(LogRecord& head) {
  while (head.next != &head) UnlinkAndFree(head.next);
}

void ClearMealLists() {
  for (LogRecord& head : mealLists) ClearList(head);
}

void ClearDayList() { ClearList(dayList); }
void ClearWeekList() { ClearList(weekList); }

uint16_t CountEntries(const LogRecord& head) {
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
