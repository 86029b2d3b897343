/*
 * Pins down the byte layout of a food record and the behaviour of the food file built from such
 * records. The layout tests hold DecodeFoodRecord and EncodeFoodRecord against an image written by
 * hand, so a mistake that both share cannot cancel itself out. The file tests put record images
 * into food.ntx in a temporary directory, open it, and work through one file handle whose position
 * moves on with single reads and writes but stays put for a batch. Where a test compares the
 * file's bytes afterwards, it closes the file first.
 */
#include "food/food_record.h"

#include <gtest/gtest.h>

#include <array>
#include <sys/stat.h>
#include <string>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::array<uint8_t, kFoodRecordSize>;

// A record laid out by hand: name "Apples, raw", comment "1 cup (125 g)",
// calories 321, sodium 1, cholesterol 10000, fat 12.5, origin User,
// filePos 515, source "USDA SR".
Bytes HandWrittenRecord() {
  Bytes b{};
  const std::string name = "Apples, raw";
  b[0] = 11;
  for (size_t i = 0; i < name.size(); ++i) b[1 + i] = static_cast<uint8_t>(name[i]);
  const std::string comment = "1 cup (125 g)";
  b[31] = 13;
  for (size_t i = 0; i < comment.size(); ++i) b[32 + i] = static_cast<uint8_t>(comment[i]);
  // Two-byte numbers lie low byte first: 0x41 + 0x01 * 256 = 65 + 256 = 321.
  b[62] = 0x41; b[63] = 0x01;  // 321
  b[64] = 0x01; b[65] = 0x00;  // 1
  // 0x10 + 0x27 * 256 = 10000, the number that the layout test expects to read as NotAvailable.
  b[66] = 0x10; b[67] = 0x27;  // 10000
  // 12.5 = 1.5625 * 2^3: exponent byte 129 + 3, fraction .1001 in the top bits.
  b[68] = 0x84; b[69] = 0; b[70] = 0; b[71] = 0; b[72] = 0; b[73] = 0x48;
  b[74] = 1;
  b[75] = 0x03; b[76] = 0x02;  // 515
  const std::string source = "USDA SR";
  b[77] = 7;
  for (size_t i = 0; i < source.size(); ++i) b[78 + i] = static_cast<uint8_t>(source[i]);
  return b;
}

// Origin and filePos keep the defaults of a new FoodRecord; tests tell samples apart by name and
// calories.
FoodRecord Sample(const std::string& name, uint16_t calories) {
  FoodRecord r;
  r.name = name;
  r.comments = "100 g";
  r.calories = calories;
  r.sodium = 2;
  r.cholesterol = 3;
  r.fat = Real6(1.5);
  r.source = "USDA SR";
  return r;
}

// Returns the encoded record as a string, zero bytes included, so that images can be joined with +
// into the contents of a whole file.
std::string RecordImage(const FoodRecord& record) {
  Bytes b{};
  EncodeFoodRecord(record, b);
  return std::string(b.begin(), b.end());
}

TEST(FoodRecordLayout, ReadsTheFieldsAtTheirOffsets) {
  Bytes b = HandWrittenRecord();
  // Bytes after a string's length carry no meaning.
  b[12] = 'x';
  // The name fills bytes 1 to 11 and the source 78 to 84, so 12 and 85 are the first bytes past
  // each text. Neither letter may show up in the decoded strings.
  b[85] = 'y';
  FoodRecord r;
  DecodeFoodRecord(b, r);
  EXPECT_EQ(r.name, "Apples, raw");
  EXPECT_EQ(r.comments, "1 cup (125 g)");
  // The last byte, 0x48, is binary 0100 1000: a clear sign bit, then the fraction bits 1001. The
  // four bytes between stay zero because 12.5 needs no more fraction bits.
  EXPECT_EQ(r.calories, 321);
  EXPECT_EQ(r.sodium, 1);
  EXPECT_EQ(r.cholesterol, NotAvailable);
  EXPECT_EQ(r.fat, Real6(12.5));
  EXPECT_EQ(r.origin, User);
  EXPECT_EQ(r.filePos, 515);
  EXPECT_EQ(r.source, "USDA SR");
}

TEST(FoodRecordLayout, WritesTheSameBytes) {
  const Bytes expected = HandWrittenRecord();
  FoodRecord r;
  DecodeFoodRecord(expected, r);
  Bytes written{};
  // The filler exposes bytes that the encoder skips. The expected image is zero after each text,
  // so the encoder has to clear the unused part of a string and not just write its characters.
  written.fill(0xEE);
  EncodeFoodRecord(r, written);
  EXPECT_EQ(written, expected);
}

