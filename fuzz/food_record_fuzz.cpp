// Arbitrary bytes as a food file (FOOD.NTX). Every record must read back
// the same after writing; read from the file, the records are the whole
// 88-byte pieces of the bytes in order, a partial tail counts for none and
// nothing reads past the last whole record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "food/food_record.h"
#include "scratch_directory.h"

namespace {

using fuzzing::Check;
using Bytes = std::array<uint8_t, kFoodRecordSize>;

Bytes Encoded(const FoodRecord& record) {
  Bytes bytes{};
  EncodeFoodRecord(record, bytes);
  return bytes;
}

// What the bytes of one record say, as the writer writes it.
Bytes Normalised(std::span<const uint8_t, kFoodRecordSize> bytes) {
  FoodRecord record;
  DecodeFoodRecord(bytes, record);
  return Encoded(record);
}

void CheckRecordRoundTrips(std::span<const uint8_t> bytes) {
  for (; bytes.size() >= kFoodRecordSize; bytes = bytes.subspan(kFoodRecordSize)) {
    const Bytes written = Normalised(bytes.first<kFoodRecordSize>());
    Check(Normalised(written) == written, "a food record read back is not the record written");
  }
}

void CheckFileReads(std::span<const uint8_t> bytes) {
  const std::string path = fuzzing::WriteScratchFile("food.ntx", bytes).string();
  os::RecordFile file;
  Check(OpenFoodFile(file, path).ok(), "a food file just written does not open");
  uint32_t count = 0;
  Check(CountFoodRecords(file, count).ok(), "a food file cannot be counted");
  Check(count == bytes.size() / kFoodRecordSize, "the record count is not the whole records of the file");
  FoodRecord record;
  for (uint32_t n = 0; n < count; ++n) {
    Check(ReadNextFoodRecord(file, record).ok(), "a whole record does not read");
    Check(Encoded(record) == Normalised(bytes.subspan(size_t{n} * kFoodRecordSize).first<kFoodRecordSize>()),
          "a record read from the file is not its bytes");
    uint32_t position = 0;
    Check(FoodFilePosition(file, position).ok() && position == n + 1, "the file position is not the next record");
  }
  Check(!ReadNextFoodRecord(file, record).ok(), "a record reads past the last whole one");
  Check(!ReadFoodRecord(file, count, record).ok(), "the record after the last reads by number");
  if (count > 0) {
    Check(ReadFoodRecord(file, count - 1, record).ok(), "the last record does not read by number");
    Check(Encoded(record) == Normalised(bytes.subspan(size_t{count - 1} * kFoodRecordSize).first<kFoodRecordSize>()),
          "the last record read by number is not its bytes");
  }
  CloseFoodFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRecordRoundTrips(bytes);
  CheckFileReads(bytes);
  return 0;
}
