/*
 * Exercises the in-memory keyword list, where each key owns a chain of postings that name records
 * by file position, and the two files that list is saved to and loaded from, food.wrd and
 * food.idx. The fixture gives its tests a temporary directory, an emptied global list and a record
 * of the messages shown while the program waits for a key. Expected lists are written as text such
 * as "BEEF:3,3 STEW:3,260", keys in list order and postings in chain order. Two bytes laid out by
 * hand fix the file format independently of the encoder; the later round trips rely on the encoder
 * and decoder themselves. The last tests decode bytes directly and need neither the fixture nor
 * files.
 */
#include "food/food_keys.h"
#include "food/food_key_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/memory.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"
#include "support/file_size_limit.h"
#include "support/food_files.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

// Takes numbers instead of a string literal because the entries contain zero bytes, at which a
// string built from a plain literal would end.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// The origin matters to BuildKeyTable, which skips Deleted records; with the default a record is
// keyed.
FoodRecord Food(const std::string& name, uint16_t filePos, uint8_t origin = Factory) {
  FoodRecord record;
  record.name = name;
  record.filePos = filePos;
  record.origin = origin;
  return record;
}

// Keys "W0", "W1", ... each with `postingsPerKey` postings.
void MakeKeys(size_t keys, size_t postingsPerKey) {
  uint16_t record = 0;
  // Every posting gets its own record number: with 2 keys of 500 postings, W0 holds 0 to 499 and
  // W1 holds 500 to 999. A failed assertion here leaves only this helper, not the calling test.
  for (size_t k = 0; k < keys; ++k)
    for (size_t p = 0; p < postingsPerKey; ++p) ASSERT_TRUE(AddRecordKeys(Food("W" + std::to_string(k), record++)));
}

using testing_support::FileSizeLimit;

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class FoodKeysTest : public HeadlessScreenTest {
 protected:
  // The key list is global and would otherwise carry over from an earlier test, so it is emptied
  // before each one. The callback also runs for waits without a message, hence its check that the
  // box is open.
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
    FreeKeys();
    // Every message that waits for a key is seen here while it is shown.
    keys().OnBlock([this] {
      if (messageBox.IsOpen()) messages_.push_back(Trimmed(Text(19, 12, 77)));
    });
  }
  void TearDown() override {
    FreeKeys();
    HeadlessScreenTest::TearDown();
  }

  // Writes the encoded table straight to disk without SaveKeys, so a test can put a known pair in
  // place before the code under test runs.
  void WritePair(const KeyTable& table) const {
    dir_.Write("food.wrd", AsText(EncodeKeyFile(table)));
    dir_.Write("food.idx", AsText(EncodeIndexFile(table)));
  }
  // The two strings must stay alive through the decode, since the spans only point into them. The
  // record count is the upper limit for positions, so the largest one is passed to keep this check
  // independent of how many records a test uses.
  KeyTable PairOnDisk() const {
    const std::string keyBytes = dir_.Read("food.wrd");
    const std::string indexBytes = dir_.Read("food.idx");
    KeyTable table;
    EXPECT_TRUE(DecodeKeyFiles(std::span(reinterpret_cast<const uint8_t*>(keyBytes.data()), keyBytes.size()),
                               std::span(reinterpret_cast<const uint8_t*>(indexBytes.data()), indexBytes.size()),
                               kMaxKeyedRecords, table));
    return table;
  }
  // Directory iteration has no fixed order; sorting lets the result be compared with a literal
  // list.
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  testing_support::TempDir dir_;
  // Texts in the order they were shown, without trailing blanks. A test that runs several cases
  // has to clear it between them.
  std::vector<std::string> messages_;
};

// BEEF:3,3 STEW:3,260 laid out by hand; reserved bytes written as 0.
const std::string kBeefStewKeys = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 4, 'B', 'E', 'E', 'F', 0, 0, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 4, 'S', 'T', 'E', 'W', 0, 0, 0, 0, 0});
// An entry is 7 bytes: position low byte, high byte, then the end flag. The last one reads 4 + 1 *
// 256 = 260. Chains follow one another in key order, and only the end flag tells where one key's
// postings stop and the next key's begin.
const std::string kBeefStewIndex = Bytes({3, 0, 0, 0, 0, 0, 0,  //
                                          3, 0, 1, 0, 0, 0, 0,  // end of BEEF
                                          3, 0, 0, 0, 0, 0, 0,  //
                                          4, 1, 1, 0, 0, 0, 0});  // 260, end of STEW