TEST(FoodRecordLayout, StringsKeepToTheirCapacity) {
  Bytes b = HandWrittenRecord();
  // A length byte above the capacity counts as the capacity: 200 yields 30 characters and 255
  // yields 10. The source is the last field, so following its length byte would read beyond the
  // array.
  b[0] = 200;   // name length beyond 30
  b[77] = 255;  // source length beyond 10
  for (size_t i = 1; i <= 30; ++i) b[i] = 'n';
  FoodRecord r;
  DecodeFoodRecord(b, r);
  EXPECT_EQ(r.name, std::string(30, 'n'));
  EXPECT_EQ(r.source.size(), kFoodSourceLength);

  // Encoding cuts the text and stores the shortened length with it. The comment's length byte at
  // 31 directly follows the 30 name characters, so a name that ran over would damage that byte
  // first.
  r.name = std::string(40, 'a');
  r.source = "a source longer than ten";
  Bytes out{};
  EncodeFoodRecord(r, out);
  EXPECT_EQ(out[0], 30);
  EXPECT_EQ(out[31], 13);  // the comment is untouched
  EXPECT_EQ(out[77], 10);
  FoodRecord back;
  DecodeFoodRecord(out, back);
  EXPECT_EQ(back.name, std::string(30, 'a'));
  EXPECT_EQ(back.source, "a source l");
}

TEST(FoodRecordLayout, RoundTripsEveryField) {
  FoodRecord r;
  r.name = "Chicken, breast, roasted";
  r.comments = "1/2 breast (86 g)";
  // 65535 fills both bytes, and 256 would come back as 1 if the bytes were swapped. 3.03 has no
  // exact binary form, but it is rounded when the Real6 is made, so the comparison can still be
  // exact.
  r.calories = 65535;
  r.sodium = 256;
  r.cholesterol = 0;
  r.fat = Real6(3.03);
  r.origin = Deleted;
  r.filePos = 65535;
  r.source = "USDA SR";
  Bytes b{};
  EncodeFoodRecord(r, b);
  FoodRecord back;
  DecodeFoodRecord(b, back);
  EXPECT_EQ(back.name, r.name);
  EXPECT_EQ(back.comments, r.comments);
  EXPECT_EQ(back.calories, r.calories);
  EXPECT_EQ(back.sodium, r.sodium);
  EXPECT_EQ(back.cholesterol, r.cholesterol);
  EXPECT_EQ(back.fat, r.fat);
  EXPECT_EQ(back.origin, r.origin);
  EXPECT_EQ(back.filePos, r.filePos);
  EXPECT_EQ(back.source, r.source);
}

class FoodFileTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT too, and before the members are destroyed, so the file is closed
  // while its directory still exists. It also meets files that were never opened or are closed
  // already, so CloseFoodFile has to accept those.
  void TearDown() override { CloseFoodFile(file); }
  testing_support::TempDir dir;
  os::RecordFile file;
};

TEST_F(FoodFileTest, MissingFileFailsToOpen) {
  EXPECT_NE(OpenFoodFile(file), os::kOk);
}

TEST_F(FoodFileTest, EmptyFileHasNoRecords) {
  dir.Write("food.ntx", "");
  ASSERT_EQ(OpenFoodFile(file), os::kOk);
  // Starts at a wrong number so that the zero below must come from the call.
  uint32_t count = 99;
  ASSERT_EQ(CountFoodRecords(file, count), os::kOk);
  EXPECT_EQ(count, 0u);
  FoodRecord r;
  EXPECT_NE(ReadFoodRecord(file, 0, r), os::kOk);
  EXPECT_NE(ReadNextFoodRecord(file, r), os::kOk);
}

TEST_F(FoodFileTest, ReadsByNumberAndInSequence) {
  const Bytes hand = HandWrittenRecord();
  dir.Write("FOOD.NTX", RecordImage(Sample("First", 10)) + std::string(hand.begin(), hand.end()) +
                            RecordImage(Sample("Third", 30)));
  // The name is found whatever its case.
  ASSERT_EQ(OpenFoodFile(file), os::kOk);
  FoodRecord r;
  // Reading by number also sets the position: after record 1 it stands at 2, and the sequential
  // read goes on with "Third".
  ASSERT_EQ(ReadFoodRecord(file, 1, r), os::kOk);
  EXPECT_EQ(r.name, "Apples, raw");
  EXPECT_EQ(r.calories, 321);
  uint32_t position = 0;
  ASSERT_EQ(FoodFilePosition(file, position), os::kOk);
  EXPECT_EQ(position, 2u);
  ASSERT_EQ(ReadNextFoodRecord(file, r), os::kOk);
  EXPECT_EQ(r.name, "Third");
  EXPECT_NE(ReadNextFoodRecord(file, r), os::kOk);
  EXPECT_EQ(r.name, "Third");  // a failed read leaves the record alone
  // Numbers count from 0, so with three records 3 is the first one past the end.
  EXPECT_NE(ReadFoodRecord(file, 3, r), os::kOk);

  // Reopening goes back to the start, although the reads before it had reached the end.
  ASSERT_EQ(ReopenFoodFile(file), os::kOk);
  ASSERT_EQ(FoodFilePosition(file, position), os::kOk);
  EXPECT_EQ(position, 0u);
  ASSERT_EQ(ReadNextFoodRecord(file, r), os::kOk);
  EXPECT_EQ(r.name, "First");
}

