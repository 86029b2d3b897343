/*
 * Moves food records between their fixed 88-byte form on disk and FoodRecord, and reads, writes
 * and repairs the file that holds them. The file is opened with the record size as its unit, so
 * sizes and positions count records, except where a byte count is asked for. Single reads and
 * writes check the record number against the current size before they seek. Batch reads gather
 * nearby numbers into one larger read and report a status for each. Writers keep the file free of
 * gaps and try to cut off a record that was only partly written.
 */
#include "food/food_record.h"

#include <algorithm>
#include <array>
#include <vector>

// These checks pin the file layout: an offset or length changed on its own stops the build instead
// of shifting fields in existing files.
static_assert(kFoodRecordSize == 88, "a food record is 88 bytes");
static_assert(kFoodSourceOffset + 1 + kFoodSourceLength == kFoodRecordSize, "the fields fill the record");
static_assert(kFoodCommentsOffset == kFoodNameOffset + 1 + kFoodNameLength);
static_assert(kFoodCaloriesOffset == kFoodCommentsOffset + 1 + kFoodCommentLength);
static_assert(kFoodFilePosOffset == kFoodOriginOffset + 1);

namespace {

// Record numbers are 16-bit wherever they are stored.
constexpr uint32_t kMaxFoodRecords = 65536;

using RecordBytes = std::array<uint8_t, kFoodRecordSize>;

// Low byte first: the bytes 34 12 (hex) give 0x1234. Working byte by byte needs no alignment and
// does not depend on the machine's byte order.
uint16_t GetWord(std::span<const uint8_t, kFoodRecordSize> bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void PutWord(std::span<uint8_t, kFoodRecordSize> bytes, size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFFu);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

std::string GetShortString(std::span<const uint8_t, kFoodRecordSize> bytes, size_t offset, size_t capacity) {
  // The length byte comes from disk, so it is capped at the field's capacity; a damaged length
  // cannot pull in the bytes of the next field.
  const size_t length = std::min<size_t>(bytes[offset], capacity);
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(bytes[offset + 1 + i]);
  return text;
}

// Longer text is cut to the capacity without an error. Bytes after the text are not touched, so
// the caller must have cleared them.
void PutShortString(std::span<uint8_t, kFoodRecordSize> bytes, size_t offset, size_t capacity, std::string_view text) {
  const size_t length = std::min(text.size(), capacity);
  bytes[offset] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) bytes[offset + 1 + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

void DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize> bytes, FoodRecord& record) {
  record.name = GetShortString(bytes, kFoodNameOffset, kFoodNameLength);
  record.comments = GetShortString(bytes, kFoodCommentsOffset, kFoodCommentLength);
  record.calories = GetWord(bytes, kFoodCaloriesOffset);
  record.sodium = GetWord(bytes, kFoodSodiumOffset);
  record.cholesterol = GetWord(bytes, kFoodCholesterolOffset);
  record.fat = Real6::Decode(bytes.subspan<kFoodFatOffset, 6>());
  record.origin = bytes[kFoodOriginOffset];
  record.filePos = GetWord(bytes, kFoodFilePosOffset);
  record.source = GetShortString(bytes, kFoodSourceOffset, kFoodSourceLength);
}

void EncodeFoodRecord(const FoodRecord& record, std::span<uint8_t, kFoodRecordSize> bytes) {
  // Clearing first leaves zeros behind short strings, so the same record encodes to the same bytes
  // each time.
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  PutShortString(bytes, kFoodNameOffset, kFoodNameLength, record.name);
  PutShortString(bytes, kFoodCommentsOffset, kFoodCommentLength, record.comments);
  PutWord(bytes, kFoodCaloriesOffset, record.calories);
  PutWord(bytes, kFoodSodiumOffset, record.sodium);
  PutWord(bytes, kFoodCholesterolOffset, record.cholesterol);
  record.fat.Encode(bytes.subspan<kFoodFatOffset, 6>());
  bytes[kFoodOriginOffset] = record.origin;
  PutWord(bytes, kFoodFilePosOffset, record.filePos);
  PutShortString(bytes, kFoodSourceOffset, kFoodSourceLength, record.source);
}

os::Status OpenFoodFile(os::RecordFile& file, std::string_view path) {
  os::NameFile(file, path);
  return os::OpenExisting(file, static_cast<uint16_t>(kFoodRecordSize));
}

void CloseFoodFile(os::RecordFile& file) { os::Close(file); }

// The file stays open; only its position goes back to the first record.
os::Status ReopenFoodFile(os::RecordFile& file) { return os::Seek(file, 0); }

os::Status CountFoodRecords(os::RecordFile& file, uint32_t& count) {
  count = 0;
  return os::Size(file, count);
}

os::Status FoodFilePosition(os::RecordFile& file, uint32_t& position) {
  position = 0;
  return os::Position(file, position);
}

// Reads at the current position, so repeated calls walk the file in order. kReadPastEnd is the
// ordinary end of such a walk, and on any error the caller's record is left as it was.
os::Status ReadNextFoodRecord(os::RecordFile& file, FoodRecord& record) {
  uint32_t position = 0;
  if (os::Status error = os::Position(file, position); error != os::kOk) return error;
  uint32_t count = 0;
  if (os::Status error = os::Size(file, count); error != os::kOk) return error;
  if (position >= count) return os::kReadPastEnd;
  RecordBytes bytes{};
  if (os::Status error = os::ReadRecord(file, bytes); error != os::kOk) return error;
  DecodeFoodRecord(bytes, record);
  return os::kOk;
}

// Moves the file position, so a walk with ReadNextFoodRecord on the same file goes on from here
// afterwards.
os::Status ReadFoodRecord(os::RecordFile& file, uint32_t n, FoodRecord& record) {
  uint32_t count = 0;
  if (os::Status error = os::Size(file, count); error != os::kOk) return error;
  if (n >= count) return os::kReadPastEnd;
  if (os::Status error = os::Seek(file, n); error != os::kOk) return error;
  // The size was just taken: record n is whole.
  RecordBytes bytes{};
  if (os::Status error = os::ReadRecord(file, bytes); error != os::kOk) return error;
  DecodeFoodRecord(bytes, record);
  return os::kOk;
}

namespace {

// Records this close together are read as one run: a few unused bytes
// cost less than another system call. A run never outgrows its buffer.
constexpr uint32_t kRunGapRecords = 64;
// Bounds the buffer of a run at 512 times 88, or 45056 bytes.
constexpr uint32_t kMaxRunRecords = 512;

}  // namespace

// Failures are told per record: an image whose status is not ok keeps its old bytes. The numbers
// may come in any order and may repeat.
void ReadFoodRecordImages(os::RecordFile& file, std::span<const uint16_t> numbers, std::span<uint8_t> images,
                          std::span<os::Status> statuses) {
  // The shortest span decides; entries beyond it are left alone.
  const size_t total = std::min({numbers.size(), images.size() / kFoodRecordSize, statuses.size()});
  uint32_t count = 0;
  if (const os::Status sized = os::Size(file, count); !sized.ok()) {
    std::fill_n(statuses.begin(), total, sized);
    return;
  }
  std::vector<uint8_t> buffer;
  size_t start = 0;
  while (start < total) {
    // A run: the numbers that follow, each within reach of the run so far;
    // repeats and small steps back are served from the same bytes.
    uint32_t first = numbers[start], last = numbers[start];
    // With 10, 50, 12, 200 the run grows to 10 through 50, since 50 is 40 records on and 12 lies
    // inside. 200 is 150 past the end, more than the gap of 64, so it starts the next run.
    size_t end = start + 1;
    for (; end < total; ++end) {
      const uint32_t n = numbers[end];
      const uint32_t low = std::min(first, n), high = std::max(last, n);
      // The comparison comes before the subtraction because these are unsigned: a difference below
      // zero would wrap to a huge gap.
      const bool farAfter = n > last && n - last > kRunGapRecords;
      const bool farBefore = n < first && first - n > kRunGapRecords;
      if (farAfter || farBefore || high - low >= kMaxRunRecords) break;
      first = low;
      last = high;
    }
    // Only whole records before the end of the file are read.
    const uint32_t readEnd = std::min(last + 1, std::max(count, first));
    os::Status status = os::kOk;
    size_t got = 0;
    // With 100 records in the file, a run of 90 through 120 reads up to 100, ten records. A run
    // starting at or past the end reads nothing, and its numbers become kReadPastEnd below.
    if (readEnd > first) {
      buffer.resize(static_cast<size_t>(readEnd - first) * kFoodRecordSize);
      status = os::ReadAt(file, static_cast<uint64_t>(first) * kFoodRecordSize, buffer, got);
    }
    // The file may give fewer bytes than asked; the division drops a partial record, so 200 bytes
    // count as two.
    const uint32_t wholeRecords = status.ok() ? static_cast<uint32_t>(got / kFoodRecordSize) : 0;
    for (size_t i = start; i < end; ++i) {
      const uint32_t offset = numbers[i] - first;
      if (!status.ok()) {
        statuses[i] = status;
      } else if (numbers[i] >= count || offset >= wholeRecords) {
        statuses[i] = os::kReadPastEnd;
      } else {
        // The source place comes from the record number, the target from i, so the images keep the
        // caller's order and a repeated number is copied again.
        std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset * kFoodRecordSize), kFoodRecordSize,
                    images.begin() + static_cast<std::ptrdiff_t>(i * kFoodRecordSize));
        statuses[i] = os::kOk;
      }
    }
    start = end;
  }
}