TEST_F(FoodKeysTest, SaveWritesTheHandWrittenBytes) {
  // BEEF occurs twice in this name and gets two postings for record 3, which is why the index has
  // four entries and not three.
  ASSERT_TRUE(AddRecordKeys(Food("Beef, Beef Stew", 3)));
  ASSERT_TRUE(AddRecordKeys(Food("stew", 260)));
  // Marks are set to 1 while the expected entries hold 0 outside position and flag, so a mark that
  // reached the file would break the comparison.
  for (FoodKey& key : foodDatabase.keys)
    for (Posting* posting = key.postings; posting != nullptr; posting = posting->next) posting->mark = 1;
  ASSERT_TRUE(SaveKeys());
  EXPECT_EQ(dir_.Read("food.wrd"), kBeefStewKeys);
  EXPECT_EQ(dir_.Read("food.idx"), kBeefStewIndex);
  EXPECT_EQ(FindKey("BEEF")->postings->mark, 0);  // a search starts from clear marks
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"food.idx", "food.wrd"}));  // no temporary left
}

TEST_F(FoodKeysTest, LoadIgnoresReservedBytesAndPartialLastEntries) {
  std::string keyBytes = kBeefStewKeys;
  std::string indexBytes = kBeefStewIndex;
  for (size_t i : {0, 7, 13, 14, 17}) keyBytes[i] = '\xEE';   // reserved and unused character bytes
  for (size_t i : {3, 6, 24, 27}) indexBytes[i] = '\xEE';
  keyBytes += Bytes({1, 2, 3, 4, 5});  // a partial 18-byte entry
  indexBytes += Bytes({9, 0, 1});      // a partial 7-byte entry
  dir_.Write("FOOD.WRD", keyBytes);    // found whatever the case
  dir_.Write("Food.Idx", indexBytes);
  // 261 records allow positions 0 to 260, so STEW's 260 is the highest that passes. The 41 key
  // bytes count as two whole entries and the 31 index bytes as four.
  ASSERT_EQ(LoadKeys(261), KeyLoadResult::kLoaded);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:3,3 STEW:3,260");
  ASSERT_NE(FindKey("STEW"), nullptr);
  EXPECT_EQ(FindKey("STEW")->keyword.View(), "STEW");
  // A keyword has to match in full: neither a shorter beginning of a key nor a longer word that
  // starts with one finds it.
  EXPECT_EQ(FindKey("BEE"), nullptr);
  EXPECT_EQ(FindKey("STEWS"), nullptr);
}

TEST_F(FoodKeysTest, AnEmptyKeyFileLoadsAnEmptyListWithoutTheIndex) {
  dir_.Write("food.wrd", "");
  ASSERT_EQ(LoadKeys(100), KeyLoadResult::kLoaded);
  EXPECT_TRUE(foodDatabase.keys.empty());
  EXPECT_EQ(FindKey("BEEF"), nullptr);
}

TEST_F(FoodKeysTest, AddAndRemoveKeepChainsInStep) {
  ASSERT_TRUE(AddRecordKeys(Food("Beef, Beef Stew", 3)));
  ASSERT_TRUE(AddRecordKeys(Food("Stew, Beef", 4)));
  ASSERT_TRUE(AddRecordKeys(Food("Pie, Apple", 5)));
  ASSERT_TRUE(AddRecordKeys(Food("The", 6)));  // no keywords: nothing added
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:3,3,4 STEW:3,4 PIE:5 APPLE:5");

  RemoveRecordKeys({"BEEF", "", ""}, 3);  // one keyword removes one posting
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:3,4 STEW:3,4 PIE:5 APPLE:5");
  // Gives BEEF a second posting for record 3 again. The next call's keywords are BEEF, BEEF and
  // STEW, so each of them has one posting to remove.
  ASSERT_TRUE(AddRecordKeys(Food("Beef", 3)));
  RemoveRecordKeys(MakeKeywords("Beef, Beef Stew"), 3);  // both BEEF postings go
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:4 STEW:4 PIE:5 APPLE:5");

  RemoveRecordKeys({"PIE", "NONE", ""}, 9);  // no posting for 9, no key NONE
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:4 STEW:4 PIE:5 APPLE:5");

  RemoveRecordKeys(MakeKeywords("Pie, Apple"), 5);  // keys left empty leave the list
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:4 STEW:4");
  EXPECT_EQ(FindKey("PIE"), nullptr);
  // PIE and APPLE were the last keys, so their removal moved the end of the list. Adding here
  // shows that the new end is right, and that a removed keyword can return as a new key.
  ASSERT_TRUE(AddRecordKeys(Food("Apple", 7)));  // a new key goes to the end
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:4 STEW:4 APPLE:7");
  EXPECT_EQ(foodDatabase.keys.back().keyword.View(), "APPLE");
  EXPECT_EQ(FindKey("APPLE"), &foodDatabase.keys.back());

  ASSERT_TRUE(SaveKeys());
  // Three entries of 18 bytes make 54: the removed keys take no room in the file.
  EXPECT_EQ(dir_.Read("food.wrd").size(), 3 * kKeyEntrySize);
  FreeKeys();
  ASSERT_EQ(LoadKeys(8), KeyLoadResult::kLoaded);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:4 STEW:4 APPLE:7");
}

