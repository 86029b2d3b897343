#include "log/data_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/daynumber.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/user_settings.h"

os::RecordFile dataFile;

namespace {

constexpr uint16_t kRecordSize = static_cast<uint16_t>(kLogRecordSize);

LogViewHooks viewHooks;

// Day and week entries are only ever dated by the program's clock, which
// keeps to these years; anything else is a damaged record.
const DayNumber kEarliestDay = DayNumberOfDate(1979, 12, 1);
const DayNumber kLatestDay = DayNumberOfDate(2099, 12, 31);

// The records of a save are gathered and written in large blocks: one
// write per record would make a save of years of days slow.
class RecordWriter {
 public:
  static constexpr size_t kBlockRecords = 512;

  os::Status Put(const LogRecord& record) {
    std::array<uint8_t, kLogRecordSize> bytes{};
    WriteLogRecord(record, bytes);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    if (pending_.size() < kBlockRecords * kLogRecordSize) return os::kOk;
    return Flush();
  }
  os::Status PutList(const LogRecord& head) {
    for (const LogRecord* record = head.next; record != &head; record = record->next) {
      if (const os::Status written = Put(*record); !written.ok()) return written;
    }
    return os::kOk;
  }
  os::Status Flush() {
    const os::Status written = pending_.empty() ? os::Status::Ok() : os::WriteBlock(dataFile, pending_);
    pending_.clear();
    return written;
  }

  void Drop() { pending_.clear(); }

 private:
  std::vector<uint8_t> pending_;
};

// The records of the save under way: the steps of a save add to it, and
// the last step writes what is left.
RecordWriter saveWriter;

// Reads the data file a block of records at a time.
class RecordReader {
 public:
  static constexpr size_t kBlockRecords = 512;

  // False at the end of the whole records or on a read error.
  bool Next(std::span<uint8_t, kLogRecordSize> record) {
    if (next_ == count_) {
      buffer_.resize(kBlockRecords * kLogRecordSize);
      size_t done = 0;
      if (os::ReadBlock(dataFile, buffer_, done) != os::kOk || done == 0) return false;
      count_ = done;
      next_ = 0;
    }
    std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(next_ * kLogRecordSize), kLogRecordSize, record.begin());
    ++next_;
    return true;
  }

 private:
  std::vector<uint8_t> buffer_;
  size_t count_ = 0;
  size_t next_ = 0;
};

// A failed write leaves nothing of the temporary file behind.
os::Status DiscardOnFailure(os::Status written) {
  if (!written.ok()) {
    saveWriter.Drop();
    os::Discard(dataFile);
  }
  return written;
}

// A data file named like its own backup has none.
bool HasBackup(const SaveTarget& target) { return os::ResolveCase(target.backupPath) != dataFile.openedPath; }

// A date no clock of the program can have made marks a damaged record.
bool IsPlausible(const LogRecord& record) {
  if (record.kind == kViewState) return true;
  const DayNumber date = record.kind == kMealEntry ? record.meal.date : record.totals.date;
  return date >= kEarliestDay && date <= kLatestDay;
}

}  // namespace

void SetLogViewHooks(const LogViewHooks& hooks) { viewHooks = hooks; }
const LogViewHooks& LogViewHooksInUse() { return viewHooks; }

bool IsUntitled() { return dietLog.fileName.empty() || dietLog.fileName == "]"; }

std::string DataDirectory() {
  std::string directory = os::NormalizeSeparators(settings.dataPath);
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

os::PathParts SplitAsGiven(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view file = path.substr(nameStart);
  os::PathParts parts;
  parts.directory = std::string(path.substr(0, nameStart));
  const size_t firstNonDot = file.find_first_not_of('.');
  const size_t dot = file.rfind('.');
  if (firstNonDot == std::string_view::npos || dot == std::string_view::npos || dot < firstNonDot) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.extension = std::string(file.substr(dot));
  }
  return parts;
}

bool IsValidDataPath(std::string_view path, std::string_view name) {
  return !name.empty() && path.size() <= kMaxPathLength;
}

CompletedName CompletedDataName(std::string_view typed) {
  os::PathParts parts = SplitAsGiven(typed);
  if (parts.extension.empty()) parts.extension = ".DAT";
  CompletedName completed;
  completed.path = (parts.directory.empty() ? DataDirectory() : parts.directory) + parts.name + parts.extension;
  completed.valid = IsValidDataPath(completed.path, parts.name);
  return completed;
}

