#include "food/key_commit.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "food/key_files.h"

namespace {

// The marker holds four paths, each ended by a NUL (no path holds one):
// the new key file, the key file it replaces, the new index, the index it
// replaces.
constexpr size_t kMarkerFields = 4;
constexpr size_t kMaxMarkerBytes = 4 * 4096 + 64;

struct Replacement {
  std::string temporary;
  std::string target;
};

std::string_view BaseName(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// With its final "/"; "./" for a bare name.
std::string_view DirectoryPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view("./") : path.substr(0, slash + 1);
}

// Only a temporary file of the kind os::CreateSafely makes beside its
// target (".NAME.suffix.tmp") is renamed, whatever a marker says: a
// marker cannot move files from elsewhere.
bool IsTemporaryOf(const Replacement& replacement) {
  const std::string_view temporary = replacement.temporary;
  const std::string_view target = replacement.target;
  if (temporary.empty() || target.empty() || DirectoryPart(temporary) != DirectoryPart(target)) return false;
  const std::string prefix = "." + std::string(BaseName(target)) + ".";
  const std::string_view name = BaseName(temporary);
  return name.size() > prefix.size() + 4 && name.starts_with(prefix) && name.ends_with(".tmp");
}

std::vector<uint8_t> EncodeMarker(const std::array<Replacement, 2>& pair) {
  std::vector<uint8_t> bytes;
  for (const Replacement& replacement : pair) {
    for (const std::string* path : {&replacement.temporary, &replacement.target}) {
      bytes.insert(bytes.end(), path->begin(), path->end());
      bytes.push_back(0);
    }
  }
  return bytes;
}

// The pair a marker names, or nothing when it is not one of ours.
std::optional<std::array<Replacement, 2>> DecodeMarker(std::span<const uint8_t> bytes) {
  std::vector<std::string> fields;
  std::string field;
  for (uint8_t byte : bytes) {
    if (byte != 0) {
      field.push_back(static_cast<char>(byte));
      continue;
    }
    fields.push_back(std::move(field));
    field.clear();
  }
  if (!field.empty() || fields.size() != kMarkerFields) return std::nullopt;
  std::array<Replacement, 2> pair{Replacement{fields[0], fields[1]}, Replacement{fields[2], fields[3]}};
  if (!std::all_of(pair.begin(), pair.end(), IsTemporaryOf)) return std::nullopt;
  return pair;
}

// The file os::CreateSafely made, flushed to disk under its temporary name,
// which it keeps (closing it no longer discards it): the caller renames it.
os::Result<Replacement> FlushUnderTemporaryName(os::RecordFile& file) {
  Replacement replacement{std::exchange(file.tempPath, {}), file.openedPath};
  const os::Status flushed = os::Sync(file);
  os::Close(file);
  if (!flushed.ok()) {
    os::IgnoreFailure(os::EraseFile(replacement.temporary));  // best effort: a leftover goes at the next save
    return flushed;
  }
  return replacement;
}

// Removes the temporary files of a failed commit unless released.
class TemporaryFiles {
 public:
  ~TemporaryFiles() {
    // Best effort: what stays is a leftover, removed at the next save.
    for (const std::string& path : paths_) os::IgnoreFailure(os::EraseFile(path));
  }
  void Add(std::string path) { paths_.push_back(std::move(path)); }
  void Release() { paths_.clear(); }