// A record whose read failed is not decoded and keeps its former contents, so the caller must look
// at its status before using it.
void ReadFoodRecords(os::RecordFile& file, std::span<const uint16_t> numbers, std::span<FoodRecord> records,
                     std::span<os::Status> statuses) {
  const size_t total = std::min({numbers.size(), records.size(), statuses.size()});
  std::vector<uint8_t> images(total * kFoodRecordSize);
  ReadFoodRecordImages(file, numbers.first(total), images, statuses.first(total));
  for (size_t i = 0; i < total; ++i)
    if (statuses[i].ok())
      DecodeFoodRecord(std::span<const uint8_t, kFoodRecordSize>(images.data() + i * kFoodRecordSize, kFoodRecordSize),
                       records[i]);
}

namespace {

// The view points into the caller's bytes and copies nothing; it must not outlive them. The length
// is capped as in GetShortString.
std::string_view ShortStringIn(std::span<const uint8_t, kFoodRecordSize> bytes, size_t offset, size_t capacity) {
  return {reinterpret_cast<const char*>(bytes.data() + offset + 1), std::min<size_t>(bytes[offset], capacity)};
}

}  // namespace

std::string_view FoodNameIn(std::span<const uint8_t, kFoodRecordSize> bytes) {
  return ShortStringIn(bytes, kFoodNameOffset, kFoodNameLength);
}

