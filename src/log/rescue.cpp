#include "log/rescue.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <span>

#include "core/os.h"
#include "log/data_file.h"
#include "log/diet_log.h"
#include "log/totals.h"

namespace {

constexpr int kMostRescueNames = 100;
// A list longer than this is not one the program wrote.
constexpr uint64_t kMostListBytes = 4096;

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// RESCUE.DAT, then RESCUE1.DAT to RESCUE99.DAT.
std::string RescueName(int number) {
  if (number == 0) return std::string(kRescueFileName);
  return "RESCUE" + std::to_string(number) + ".DAT";
}

// The log's own name, which a rescue must not take even before the log
// has been saved under it.
std::string LogFileName() {
  if (IsUntitled()) return {};
  const os::PathParts parts = SplitAsGiven(dietLog.fileName);
  return Upper(parts.name + parts.extension);
}

std::optional<std::string> FreeRescueName(const std::string& directory) {
  const std::string own = LogFileName();
  for (int number = 0; number < kMostRescueNames; ++number) {
    std::string name = RescueName(number);
    if (name != own && !os::FileExists(directory + name)) return name;
  }
  return std::nullopt;
}

std::vector<std::string> ReadList(const std::string& directory) {
  os::RecordFile list;
  os::NameFile(list, directory + std::string(kRescueListName));
  if (!os::OpenExisting(list, 1).ok()) return {};
  uint64_t bytes = 0;
  if (!os::SizeInBytes(list, bytes).ok() || bytes > kMostListBytes) return {};
  std::string text(static_cast<size_t>(bytes), '\0');
  size_t done = 0;
  if (!os::ReadBlock(list, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), done).ok()) return {};
  text.resize(done);
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Only a plain file name beside the list is one a rescue wrote.
    std::string name = text.substr(start, end - start);
    if (!name.empty() && name.find('/') == std::string::npos) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

os::Status AddToList(const std::string& directory, const std::string& name) {
  std::string text;
  for (const std::string& listed : ReadList(directory)) text += listed + "\n";
  text += name + "\n";
  os::RecordFile list;
  os::NameFile(list, directory + std::string(kRescueListName));
  if (os::Status created = os::CreateSafely(list, 1); !created.ok()) return created;
  if (os::Status written = os::WriteBlock(list, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
      !written.ok()) {
    os::Discard(list);
    return written;
  }
  return os::Commit(list);
}

}  // namespace

os::Result<std::string> WriteRescueLog() {
  // An empty data path is the current directory: the start directory.
  const std::string directory = DataDirectory();
  const std::optional<std::string> name = FreeRescueName(directory);
  if (!name) return os::Status(os::kAccessDenied);
  const std::optional<SaveTarget> target = SaveTargetFor(directory + *name);
  if (!target) return os::Status(os::kInvalidName);
  // The steps of a save but the backup: the name is a new one, so there is
  // nothing to set aside.
  if (os::Status step = CreateTemporaryDataFile(*target); !step.ok()) return step;
  if (os::Status step = WriteMealRecords(); !step.ok()) return step;
  // Without memory for the day's entry the meals are kept all the same.
  os::IgnoreFailure(UpdateDayEntry());
  if (os::Status step = WriteTotalRecords(); !step.ok()) return step;
  if (os::Status step = PutNewFileInPlace(*target, std::string()); !step.ok()) return step;
  os::Close(dataFile);
  if (os::Status listed = AddToList(directory, *name); !listed.ok()) return listed;
  return *name;
}

std::vector<std::string> ListedRescues() {
  const std::string directory = DataDirectory();
  std::vector<std::string> names;
  for (const std::string& name : ReadList(directory))
    if (os::FileExists(directory + name)) names.push_back(name);
  return names;
}

os::Status ClearRescueList() {
  const std::string path = DataDirectory() + std::string(kRescueListName);
  if (!os::FileExists(path)) return os::kOk;
  return os::EraseFile(path);
}
