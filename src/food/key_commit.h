// FOOD.WRD and FOOD.IDX put in place as one pair. Both new files are
// written under temporary names and flushed to disk first; then a small
// marker file names each temporary file and the file it replaces. Once the
// marker is in place the new pair counts as saved: the two renames follow,
// and should they not both happen (a crash, a failed rename) the next
// FinishKeyCommit completes them. Without a marker the old pair stands, so
// a start always finds either the old pair or the new one.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/os.h"

inline constexpr std::string_view kKeyCommitFileName = "food.kcm";

struct [[nodiscard]] PairCommit {
  enum Stage : uint8_t {
    kDone,
    kKeysNotFlushed,    // the old pair stands
    kIndexNotFlushed,   // the old pair stands
    kMarkerNotWritten,  // the old pair stands
    kNotAllInPlace,     // saved, but a rename failed: FinishKeyCommit completes it
  };
  Stage stage = kDone;
  os::Status status;

  bool ok() const { return stage == kDone; }
  explicit operator bool() const { return ok(); }
};

// Both files made by os::CreateSafely and written whole; both are closed
// on return. A failure before the marker removes both new files.
PairCommit CommitKeyPair(os::RecordFile& keys, os::RecordFile& index);

// Completes the commit a crash or a failed rename left unfinished, then
// removes what interrupted saves left behind in the current directory
// (their temporary key files and marker files). Nothing is touched where
// the key files are read-only. kOk also when there was nothing to do.
os::Status FinishKeyCommit();
