/*
 * Builds the key files from the food file in three steps: ReadFoodRecords loads the records into
 * memory, BuildKeyTable turns them into chains of record numbers, and WritePair writes both images
 * and swaps them in. The input is read and checked whole before anything is written. A failing
 * step hands back a ready message, which BuildKeyFiles passes on and RunIdxbld prints. File names
 * are relative, so the current directory decides which food file is used.
 */
#include "idxbld/key_builder.h"

#include <optional>
#include <vector>

#include "core/os.h"
#include "food/food_record.h"
#include "food/key_commit.h"
#include "food/key_files.h"

namespace {

constexpr std::string_view kRecordFileName = "FOOD.NTX";
constexpr std::string_view kKeyFileOut = "FOOD.WRD";
constexpr std::string_view kIndexFileOut = "FOOD.IDX";

// Names the step, the file and the cause: a missing food file reads as "cannot open FOOD.NTX: no
// such file". A code without wording of its own is shown as its number.
std::string Describe(std::string_view what, std::string_view name, os::Status status) {
  const int code = status.code();
  std::string text(what);
  text += ' ';
  text += name;
  switch (code) {
    case os::kFileNotFound: return text + ": no such file";
    case os::kPathNotFound: return text + ": no such directory";
    case os::kAccessDenied: return text + ": access denied";
    case os::kDiskFull: return text + ": disk full";
    default: return text + ": error " + std::to_string(code);
  }
}

// A readable reason why a step failed; nothing when it succeeded.
using Failure = std::optional<std::string>;

[[nodiscard]] Failure ReadFoodRecords(std::vector<FoodRecord>& records) {
  os::RecordFile file;
  os::NameFile(file, kRecordFileName);
  if (os::Status code = os::OpenExisting(file, static_cast<uint16_t>(kFoodRecordSize)); !code.ok())
    return Describe("cannot open", kRecordFileName, code);
  uint64_t bytes = 0;
  if (os::Status code = os::SizeInBytes(file, bytes); !code.ok()) return Describe("cannot read", kRecordFileName, code);
  if (bytes % kFoodRecordSize != 0)
    return std::string(kRecordFileName) + " ends in a partial record (" + std::to_string(bytes) +
           " bytes is not a multiple of " + std::to_string(kFoodRecordSize) + ")";
  // Record numbers run from 0 to 65535, so exactly 65536 records still pass. The test stands
  // before the image is allocated, which also bounds the memory taken.
  if (bytes / kFoodRecordSize > kMaxKeyedRecords)
    return std::string(kRecordFileName) + " holds more than " + std::to_string(kMaxKeyedRecords) + " records";
  std::vector<uint8_t> image(static_cast<size_t>(bytes));
  size_t done = 0;
  const os::Status code = os::ReadBlock(file, image, done);
  // ReadBlock counts in records of the size the file was opened with, hence the multiplication. A
  // short read without an error of its own is reported as a read past the end.
  if (!code.ok() || done * kFoodRecordSize != image.size())
    return Describe("cannot read", kRecordFileName, code.ok() ? os::Status(os::kReadPastEnd) : code);
  records.resize(done);
  for (size_t n = 0; n < done; ++n)
    DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize>(image.data() + n * kFoodRecordSize, kFoodRecordSize),
                     records[n]);
  return std::nullopt;
}

// An uncommitted file is discarded when it ends, so a failure here leaves
// the old file as it was.
[[nodiscard]] Failure WriteTemporary(os::RecordFile& file, std::string_view name, std::span<const uint8_t> bytes) {
  os::NameFile(file, name);
  os::Status code = os::CreateSafely(file, 1);
  if (code.ok()) code = os::WriteBlock(file, bytes);
  if (!code.ok()) return Describe("cannot write", name, code) + "; the old key files are unchanged";
  return std::nullopt;
}

// Both files are written whole before either replaces the old one, and
// the two replace the old pair as one: a crash at any moment leaves the
// old pair or the new one.
[[nodiscard]] Failure WritePair(std::span<const uint8_t> keyBytes, std::span<const uint8_t> indexBytes) {
  // A pair an earlier run left half in place is completed first; should
  // that fail, this run replaces it anyway.
  os::IgnoreFailure(FinishKeyCommit());
  os::RecordFile keys;
  os::RecordFile index;
  if (Failure failure = WriteTemporary(keys, kKeyFileOut, keyBytes)) return failure;
  // If the index file fails here, keys ends uncommitted as well, so its finished temporary is
  // dropped and no half of a new pair is left.
  if (Failure failure = WriteTemporary(index, kIndexFileOut, indexBytes)) return failure;
  const PairCommit commit = CommitKeyPair(keys, index);
  constexpr std::string_view kOldPairKept = "; the old key files are unchanged";
  // The first three failures come before the old pair is replaced, so their messages can promise
  // it is unchanged. After that the renames may be half done, and FinishKeyCommit completes them
  // on a later run.
  switch (commit.stage) {
    case PairCommit::kDone: return std::nullopt;
    case PairCommit::kKeysNotFlushed: return Describe("cannot write", kKeyFileOut, commit.status) + std::string(kOldPairKept);
    case PairCommit::kIndexNotFlushed:
      return Describe("cannot write", kIndexFileOut, commit.status) + std::string(kOldPairKept);
    case PairCommit::kMarkerNotWritten:
      return Describe("cannot write", kKeyCommitFileName, commit.status) + std::string(kOldPairKept);
    case PairCommit::kNotAllInPlace: break;
  }
  return Describe("cannot rename", "the new key files", commit.status) +
         "; they are put in place at the next start of Zelvora or idxbld";
}

}  // namespace

KeyBuildResult BuildKeyFiles() {
  std::vector<FoodRecord> records;
  // Reading writes nothing, so the message can say so; the messages of WritePair tell the fate of
  // the old pair themselves.
  if (Failure failure = ReadFoodRecords(records)) return {{}, *failure + "; nothing was written"};
  KeyTable table;
  if (!BuildKeyTable(records, table)) return {{}, "too many records; nothing was written"};
  if (Failure failure = WritePair(EncodeKeyFile(table), EncodeIndexFile(table))) return {{}, *failure};
  return {{static_cast<uint32_t>(records.size()), table.size(), CountPostings(table)}, {}};
}

int RunIdxbld(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  bool quiet = false;
  // Only all upper or all lower case is taken: "Install" gets the usage text and status 2. The
  // installer goes by the exit status, 0 alone counting as success.
  if (arguments.size() == 1 && (arguments[0] == "INSTALL" || arguments[0] == "install")) {
    quiet = true;
  } else if (!arguments.empty()) {
    err << "usage: idxbld [INSTALL]\n"
           "Builds FOOD.WRD and FOOD.IDX for the FOOD.NTX of the current directory.\n";
    return 2;
  }
  const KeyBuildResult built = BuildKeyFiles();
  if (!built.ok()) {
    err << "idxbld: " << built.failure << "\n";
    return 1;
  }
  if (!quiet) {
    const KeyBuildCounts& counts = built.counts;
    out << "idxbld: " << counts.records << " records read from " << kRecordFileName << "\n"
        << "idxbld: " << counts.keys << " keys written to " << kKeyFileOut << ", " << counts.postings
        << " postings to " << kIndexFileOut << "\n";
  }
  return 0;
}
