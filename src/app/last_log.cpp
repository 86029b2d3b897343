/*
 * Keeps the path of one log in a state file and checks it again before it is reopened, since the
 * file may have been edited or the log removed between runs.
 */
#include "app/last_log.h"

#include "core/os.h"
#include "core/os_state.h"
#include "log/data_file.h"

namespace {

constexpr std::string_view kLastLogFile = "last-log";

}  // namespace

void RememberLastLog(const std::string& path) {
  const std::string full = os::AbsolutePath(path);
  // With no absolute path the earlier entry stays as it was.
  if (full.empty()) return;
  os::IgnoreFailure(os::WriteStateFile(kLastLogFile, full + "\n"));
}

std::optional<std::string> LastLogToReopen() {
  const os::Result<std::string> text = os::ReadStateFile(kLastLogFile);
  if (!text.ok()) return std::nullopt;
  std::string path = *text;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  // One line, an absolute path: anything else is no log of ours.
  if (path.empty() || path.front() != '/' || path.find('\n') != std::string::npos) return std::nullopt;
  if (!os::FileExists(path) || os::DirectoryExists(path)) return std::nullopt;
  return path;
}

std::string NameToLoad(const std::string& fullPath) {
  if (fullPath.size() <= kMaxPathLength) return fullPath;
  const os::PathParts parts = os::SplitPath(fullPath);
  std::string here = os::AbsolutePath(os::CurrentDirectory());
  // The comparison below needs a closing slash on both sides; the root directory already has one.
  if (!here.empty() && here.back() != '/') here += '/';
  if (parts.directory == here) return "./" + parts.name + parts.extension;
  return fullPath;
}