 private:
  std::vector<std::string> paths_;
};

os::Status WriteMarker(const std::array<Replacement, 2>& pair) {
  os::RecordFile marker;
  os::NameFile(marker, kKeyCommitFileName);
  if (os::Status created = os::CreateSafely(marker, 1); !created.ok()) return created;
  if (os::Status written = os::WriteBlock(marker, EncodeMarker(pair)); !written.ok()) return written;
  return os::Commit(marker);
}

// Renames the new files that are still under their temporary names; one
// already in place is left alone.
os::Status PutInPlace(const std::array<Replacement, 2>& pair) {
  for (const Replacement& replacement : pair) {
    if (!os::FileExists(replacement.temporary)) continue;
    if (os::Status renamed = os::RenameFile(replacement.temporary, replacement.target); !renamed.ok()) return renamed;
  }
  // The renames last only with their directory; until then the marker stays
  // and the next start finishes (a rename already done is skipped there).
  return os::SyncDirectory(pair[0].target);
}

os::Result<std::optional<std::array<Replacement, 2>>> ReadMarker() {
  using Pending = std::optional<std::array<Replacement, 2>>;
  os::RecordFile marker;
  os::NameFile(marker, kKeyCommitFileName);
  if (os::Status opened = os::OpenExisting(marker, 1); !opened.ok())
    return opened == os::kFileNotFound ? os::Result<Pending>(Pending{}) : os::Result<Pending>(opened);
  uint64_t size = 0;
  if (os::Status sized = os::SizeInBytes(marker, size); !sized.ok()) return sized;
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<uint64_t>(size, kMaxMarkerBytes)));
  size_t done = 0;
  if (os::Status read = os::ReadBlock(marker, bytes, done); !read.ok()) return read;
  bytes.resize(done);
  return Pending{DecodeMarker(bytes)};
}

// The temporary files that killed saves of the pair left; those of a save
// still running in another process stay (best effort, as the OS layer's).
void RemoveLeftovers() {
  for (std::string_view name : {kKeyFileName, kIndexFileName, kKeyCommitFileName}) os::RemoveLeftovers(name);
}

}  // namespace

PairCommit CommitKeyPair(os::RecordFile& keys, os::RecordFile& index) {
  TemporaryFiles temporaries;
  if (!keys.tempPath.empty()) temporaries.Add(keys.tempPath);
  if (!index.tempPath.empty()) temporaries.Add(index.tempPath);
  os::Result<Replacement> newKeys = FlushUnderTemporaryName(keys);
  if (!newKeys.ok()) {
    os::Close(index);
    return {PairCommit::kKeysNotFlushed, newKeys.status()};
  }
  os::Result<Replacement> newIndex = FlushUnderTemporaryName(index);
  if (!newIndex.ok()) return {PairCommit::kIndexNotFlushed, newIndex.status()};
  const std::array<Replacement, 2> pair{*newKeys, *newIndex};
  if (os::Status marked = WriteMarker(pair); !marked.ok()) return {PairCommit::kMarkerNotWritten, marked};
  // From here on the new pair is the saved one: nothing of it is removed.
  temporaries.Release();
  if (os::Status placed = PutInPlace(pair); !placed.ok()) return {PairCommit::kNotAllInPlace, placed};
  // A marker that stays names files already in place; the next
  // FinishKeyCommit only removes it.
  os::IgnoreFailure(os::EraseFile(kKeyCommitFileName));
  return {};
}

os::Status FinishKeyCommit() {
  // Read-only files (or their directory) are left exactly as they are.
  for (std::string_view name : {kKeyFileName, kIndexFileName})
    if (os::IsReadOnly(name)) return os::kAccessDenied;
  // The usual case at every start: no save was cut short. Each look-up of
  // a name may read the directory, so the marker is looked for once.
  if (!os::FileExists(kKeyCommitFileName)) {
    RemoveLeftovers();
    return os::kOk;
  }
  if (os::IsReadOnly(kKeyCommitFileName)) return os::kAccessDenied;
  const auto pending = ReadMarker();
  if (!pending.ok()) return pending.status();
  if (*pending) {
    const std::array<Replacement, 2>& pair = **pending;
    const bool readOnly = std::any_of(pair.begin(), pair.end(), [](const Replacement& replacement) {
      return os::IsReadOnly(replacement.target) || os::IsReadOnly(replacement.temporary);
    });
    if (readOnly) return os::kAccessDenied;
    if (os::Status placed = PutInPlace(pair); !placed.ok()) return placed;
  }
  if (os::FileExists(kKeyCommitFileName)) {
    if (os::Status erased = os::EraseFile(kKeyCommitFileName); !erased.ok()) return erased;
  }
  RemoveLeftovers();
  return os::kOk;
}
