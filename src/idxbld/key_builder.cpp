#include "idxbld/key_builder.h"

#include <vector>

#include "core/os.h"
#include "food/food_record.h"
#include "food/key_files.h"

namespace {

constexpr std::string_view kRecordFileName = "FOOD.NTX";
constexpr std::string_view kKeyFileOut = "FOOD.WRD";
constexpr std::string_view kIndexFileOut = "FOOD.IDX";

std::string Failure(std::string_view what, std::string_view name, os::Status status) {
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

bool ReadFoodRecords(std::vector<FoodRecord>& records, std::string& error) {
  os::RecordFile file;
  os::NameFile(file, kRecordFileName);
  os::Status code = os::OpenExisting(file, static_cast<uint16_t>(kFoodRecordSize));
  if (code != os::kOk) {
    error = Failure("cannot open", kRecordFileName, code);
    return false;
  }
  uint64_t bytes = 0;
  code = os::SizeInBytes(file, bytes);
  if (code != os::kOk) {
    os::Close(file);
    error = Failure("cannot read", kRecordFileName, code);
    return false;
  }
  if (bytes % kFoodRecordSize != 0) {
    os::Close(file);
    error = std::string(kRecordFileName) + " ends in a partial record (" + std::to_string(bytes) +
            " bytes is not a multiple of " + std::to_string(kFoodRecordSize) + ")";
    return false;
  }
  if (bytes / kFoodRecordSize > kMaxKeyedRecords) {
    os::Close(file);
    error = std::string(kRecordFileName) + " holds more than " + std::to_string(kMaxKeyedRecords) + " records";
    return false;
  }
  std::vector<uint8_t> image(static_cast<size_t>(bytes));
  size_t done = 0;
  code = os::ReadBlock(file, image, done);
  os::Close(file);
  if (code != os::kOk || done * kFoodRecordSize != image.size()) {
    error = Failure("cannot read", kRecordFileName, code.ok() ? os::Status(os::kReadPastEnd) : code);
    return false;
  }
  records.resize(done);
  for (size_t n = 0; n < done; ++n)
    DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize>(image.data() + n * kFoodRecordSize, kFoodRecordSize),
                     records[n]);
  return true;
}

bool WriteTemporary(os::RecordFile& file, std::string_view name, std::span<const uint8_t> bytes, std::string& error) {
  os::NameFile(file, name);
  os::Status code = os::CreateSafely(file, 1);
  if (code == os::kOk) code = os::WriteBlock(file, bytes);
  if (code != os::kOk) {
    os::Discard(file);
    error = Failure("cannot write", name, code) + "; the old key files are unchanged";
    return false;
  }
  return true;
}

// Both files are written whole before either replaces the old one. Should
// the second rename fail, the first new file goes again: no pair is
// better than a mismatched one.
bool WritePair(std::span<const uint8_t> keyBytes, std::span<const uint8_t> indexBytes, std::string& error) {
  os::RecordFile keys;
  os::RecordFile index;
  if (!WriteTemporary(keys, kKeyFileOut, keyBytes, error)) return false;
  if (!WriteTemporary(index, kIndexFileOut, indexBytes, error)) {
    os::Discard(keys);
    return false;
  }
  os::Status code = os::Commit(index);
  if (code != os::kOk) {
    os::Discard(keys);
    error = Failure("cannot write", kIndexFileOut, code) + "; the old key files are unchanged";
    return false;
  }
  os::Close(index);
  code = os::Commit(keys);
  os::Close(keys);
  if (code != os::kOk) {
    // The new index without its keys would be a mismatched pair.
    os::IgnoreFailure(os::Erase(index));
    error = Failure("cannot write", kKeyFileOut, code) + "; " + std::string(kIndexFileOut) + " was removed again, run idxbld again";
    return false;
  }
  return true;
}

}  // namespace

bool BuildKeyFiles(KeyBuildResult& result, std::string& error) {
  result = {};
  std::vector<FoodRecord> records;
  if (!ReadFoodRecords(records, error)) {
    error += "; nothing was written";
    return false;
  }
  KeyTable table;
  if (!BuildKeyTable(records, table)) {
    error = "too many records; nothing was written";
    return false;
  }
  if (!WritePair(EncodeKeyFile(table), EncodeIndexFile(table), error)) return false;
  result.records = static_cast<uint32_t>(records.size());
  result.keys = table.size();
  result.postings = CountPostings(table);
  return true;
}

int RunIdxbld(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  bool quiet = false;
  if (arguments.size() == 1 && (arguments[0] == "INSTALL" || arguments[0] == "install")) {
    quiet = true;
  } else if (!arguments.empty()) {
    err << "usage: idxbld [INSTALL]\n"
           "Builds FOOD.WRD and FOOD.IDX for the FOOD.NTX of the current directory.\n";
    return 2;
  }
  KeyBuildResult result;
  std::string error;
  if (!BuildKeyFiles(result, error)) {
    err << "idxbld: " << error << "\n";
    return 1;
  }
  if (!quiet) {
    out << "idxbld: " << result.records << " records read from " << kRecordFileName << "\n"
        << "idxbld: " << result.keys << " keys written to " << kKeyFileOut << ", " << result.postings
        << " postings to " << kIndexFileOut << "\n";
  }
  return 0;
}
