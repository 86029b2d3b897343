#include "core/os_state.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "core/os.h"

namespace os {

namespace {

constexpr std::string_view kProgramFolder = "zelvora";
// A state file is a line or two; anything longer is not one of ours.
constexpr uint64_t kMaxStateFileBytes = 64 * 1024;

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// mkdir -p, each new level private to the user.
Status MakePrivateDirectories(const std::string& path) {
  std::string made;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    made = path.substr(0, slash);
    start = slash + 1;
    if (made.empty()) continue;
    if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return kPathNotFound;
    struct stat info {};
    if (stat(made.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
  }
  return kOk;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::string StateDirectory() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  std::string base = EnvironmentValue("XDG_STATE_HOME");
  if (base.empty() || base.front() != '/') {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) return {};
    base = home + "/.local/state";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + std::string(kProgramFolder);
}

Result<std::string> ReadStateFile(std::string_view name) {
  const std::string directory = StateDirectory();
  if (directory.empty() || !IsPlainName(name)) return Status(kFileNotFound);
  RecordFile file;
  NameFile(file, directory + "/" + std::string(name));
  if (!FileExists(file.path)) return Status(kFileNotFound);
  if (const Status opened = OpenExisting(file, 1); !opened.ok()) return opened;
  uint64_t bytes = 0;
  if (const Status sized = SizeInBytes(file, bytes); !sized.ok()) return sized;
  if (bytes > kMaxStateFileBytes) return Status(kInvalidHandle);
  std::string text(static_cast<size_t>(bytes), '\0');
  size_t done = 0;
  const Status read = ReadBlock(file, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()), done);
  Close(file);
  if (!read.ok()) return read;
  text.resize(done);
  return text;
}

Status WriteStateFile(std::string_view name, std::string_view text) {
  const std::string directory = StateDirectory();
  if (directory.empty() || !IsPlainName(name)) return kPathNotFound;
  if (const Status made = MakePrivateDirectories(directory); !made.ok()) return made;
  RecordFile file;
  NameFile(file, directory + "/" + std::string(name));
  if (const Status created = CreateSafely(file, 1); !created.ok()) return created;
  Status written = WriteBlock(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (written.ok()) written = Sync(file);
  if (written.ok()) written = Commit(file);
  if (!written.ok()) Discard(file);
  Close(file);
  return written;
}

std::string AbsolutePath(std::string_view path) {
  if (path.empty()) return {};
  std::filesystem::path full(path);
  if (!full.is_absolute()) full = std::filesystem::path(CurrentDirectory()) / full;
  std::string normal = full.lexically_normal().string();
  // "dir/." comes out as "dir/": a directory is named without its final "/".
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

}  // namespace os