TEST_F(FoodKeysTest, LoadChangeSaveAndLoadAgainGiveTheSameList) {
  const std::vector<FoodRecord> records = {Food("Fish, Tuna, W/ Oil", 0), Food("Chicken, Breast, Roasted", 1),
                                           Food("Tuna salad", 2), Food("Chicken soup", 3, Deleted),
                                           Food("Milk, Whole, 3.3% Fat, Fluid", 4)};
  KeyTable table;
  ASSERT_TRUE(BuildKeyTable(records, table));
  // Words are cut to five characters, as in CHICK and BREAS. The milk record contributes three
  // keywords, so FAT and FLUID are absent, and deleted record 3 adds nothing to CHICK.
  EXPECT_EQ(DescribeKeys(table), "FISH:0 TUNA:0,2 OIL:0 CHICK:1 BREAS:1 ROAST:1 SALAD:2 MILK:4 WHOLE:4 3.3%:4");
  WritePair(table);
  ASSERT_EQ(LoadKeys(5), KeyLoadResult::kLoaded);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), DescribeKeys(table));

  // Removes record 2 from TUNA and SALAD. SALAD has no other posting and disappears, while TUNA
  // keeps record 0; the next line puts 2 back into TUNA and appends CANNE.
  RemoveRecordKeys(MakeKeywords(records[2].name), 2);
  ASSERT_TRUE(AddRecordKeys(Food("Tuna, canned", 2)));
  const std::string changed = DescribeKeys(KeyListAsTable());
  EXPECT_EQ(changed, "FISH:0 TUNA:0,2 OIL:0 CHICK:1 BREAS:1 ROAST:1 MILK:4 WHOLE:4 3.3%:4 CANNE:2");
  ASSERT_TRUE(SaveKeys());
  FreeKeys();
  ASSERT_EQ(LoadKeys(5), KeyLoadResult::kLoaded);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), changed);
}

TEST_F(FoodKeysTest, AddWithoutMemoryChangesNothing) {
  ASSERT_TRUE(AddRecordKeys(Food("Beef", 1)));
  {
    memory::ScopedBudget budget(sizeof(Posting) + sizeof(FoodKey));  // short of two postings and a key
    // The name needs three postings and two new keys, and the budget covers one of each. BEEF
    // exists already, so a partly done add would show up as BEEF:1,2.
    EXPECT_EQ(AddRecordKeys(Food("Beef, Stew, Pot", 2)), os::Status(os::kNotEnoughMemory));
    EXPECT_TRUE(messages_.empty());  // the list itself tells nobody
    EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:1");
    EXPECT_FALSE(AddRecordKeysShowingFailure(Food("Beef, Stew, Pot", 2)));
  }
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "BEEF:1");
  EXPECT_EQ(messages_, (std::vector<std::string>{"Out of memory"}));
  EXPECT_FALSE(messageBox.IsOpen());
}

// How a save with one buffer, or in pieces when the allocator refuses the
// whole one, comes out; and what each failure says.
struct SaveCase {
  const char* what;
  size_t keys;
  size_t postingsPerKey;
  std::optional<size_t> budget;        // bytes the save may allocate
  std::optional<rlim_t> fileSizeLimit;  // writes past this fail
  KeyFileFailure keyFile;
  IndexFileFailure indexFile;
  // In order of display, the key file's message before the index's. An empty list also stands for
  // a successful save in the checks below.
  std::vector<std::string> messages;  // what the editor shows for them
};