std::optional<SaveTarget> SaveTargetFor(std::string_view fileName) {
  const os::PathParts parts = SplitAsGiven(fileName);
  const std::string directory = parts.directory.empty() ? DataDirectory() : parts.directory;
  SaveTarget target;
  target.path = directory + parts.name + parts.extension;
  if (!IsValidDataPath(target.path, parts.name)) return std::nullopt;
  // Through a link, the backup goes beside the file the link leads to.
  const os::PathParts onDisk = SplitAsGiven(os::FollowLink(target.path));
  target.backupPath = onDisk.directory + onDisk.name + ".bak";
  return target;
}

os::Status CreateTemporaryDataFile(const SaveTarget& target) {
  os::Close(dataFile);
  os::NameFile(dataFile, target.path);
  saveWriter.Drop();
  // What saves killed before their end left beside this log goes first.
  os::RemoveLeftovers(target.path);
  os::RemoveLeftovers(target.backupPath);
  return os::CreateSafely(dataFile, kRecordSize);
}

os::Status WriteMealRecords() {
  LogRecord view;
  view.kind = kViewState;
  if (viewHooks.zoomStates != nullptr) {
    const ViewStateFields zoom = viewHooks.zoomStates();
    view.view.mealsZoomed = zoom.mealsZoomed != 0 ? 1 : 0;
    view.view.daysZoomed = zoom.daysZoomed != 0 ? 1 : 0;
    view.view.weeksZoomed = zoom.weeksZoomed != 0 ? 1 : 0;
  }
  os::Status written = saveWriter.Put(view);
  for (const LogRecord& head : mealLists) {
    if (written.ok()) written = saveWriter.PutList(head);
  }
  return DiscardOnFailure(written);
}

os::Status WriteTotalRecords() {
  os::Status written = saveWriter.PutList(dayList);
  if (written.ok()) written = saveWriter.PutList(weekList);
  if (written.ok()) written = saveWriter.Flush();
  // On the disk before any name changes: the backup and the rename rely
  // on a complete new file.
  if (written.ok()) written = os::Sync(dataFile);
  return DiscardOnFailure(written);
}

os::Result<std::string> SetBackupAside(const SaveTarget& target) {
  if (!HasBackup(target) || !os::FileExists(target.backupPath)) return std::string();
  // A second name for the old backup, which itself stays in place until
  // the new one replaces it, so that a failed save can put it back.
  std::string aside = os::TemporaryNameFor(os::ResolveCase(target.backupPath));
  if (const os::Status kept = os::LinkOrCopy(target.backupPath, aside); !kept.ok()) {
    os::Discard(dataFile);
    return kept;
  }
  return aside;
}

os::Status PutNewFileInPlace(const SaveTarget& target, const std::string& asideBackup) {
  const std::string current = dataFile.openedPath;
  const bool backingUp = HasBackup(target) && os::FileExists(current);
  // Every step below only ever replaces a complete file by another: the
  // data file is never missing and the backup never partial.
  auto dropAside = [&] {
    if (!asideBackup.empty()) os::IgnoreFailure(os::EraseFile(asideBackup));
  };
  if (backingUp) {
    // The data file gets a second name, which then replaces the backup.
    const std::string fresh = os::TemporaryNameFor(os::ResolveCase(target.backupPath));
    os::Status backedUp = os::LinkOrCopy(current, fresh);
    if (backedUp.ok()) backedUp = os::RenameFile(fresh, target.backupPath);
    if (!backedUp.ok()) {
      // Undoing the steps so far is all that can be tried.
      if (os::FileExists(fresh)) os::IgnoreFailure(os::EraseFile(fresh));
      os::Discard(dataFile);
      dropAside();
      return backedUp;
    }
    // A rename between two names of one file (a save killed between its
    // renames left the backup a name of the data file) changes nothing.
    if (os::FileExists(fresh)) os::IgnoreFailure(os::EraseFile(fresh));
    // Best effort: the backup is whole under either name after a crash.
    os::IgnoreFailure(os::SyncDirectory(target.backupPath));
  }
  if (const os::Status committed = os::Commit(dataFile); !committed.ok()) {
    // The backup as it was before the save; the data file never changed.
    // Undoing is all that can be tried.
    if (backingUp && !asideBackup.empty()) {
      os::IgnoreFailure(os::RenameFile(asideBackup, target.backupPath));
    } else if (backingUp) {
      os::IgnoreFailure(os::EraseFile(target.backupPath));  // a second name of the data file only
    }
    dropAside();
    return committed;
  }
  dropAside();
  return os::kOk;
}

DataFileCheck CheckDataFile(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string directory = slash == std::string_view::npos ? settings.startDirectory : std::string(path.substr(0, slash + 1));
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  if (directory.empty()) directory = ".";
  const std::string remembered = os::CurrentDirectory();
  if (os::ChangeDirectory(directory) != os::kOk) return DataFileCheck::kDirectoryUnreachable;
  // Back where it was: the check entered the directory only to test it.
  os::IgnoreFailure(os::ChangeDirectory(remembered.empty() ? settings.startDirectory : remembered));
  return os::FileExists(path) ? DataFileCheck::kExists : DataFileCheck::kMissing;
}

