// Arbitrary bytes as a diet data file, a food file and a configuration
// file: every reader must take them without a fault, and what it read must
// read back the same after writing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "food/food_record.h"
#include "log/log_record.h"
#include "settings/config.h"

namespace {

void LogRecords(std::span<const uint8_t> bytes) {
  // Only whole records are taken: a shorter tail is ignored, and an input below one record does
  // nothing.
  for (; bytes.size() >= kLogRecordSize; bytes = bytes.subspan(kLogRecordSize)) {
    LogRecord record;
    // Refusing arbitrary bytes is a valid outcome, so the loop just moves on to the next record.
    if (ReadLogRecord(bytes.first<kLogRecordSize>(), record) != LogReadResult::kOk) continue;
    std::array<uint8_t, kLogRecordSize> written{};
    WriteLogRecord(record, written);
    LogRecord again;
    if (ReadLogRecord(written, again) != LogReadResult::kOk) std::abort();
    std::array<uint8_t, kLogRecordSize> rewritten{};
    WriteLogRecord(again, rewritten);
    // The two written forms are compared, not the input, because different input bytes may read as
    // the same record.
    if (rewritten != written) std::abort();
  }
}

void FoodRecords(std::span<const uint8_t> bytes) {
  for (; bytes.size() >= kFoodRecordSize; bytes = bytes.subspan(kFoodRecordSize)) {
    FoodRecord record;
    // Decoding reports no failure, so every whole block goes through the round trip.
    DecodeFoodRecord(bytes.first<kFoodRecordSize>(), record);
    std::array<uint8_t, kFoodRecordSize> written{};
    EncodeFoodRecord(record, written);
    FoodRecord again;
    DecodeFoodRecord(written, again);
    std::array<uint8_t, kFoodRecordSize> rewritten{};
    EncodeFoodRecord(again, rewritten);
    if (rewritten != written) std::abort();
  }
}

void Configuration(std::span<const uint8_t> bytes) {
  ConfigRecord record;
  // The reader gets the input at its full length, even empty or shorter than a record. Here the
  // records are compared by value, not their bytes.
  ReadConfigRecord(bytes, record);
  std::array<uint8_t, kConfigRecordSize> written{};
  WriteConfigRecord(record, written);
  ConfigRecord again;
  ReadConfigRecord(written, again);
  if (!(again == record)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  LogRecords(bytes);
  FoodRecords(bytes);
  Configuration(bytes);
  return 0;
}