TEST_F(FoodKeysTest, SaveInOnePieceOrInPiecesAndItsFailures) {
  const std::string keyFileError = "Error saving keys. Exit program and run idxbld";
  const std::string indexError = "Error saving Index file. Exit program and run idxbld";
  using enum KeyFileFailure;
  constexpr IndexFileFailure kIndexFine = IndexFileFailure::kNone;
  constexpr IndexFileFailure kIndexNotSaved = IndexFileFailure::kNotSaved;
  // The sizes follow from 18 bytes a key and 7 a posting. 250 keys are 4500 bytes, saved as pieces
  // of 100, 100 and 50 entries; 1234 postings go as 500, 500 and 234, so a short last piece is
  // covered too. With a limit of 2000 the first 1800-byte key piece still fits and the second
  // fails, while the 1750 index bytes pass.
  const SaveCase cases[] = {
      {"one buffer each", 250, 1, std::nullopt, std::nullopt, kNone, kIndexFine, {}},
      // 3600 bytes of keys refused, 1800-byte pieces given.
      {"key pieces, 200 keys", 200, 1, 2000, std::nullopt, kNone, kIndexFine, {}},
      {"key pieces, 250 keys", 250, 1, 2000, std::nullopt, kNone, kIndexFine, {}},
      // 7000 bytes of postings refused, 3500-byte pieces given.
      {"index pieces, 1000 postings", 2, 500, 4000, std::nullopt, kNone, kIndexFine, {}},
      {"index pieces, 1234 postings", 2, 617, 4000, std::nullopt, kNone, kIndexFine, {}},
      {"no piece buffers", 200, 1, 1000, std::nullopt, kNoPieceBuffer, IndexFileFailure::kNoPieceBuffer,
       {"Insufficient RAM to make tables. Exit and run idxbld", "Out of memory"}},
      {"whole key file not written", 200, 1, std::nullopt, 2000, kNotSaved, kIndexFine, {keyFileError}},
      {"key piece not written", 250, 1, 2000, 2000, kPieceNotWritten, kIndexFine,
       {"Error writing to Key file. Exit program and run idxbld"}},
      {"whole index not written", 2, 500, std::nullopt, 4000, kNone, kIndexNotSaved, {indexError}},
      {"index piece not written", 2, 500, 4000, 4000, kNone, kIndexNotSaved, {indexError}},
      {"neither file written", 200, 20, std::nullopt, 1000, kNotSaved, kIndexNotSaved, {keyFileError, indexError}},
  };
  KeyTable old;
  ASSERT_TRUE(BuildKeyTable(std::vector<FoodRecord>{Food("Old keys", 0)}, old));
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    FreeKeys();
    MakeKeys(c.keys, c.postingsPerKey);
    messages_.clear();
    // The same save twice over the old pair: the model, which only tells
    // what went wrong, then the editor's command, which shows it.
    bool saved = false;
    // The silent pass has to come first, because it expects no messages at all and the showing
    // pass adds them.
    for (const bool showing : {false, true}) {
      // Comes before the budget and the size limit, which would otherwise hit the old pair instead
      // of the save. Both end with each pass, so the checks after the loop run without them.
      WritePair(old);
      std::optional<memory::ScopedBudget> budget;
      if (c.budget) budget.emplace(*c.budget);
      std::optional<FileSizeLimit> limit;
      if (c.fileSizeLimit) limit.emplace(*c.fileSizeLimit);
      if (showing) {
        saved = SaveKeysShowingFailures();
      } else {
        const KeySaveResult result = SaveKeys();
        EXPECT_EQ(result.keyFile, c.keyFile);
        EXPECT_EQ(result.indexFile, c.indexFile);
        EXPECT_EQ(result.ok(), c.messages.empty());
        EXPECT_TRUE(messages_.empty());
      }
    }
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(saved, c.messages.empty());
    EXPECT_FALSE(messageBox.IsOpen());
    // The two files are replaced together or not at all. In "whole index not written" the key file
    // reports no failure, yet food.wrd must still hold the old keys, since new keys beside an old
    // index would not match.
    const KeyTable& expected = saved ? KeyListAsTable() : old;  // a failed save keeps the old pair
    EXPECT_EQ(DescribeKeys(PairOnDisk()), DescribeKeys(expected));
    EXPECT_TRUE(dir_.Read("food.wrd") == AsText(EncodeKeyFile(expected)));
    EXPECT_TRUE(dir_.Read("food.idx") == AsText(EncodeIndexFile(expected)));
    if (saved) {
      EXPECT_EQ(dir_.Read("food.wrd").size(), c.keys * kKeyEntrySize);
      // For 1234 postings this is 8638 bytes, so no piece is lost, repeated or padded.
      EXPECT_EQ(dir_.Read("food.idx").size(), c.keys * c.postingsPerKey * kIndexEntrySize);
    }
    EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"food.idx", "food.wrd"}));
    EXPECT_EQ(KeyCount(), c.keys);  // memory stays complete whatever happened
    EXPECT_EQ(PostingCount(), c.keys * c.postingsPerKey);
  }
}