os::Status CreateEmptyDataFile(const std::string& path) {
  os::Close(dataFile);
  os::NameFile(dataFile, path);
  os::Status created = os::CreateSafely(dataFile, kRecordSize);
  if (created.ok()) created = os::Commit(dataFile);
  os::Close(dataFile);
  return created;
}

os::Status OpenDataFile(const std::string& path) {
  os::Close(dataFile);
  os::NameFile(dataFile, path);
  return os::OpenExisting(dataFile, kRecordSize);
}

bool DataFileHoldsARecord() {
  uint64_t bytes = 0;
  return os::SizeInBytes(dataFile, bytes) != os::kOk || bytes >= kLogRecordSize;
}

void ClearAllLogs() {
  ClearMealLists();
  ClearDayList();
  ClearWeekList();
  dayTotals = DayTotals{};
  dayAverages = DayAverages{};
  ForgetChangedDays();
  if (viewHooks.resetViews != nullptr) viewHooks.resetViews();
}

namespace {

// The day entries of a load, linked into the day list in one pass when
// the reading ends (however it ends). Sorting once keeps a load linear in
// the file's length whatever the order of its days; entries of one date
// end in the order InsertDayEntry gives them, the later read first.
class DayEntryCollector {
 public:
  DayEntryCollector() = default;
  DayEntryCollector(const DayEntryCollector&) = delete;
  DayEntryCollector& operator=(const DayEntryCollector&) = delete;
  ~DayEntryCollector() { LinkAll(); }

  void Add(LogRecord* entry) { read_.push_back(entry); }

 private:
  // Merged with what the list held already: before entries of their date.
  void LinkAll() {
    // A file the program saved holds its days in date order already.
    const bool inDateOrder = std::adjacent_find(read_.begin(), read_.end(), [](const LogRecord* a, const LogRecord* b) {
                               return a->totals.date >= b->totals.date;
                             }) == read_.end();
    if (!inDateOrder) SortByDate();
    MergeDayEntries(read_);
  }
  // The dates beside the positions, so that the sort compares them without
  // going to the records.
  void SortByDate() {
    std::vector<std::pair<DayNumber, size_t>> keyed(read_.size());
    for (size_t i = 0; i < read_.size(); ++i) keyed[i] = {read_[i]->totals.date, i};
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    std::vector<LogRecord*> sorted(read_.size());
    for (size_t i = 0; i < keyed.size(); ++i) sorted[i] = read_[keyed[i].second];
    read_ = std::move(sorted);
  }

  std::vector<LogRecord*> read_;
};

}  // namespace

LogReadOutcome ReadLogRecords() {
  LogReadOutcome outcome;
  DayEntryCollector days;
  bool mealLinesDrawn = false;
  uint64_t bytes = 0;
  const os::Status sizeKnown = os::SizeInBytes(dataFile, bytes);
  // The end is where the bytes end: a partial last record is a failed read.
  uint64_t offset = 0;
  RecordReader reader;
  while (!sizeKnown.ok() || offset < bytes) {
    LogRecord* record = NewLogRecord();
    if (record == nullptr) {
      outcome.stop = LogReadStop::kOutOfMemory;
      return outcome;
    }
    std::array<uint8_t, kLogRecordSize> raw{};
    if (!sizeKnown.ok() || !reader.Next(raw) || ReadLogRecord(raw, *record) != LogReadResult::kOk ||
        !IsPlausible(*record)) {
      FreeLogRecord(record);
      outcome.stop = LogReadStop::kDamaged;
      return outcome;
    }
    offset += kLogRecordSize;
    switch (record->kind) {
      case kViewState:
        if (viewHooks.applyViewState != nullptr) viewHooks.applyViewState(record->view);
        FreeLogRecord(record);
        if (mealLinesDrawn) outcome.viewDrawnOverMeals = true;
        break;
      case kMealEntry: {
        if (viewHooks.mealRead != nullptr) viewHooks.mealRead(*record);
        const int64_t daysBefore = int64_t{dietLog.workingDate} - int64_t{record->meal.date};
        if (daysBefore < 0 || daysBefore >= kMealListCount || !LinkMealEntry(record)) {
          FreeLogRecord(record);  // older than the kept days
        } else if (daysBefore == 0) {
          if (viewHooks.appendMealLine != nullptr) viewHooks.appendMealLine(record);
          mealLinesDrawn = true;
        }
        break;
      }
      case kDayEntry:
        days.Add(record);
        break;
      case kWeekEntry:
        AppendWeekEntry(record);
        break;
    }
  }
  return outcome;
}