TEST_F(FoodFileTest, PartialLastRecordIsNotARecord) {
  dir.Write("food.ntx", RecordImage(Sample("One", 1)) + RecordImage(Sample("Two", 2)) + std::string(40, 'z'));
  ASSERT_EQ(OpenFoodFile(file), os::kOk);
  uint32_t count = 0;
  ASSERT_EQ(CountFoodRecords(file, count), os::kOk);
  EXPECT_EQ(count, 2u);
  FoodRecord r;
  // Record 2 would begin at the 40 stray bytes, which are too few for a record, so reading it by
  // number fails just as reading on from record 1 does.
  EXPECT_NE(ReadFoodRecord(file, 2, r), os::kOk);
  ASSERT_EQ(ReadFoodRecord(file, 1, r), os::kOk);
  EXPECT_NE(ReadNextFoodRecord(file, r), os::kOk);

  // Appending replaces the partial record with a whole one.
  ASSERT_EQ(AppendFoodRecord(file, Sample("Three", 3)), os::kOk);
  ASSERT_EQ(CountFoodRecords(file, count), os::kOk);
  EXPECT_EQ(count, 3u);
  ASSERT_EQ(ReadFoodRecord(file, 2, r), os::kOk);
  EXPECT_EQ(r.name, "Three");
  CloseFoodFile(file);
  EXPECT_EQ(dir.Read("food.ntx").size(), 3 * kFoodRecordSize);
}

TEST_F(FoodFileTest, WritesOverARecordAndRefusesGaps) {
  dir.Write("food.ntx", RecordImage(Sample("One", 1)) + RecordImage(Sample("Two", 2)));
  ASSERT_EQ(OpenFoodFile(file), os::kOk);
  ASSERT_EQ(WriteFoodRecord(file, 0, Sample("Uno", 11)), os::kOk);
  uint32_t position = 0;
  ASSERT_EQ(FoodFilePosition(file, position), os::kOk);
  EXPECT_EQ(position, 1u);
  // With two records in the file, number 3 would leave a hole at 2 and is refused. Number 2 is the
  // end of the file, so writing there adds a record.
  EXPECT_NE(WriteFoodRecord(file, 3, Sample("Four", 4)), os::kOk);
  ASSERT_EQ(WriteFoodRecord(file, 2, Sample("Three", 3)), os::kOk);
  uint32_t count = 0;
  ASSERT_EQ(CountFoodRecords(file, count), os::kOk);
  EXPECT_EQ(count, 3u);
  FoodRecord r;
  ASSERT_EQ(ReadFoodRecord(file, 0, r), os::kOk);
  EXPECT_EQ(r.name, "Uno");
  EXPECT_EQ(r.calories, 11);
  // "Two" must have survived the write to its neighbour, record 0.
  ASSERT_EQ(ReadNextFoodRecord(file, r), os::kOk);
  EXPECT_EQ(r.name, "Two");
}

TEST_F(FoodFileTest, ClosedFileReportsErrors) {
  FoodRecord r;
  uint32_t count = 0;
  // This test opens nothing, so the calls have to report the closed file through their status.
  EXPECT_NE(CountFoodRecords(file, count), os::kOk);
  EXPECT_NE(ReadFoodRecord(file, 0, r), os::kOk);
  EXPECT_NE(AppendFoodRecord(file, r), os::kOk);
}

// A record that a full disk cut short leaves nothing behind: the file
// ends after its last whole record again, a partial record from before
// included.
TEST_F(FoodFileTest, AnAddThatFailsPartWayLeavesWholeRecordsOnly) {
  const std::string two = RecordImage(Sample("One", 1)) + RecordImage(Sample("Two", 2));
  for (const std::string& before : {two, two + std::string(40, 'z')}) {
    SCOPED_TRACE(before.size());
    dir.Write("food.ntx", before);
    ASSERT_EQ(OpenFoodFile(file), os::kOk);
    {
      // In the first pass 40 bytes of the new record fit. In the second the old partial record
      // already takes up those 40 bytes, and the new record starts over it. The inner braces end
      // the limit's life before the next pass writes the file anew.
      const testing_support::FileSizeLimit limit(two.size() + 40);  // room for part of the record only
      EXPECT_EQ(AppendFoodRecord(file, Sample("Three", 3)), os::kDiskFull);
    }
    CloseFoodFile(file);
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(dir.Read("food.ntx") == two);
  }
}