// The start-up ends the program with the message of each cause
// (tests/app/key_load_program_test.cpp); the load itself shows nothing.
TEST_F(FoodKeysTest, LoadFailuresNameTheirCauseAndLeaveNoKeys) {
  for (const DamagedKeyPair& c : DamagedKeyPairs()) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's files; removing one that does not exist is not an error. A case
    // without bytes for a file then runs with that file missing.
    std::filesystem::remove(dir_.File("food.wrd"));
    std::filesystem::remove(dir_.File("food.idx"));
    if (c.keyBytes) dir_.Write("food.wrd", *c.keyBytes);
    if (c.indexBytes) dir_.Write("food.idx", *c.indexBytes);
    ASSERT_TRUE(AddRecordKeys(Food("Left over", 0)));  // a failed load leaves no half list
    {
      // Starts after the leftover key is added, so the budget restricts the load alone.
      std::optional<memory::ScopedBudget> budget;
      if (c.budget) budget.emplace(*c.budget);
      EXPECT_EQ(LoadKeys(c.recordCount), c.result);
    }
    EXPECT_EQ(KeyCount(), 0u);
    // Shows that the leftover key and whatever the failed load had allocated were both released,
    // which an empty list alone would not prove.
    EXPECT_EQ(memory::BytesInUse(), 0u);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(messageBox.IsOpen());
  }
}

TEST(KeyFileFormat, DecodeRefusesDamagedPairs) {
  // Shared by all the calls below: a successful decode has to replace the earlier contents, or the
  // descriptions would show keys twice.
  KeyTable table;
  const std::vector<uint8_t> keysOnly(kBeefStewKeys.begin(), kBeefStewKeys.end());
  const std::vector<uint8_t> index(kBeefStewIndex.begin(), kBeefStewIndex.end());
  EXPECT_TRUE(DecodeKeyFiles(keysOnly, index, 261, table));
  EXPECT_EQ(DescribeKeys(table), "BEEF:3,3 STEW:3,260");
  EXPECT_FALSE(DecodeKeyFiles(keysOnly, index, 260, table));  // 260 is past the file
  // 14 bytes are the two BEEF entries, so the index runs out before STEW gets a posting, and a key
  // without postings is refused.
  EXPECT_FALSE(DecodeKeyFiles(keysOnly, std::span(index).first(14), 261, table));  // STEW left empty
  // The last chain may lack its end flag; nothing may follow it.
  std::vector<uint8_t> unflagged = index;
  // Clears the flag in the fourth entry, the end of STEW's chain. The end of the data closes that
  // chain instead.
  unflagged[kIndexEntrySize * 3 + kIndexEndFlagOffset] = 0;
  EXPECT_TRUE(DecodeKeyFiles(keysOnly, unflagged, 261, table));
  EXPECT_EQ(DescribeKeys(table), "BEEF:3,3 STEW:3,260");
  std::vector<uint8_t> extra = index;
  // Adds a fifth entry behind STEW's end flag, where no key is left to own it.
  extra.insert(extra.end(), index.begin(), index.begin() + kIndexEntrySize);
  EXPECT_FALSE(DecodeKeyFiles(keysOnly, extra, 261, table));
  // An empty key file holds no keys whatever the index holds.
  EXPECT_TRUE(DecodeKeyFiles({}, index, 261, table));
  EXPECT_TRUE(table.empty());
}

TEST(KeyFileFormat, KeywordLengthsAreCutToFive) {
  std::array<uint8_t, kKeyEntrySize> entry{};
  // The length byte claims 9 characters where an entry has room for 5. The word has to be cut on
  // decoding, or its view would run past the stored characters.
  entry[kKeyWordOffset] = 9;
  for (size_t i = 0; i < kKeywordLength; ++i) entry[kKeyWordOffset + 1 + i] = static_cast<uint8_t>('A' + i);
  EXPECT_EQ(DecodeKeyEntry(entry).View(), "ABCDE");
  EXPECT_EQ(KeywordString::From("ABCDEFG").View(), "ABCDE");
}

}  // namespace
