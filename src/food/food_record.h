// Food records and the food record file (FOOD.NTX): a plain sequence of
// 88-byte records without header; record n starts at byte 88 * n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/os.h"
#include "core/real6.h"

inline constexpr size_t kFoodRecordSize = 88;
inline constexpr size_t kFoodNameLength = 30;
inline constexpr size_t kFoodCommentLength = 30;
inline constexpr size_t kFoodSourceLength = 10;

// The cholesterol value meaning "amount not available".
inline constexpr uint16_t NotAvailable = 10000;

// Who made a record (the `origin` byte).
enum FoodOrigin : uint8_t { Factory = 0, User = 1, Deleted = 2 };

// One food. The texts hold at most their field's capacity; a longer text
// is cut when the record is written.
struct FoodRecord {
  std::string name;      // at most kFoodNameLength
  std::string comments;  // at most kFoodCommentLength, usually the portion
  uint16_t calories = 0;
  uint16_t sodium = 0;
  uint16_t cholesterol = 0;  // NotAvailable when unknown
  Real6 fat;                 // grams
  uint8_t origin = Factory;  // a FoodOrigin; other bytes are kept as read
  uint16_t filePos = 0;      // the record's own number
  std::string source;        // at most kFoodSourceLength
};

// Byte offsets of the fields.
inline constexpr size_t kFoodNameOffset = 0;
inline constexpr size_t kFoodCommentsOffset = 31;
inline constexpr size_t kFoodCaloriesOffset = 62;
inline constexpr size_t kFoodSodiumOffset = 64;
inline constexpr size_t kFoodCholesterolOffset = 66;
inline constexpr size_t kFoodFatOffset = 68;
inline constexpr size_t kFoodOriginOffset = 74;
inline constexpr size_t kFoodFilePosOffset = 75;
inline constexpr size_t kFoodSourceOffset = 77;

// A length byte above a string's capacity reads as the capacity.
void DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize> bytes, FoodRecord& record);
// Unused character bytes are written as 0.
void EncodeFoodRecord(const FoodRecord& record, std::span<uint8_t, kFoodRecordSize> bytes);

inline constexpr std::string_view kFoodFileName = "food.ntx";

// Every operation returns an os error code (0 = success). Reads and writes
// by number refuse numbers past the end: a read needs an existing whole
// record, a write may replace one or add the next (n = count).
os::Status OpenFoodFile(os::RecordFile& file, std::string_view path = kFoodFileName);
void CloseFoodFile(os::RecordFile& file);
// Back to record 0.
os::Status ReopenFoodFile(os::RecordFile& file);
os::Status ReadFoodRecord(os::RecordFile& file, uint32_t n, FoodRecord& record);
os::Status ReadNextFoodRecord(os::RecordFile& file, FoodRecord& record);
// Many records at once, for a list: one look at the file's size and one
// read for each run of records that lie close together, the file position
// left as it was. The bytes of numbers[i] go to images at 88 * i (88 bytes
// for each number) and how its read went to statuses[i]; a number past the
// last whole record gives kReadPastEnd, and a failed read fails the
// records of its run only.
void ReadFoodRecordImages(os::RecordFile& file, std::span<const uint16_t> numbers, std::span<uint8_t> images,
                          std::span<os::Status> statuses);
// The same, decoded: records[i] for numbers[i].
void ReadFoodRecords(os::RecordFile& file, std::span<const uint16_t> numbers, std::span<FoodRecord> records,
                     std::span<os::Status> statuses);

// The fields a list shows, straight from a record's bytes (as
// DecodeFoodRecord reads them).
std::string_view FoodNameIn(std::span<const uint8_t, kFoodRecordSize> bytes);
std::string_view FoodCommentsIn(std::span<const uint8_t, kFoodRecordSize> bytes);
uint16_t FoodCaloriesIn(std::span<const uint8_t, kFoodRecordSize> bytes);
// A record added at the end that could not be written whole (a full disk,
// a write error) is cut off again: the file keeps whole records only.
os::Status WriteFoodRecord(os::RecordFile& file, uint32_t n, const FoodRecord& record);
// Writes the record at number = count; a partial last record is overwritten.
os::Status AppendFoodRecord(os::RecordFile& file, const FoodRecord& record);
// Whole records only: a partial last record does not count.
os::Status CountFoodRecords(os::RecordFile& file, uint32_t& count);
// What a look at the end of the file found: a partial last record is left
// by a write that was cut short (a crash, a full disk) and is cut off, so
// that the file holds whole records only.
enum class [[nodiscard]] FoodFileTail : uint8_t {
  kWhole,
  kPartialCut,
  kPartialKept,  // not cut: the file is read-only or the cut failed
};
FoodFileTail CutPartialFoodRecord(os::RecordFile& file);
// The number of the record the next read would fetch.
os::Status FoodFilePosition(os::RecordFile& file, uint32_t& position);