// A start cuts off a partial record that a crash left; a read-only file
// stays as it is.
TEST_F(FoodFileTest, APartialLastRecordIsCutOffUnlessTheFileIsReadOnly) {
  const std::string whole = RecordImage(Sample("One", 1)) + RecordImage(Sample("Two", 2));
  struct Case {
    std::string bytes;
    bool readOnly;
    FoodFileTail tail;
    std::string after;
  };
  const Case cases[] = {
      {whole, false, FoodFileTail::kWhole, whole},
      {"", false, FoodFileTail::kWhole, ""},
      {whole + std::string(40, 'z'), false, FoodFileTail::kPartialCut, whole},
      {std::string(87, 'z'), false, FoodFileTail::kPartialCut, ""},
      {whole + std::string(40, 'z'), true, FoodFileTail::kPartialKept, whole + std::string(40, 'z')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + (c.readOnly ? " read-only" : ""));
    dir.Write("food.ntx", c.bytes);
    // The mode is set after the bytes are written, because a read-only file could not take them.
    ASSERT_EQ(::chmod(dir.File("food.ntx").c_str(), c.readOnly ? 0444 : 0644), 0);
    ASSERT_EQ(OpenFoodFile(file), os::kOk);
    EXPECT_EQ(CutPartialFoodRecord(file), c.tail);
    uint32_t count = 0;
    ASSERT_EQ(CountFoodRecords(file, count), os::kOk);
    // The division drops a partial record: the count is two for the read-only file as well, though
    // its 40 extra bytes stay.
    EXPECT_EQ(count, c.after.size() / kFoodRecordSize);
    CloseFoodFile(file);
    EXPECT_TRUE(dir.Read("food.ntx") == c.after);
    ASSERT_EQ(::chmod(dir.File("food.ntx").c_str(), 0644), 0);
  }
}

}  // namespace

namespace {

// Many records at once: runs of near neighbours, far jumps, repeats, steps
// back and numbers past the end, each record where its number asked.
TEST_F(FoodFileTest, ReadsManyRecordsAtOnceInAnyOrder) {
  std::string image;
  // Name and calories both carry the record's number, so a record delivered to the wrong place is
  // noticed.
  for (int n = 0; n < 300; ++n) image += RecordImage(Sample("Food " + std::to_string(n), static_cast<uint16_t>(n)));
  dir.Write("food.ntx", image + std::string(40, 'z'));  // a partial record at the end
  ASSERT_EQ(OpenFoodFile(file), os::kOk);
  // An arbitrary position away from the start, checked again after the batch.
  ASSERT_EQ(os::Seek(file, 7), os::kOk);

  // 299 is the last whole record, and 300 is where the partial one lies, so it must fail like
  // 1000. The failures stand between good numbers to show that they do not stop or shift the rest.
  const std::vector<uint16_t> numbers = {3, 4, 4, 2, 120, 299, 300, 5, 299, 1000, 0};
  std::vector<FoodRecord> records(numbers.size());
  std::vector<os::Status> statuses(numbers.size());
  ReadFoodRecords(file, numbers, records, statuses);
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    if (numbers[i] >= 300) {
      EXPECT_EQ(statuses[i], os::Status(os::kReadPastEnd));
      continue;
    }
    ASSERT_EQ(statuses[i], os::kOk);
    EXPECT_EQ(records[i].name, "Food " + std::to_string(numbers[i]));
    EXPECT_EQ(records[i].calories, numbers[i]);
  }
  uint32_t position = 0;
  ASSERT_EQ(FoodFilePosition(file, position), os::kOk);
  EXPECT_EQ(position, 7u);  // the batch leaves the position alone

  // The images lie end to end in the order asked for, so record 1, asked for second, begins at
  // kFoodRecordSize.
  std::vector<uint8_t> images(2 * kFoodRecordSize);
  std::vector<os::Status> two(2);
  ReadFoodRecordImages(file, std::vector<uint16_t>{250, 1}, images, two);
  ASSERT_EQ(two[0], os::kOk);
  ASSERT_EQ(two[1], os::kOk);
  const auto second = std::span<const uint8_t, kFoodRecordSize>(images.data() + kFoodRecordSize, kFoodRecordSize);
  EXPECT_EQ(FoodNameIn(second), "Food 1");
  EXPECT_EQ(FoodCommentsIn(second), "100 g");
  EXPECT_EQ(FoodCaloriesIn(second), 1);

  CloseFoodFile(file);
  // The statuses still hold the results of the first batch, where entry 0 was kOk, so the closed
  // file must overwrite them.
  ReadFoodRecords(file, numbers, records, statuses);
  EXPECT_EQ(statuses[0], os::Status(os::kFileNotOpen));
}

}  // namespace