std::string_view FoodCommentsIn(std::span<const uint8_t, kFoodRecordSize> bytes) {
  return ShortStringIn(bytes, kFoodCommentsOffset, kFoodCommentLength);
}

uint16_t FoodCaloriesIn(std::span<const uint8_t, kFoodRecordSize> bytes) { return GetWord(bytes, kFoodCaloriesOffset); }

// n below the count overwrites a record, n equal to it adds one at the end.
os::Status WriteFoodRecord(os::RecordFile& file, uint32_t n, const FoodRecord& record) {
  uint32_t count = 0;
  if (os::Status error = os::Size(file, count); error != os::kOk) return error;
  // Writing further out would leave a gap of records that were never written.
  if (n > count) return os::kReadPastEnd;
  // Numbers up to 65535 fit the 16-bit fields; a file already holding 65536 records is reported as
  // full.
  if (n >= kMaxFoodRecords) return os::kDiskFull;
  if (os::Status error = os::Seek(file, n); error != os::kOk) return error;
  RecordBytes bytes{};
  EncodeFoodRecord(record, bytes);
  const os::Status written = os::WriteRecord(file, bytes);
  // Part of a new record may have reached the file; a partial record at the
  // end would make the whole file unreadable to the key builder.
  if (!written.ok() && n == count) os::IgnoreFailure(os::Truncate(file, count));  // the write's error is what counts
  return written;
}

// A file of 900 bytes holds ten records and 20 bytes over, and is cut back to 880.
FoodFileTail CutPartialFoodRecord(os::RecordFile& file) {
  uint64_t bytes = 0;
  uint32_t records = 0;
  // When the size cannot be had the file is not called whole; the answer is kPartialKept, as for a
  // tail that could not be cut.
  if (!os::SizeInBytes(file, bytes).ok() || !os::Size(file, records).ok()) return FoodFileTail::kPartialKept;
  if (bytes % kFoodRecordSize == 0) return FoodFileTail::kWhole;
  if (os::IsReadOnly(file.openedPath) || !os::Truncate(file, records).ok()) return FoodFileTail::kPartialKept;
  return FoodFileTail::kPartialCut;
}

// The record goes out as given: its filePos is not set to the new number here.
os::Status AppendFoodRecord(os::RecordFile& file, const FoodRecord& record) {
  uint32_t count = 0;
  if (os::Status error = os::Size(file, count); error != os::kOk) return error;
  return WriteFoodRecord(file, count, record);
}
