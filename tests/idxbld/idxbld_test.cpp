/*
 * Runs the key-building tool on food files written to a temporary directory and checks the key and
 * index files it leaves there. One test compares exact output and chains; ExpectDeliveredPair
 * works out the wanted keywords from the records and compares them with the decoded files. The
 * failure tests look at the other side: the status and message fit the cause, and the files
 * present before the run are still there. The tool is given no path, so the tests count on the
 * temporary directory being the current one.
 */
#include "idxbld/key_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "food/food_keys.h"
#include "food/food_record.h"
#include "food/key_files.h"
#include "support/file_size_limit.h"
#include "support/food_files.h"
#include "support/temp_dir.h"

namespace {

FoodRecord Food(const std::string& name, uint8_t origin = Factory) {
  FoodRecord record;
  record.name = name;
  record.origin = origin;
  return record;
}

// The span points into the string's own storage, so the string must outlive it and stay unchanged.
std::span<const uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// What a key-building tool must deliver, checked from the records alone:
// every keyword of a live record has a key holding the record once per
// occurrence among its keywords, nothing else is held, no chain is empty,
// every chain ends with its flag, and chains list their records in order.
void ExpectDeliveredPair(const std::vector<FoodRecord>& records, const std::string& keyBytes,
                         const std::string& indexBytes) {
  // A failed ASSERT leaves this helper but not the test that called it; the caller goes on with
  // its next line.
  ASSERT_EQ(keyBytes.size() % kKeyEntrySize, 0u);
  ASSERT_EQ(indexBytes.size() % kIndexEntrySize, 0u);
  KeyTable table;
  ASSERT_TRUE(DecodeKeyFiles(AsBytes(keyBytes), AsBytes(indexBytes), static_cast<uint32_t>(records.size()), table));
  // An empty index has no last entry, and the unsigned subtraction below would wrap around.
  if (!indexBytes.empty()) {
    EXPECT_EQ(indexBytes[indexBytes.size() - kIndexEntrySize + kIndexEndFlagOffset], 1);
  }
  // One end flag per key: the 11 postings of kFoods carry 7 flags.
  size_t flags = 0;
  for (size_t at = kIndexEndFlagOffset; at < indexBytes.size(); at += kIndexEntrySize) flags += indexBytes[at] == 1;
  EXPECT_EQ(flags, table.size());

  std::map<std::pair<std::string, uint16_t>, int> wanted;
  for (size_t n = 0; n < records.size(); ++n) {
    // n still advances over a deleted record, because keys hold positions in the food file: record
    // 3 of kFoods is deleted, yet the fish stays record 5.
    if (records[n].origin == Deleted) continue;
    for (const std::string& keyword : MakeKeywords(records[n].name))
      if (!keyword.empty()) ++wanted[{keyword, static_cast<uint16_t>(n)}];
  }
  // Counting pairs keeps repeats: "Beef, Beef Stew" gives {BEEF, 0} the count 2. Two chains with
  // the same keyword would add up to the same counts here, so keysNamed counts the chains
  // separately.
  std::map<std::pair<std::string, uint16_t>, int> held;
  std::map<std::string, int> keysNamed;
  for (const KeyChain& chain : table) {
    // An empty chain adds nothing to held, so comparing the maps could not reveal it.
    EXPECT_FALSE(chain.records.empty());
    // Equal neighbours pass, as they must for BEEF:0,0.
    EXPECT_TRUE(std::is_sorted(chain.records.begin(), chain.records.end())) << chain.keyword.View();
    ++keysNamed[std::string(chain.keyword.View())];
    for (uint16_t record : chain.records) ++held[{std::string(chain.keyword.View()), record}];
  }
  EXPECT_TRUE(held == wanted);
  for (const auto& [keyword, count] : keysNamed) EXPECT_EQ(count, 1) << keyword;
}

class IdxbldTest : public ::testing::Test {
 protected:
  int Run(std::vector<std::string_view> arguments) {
    out_.str("");
    err_.str("");
    return RunIdxbld(arguments, out_, err_);
  }
  std::vector<std::string> DirectoryNames() const {
    std::vector<std::string> names;
    // The iteration order of a directory is unspecified; sorting makes the lists comparable.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing_support::TempDir dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Positions matter here, since the expected chains name them: 0 repeats a word, 1, 2 and 6 share
// APPLE in different case, 3 is deleted, and 4 yields no keyword at all.
const std::vector<FoodRecord> kFoods = {
    Food("Beef, Beef Stew"),       Food("Pie, Apple"),        Food("Apple pie", User),
    Food("Apple, baked", Deleted), Food("The"),               Food("Fish, Tuna, W/ Oil", User),
    Food("apple"),
};

TEST_F(IdxbldTest, BuildsThePairAndSaysWhatItDid) {
  dir_.Write("food.ntx", FoodFileImage(kFoods));  // any case of the name is found
  dir_.Write("food.wrd", "old");                  // replaced, not doubled by FOOD.WRD
  dir_.Write("Food.Idx", "old");
  ASSERT_EQ(Run({}), 0) << err_.str();
  // All 7 records count as read, including the deleted one and the one without keywords. The
  // postings are 2 for BEEF, 1 for STEW, 2 for PIE, 3 for APPLE and 1 each for FISH, TUNA and OIL,
  // which makes 11.
  EXPECT_EQ(out_.str(),
            "idxbld: 7 records read from FOOD.NTX\n"
            "idxbld: 7 keys written to FOOD.WRD, 11 postings to FOOD.IDX\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"Food.Idx", "food.ntx", "food.wrd"}));
  const std::string keyBytes = dir_.Read("food.wrd");
  const std::string indexBytes = dir_.Read("Food.Idx");
  ExpectDeliveredPair(kFoods, keyBytes, indexBytes);
  KeyTable table;
  ASSERT_TRUE(DecodeKeyFiles(AsBytes(keyBytes), AsBytes(indexBytes), 7, table));
  // Keys stand in the order in which their words first occur in the records, not alphabetically.
  EXPECT_EQ(DescribeKeys(table), "BEEF:0,0 STEW:0 PIE:1,2 APPLE:1,2,6 FISH:5 TUNA:5 OIL:5");

  // The main program loads what the tool wrote.
  ASSERT_EQ(LoadKeys(7), KeyLoadResult::kLoaded);
  KeyTable loaded;
  // The record numbers are copied out of the linked postings because FreeKeys runs before the
  // comparison.
  for (const FoodKey& key : foodDatabase.keys) {
    loaded.push_back({key.keyword, {}});
    for (const Posting* posting = key.postings; posting != nullptr; posting = posting->next)
      loaded.back().records.push_back(posting->recordNumber);
  }
  FreeKeys();
  EXPECT_EQ(DescribeKeys(loaded), DescribeKeys(table));
}

TEST_F(IdxbldTest, InstallWorksQuietly) {
  dir_.Write("FOOD.NTX", FoodFileImage(kFoods));
  EXPECT_EQ(Run({"INSTALL"}), 0);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(), "");
  ExpectDeliveredPair(kFoods, dir_.Read("FOOD.WRD"), dir_.Read("FOOD.IDX"));
}

TEST_F(IdxbldTest, ALargeDatabaseMeetsTheRule) {
  const std::vector<std::string> words = {"Beef",   "chicken", "Stew",  "W/",   "and",  "raw",  "Cooked",
                                          "3.3%",   "apple",   "APPLE", "a",    "the",  "Pie",  "Half-and-half",
                                          "cereal", "cereals", "oil",   "tuna", "fish", "milk", "''"};
  // The fixed seed gives the same random numbers on each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<FoodRecord> records;
  for (int n = 0; n < 9000; ++n) {
    std::string name;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int w = 0; w < count; ++w) name += words[random() % words.size()] + (random() % 2 ? ", " : " ");
    // The name is cut to the length a record can hold; otherwise the check would expect keywords
    // from text that the food file has no room for.
    records.push_back(Food(name.substr(0, kFoodNameLength), random() % 10 == 0 ? Deleted : Factory));
  }
  dir_.Write("FOOD.NTX", FoodFileImage(records));
  ASSERT_EQ(Run({"INSTALL"}), 0) << err_.str();
  ExpectDeliveredPair(records, dir_.Read("FOOD.WRD"), dir_.Read("FOOD.IDX"));
}

struct FailureCase {
  const char* what;
  std::string foodFile;  // empty: none
  std::vector<std::string_view> arguments;
  int status;
  const char* says;
};

TEST_F(IdxbldTest, FailuresWriteNothing) {
  const std::string records = FoodFileImage(kFoods);
  // kFoods takes 7 * 88 = 616 bytes. Without the last byte, 615 are left: 6 whole records and 87
  // bytes of a seventh. The last case has a good food file, so its status 2 comes from the
  // argument alone.
  const FailureCase cases[] = {
      {"no food file", "", {}, 1, "cannot open FOOD.NTX: no such file"},
      {"a partial record", records.substr(0, records.size() - 1), {}, 1, "ends in a partial record"},
      {"an unknown argument", records, {"SETUP"}, 2, "usage: idxbld [INSTALL]"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir_.File("FOOD.NTX"));
    if (!c.foodFile.empty()) dir_.Write("FOOD.NTX", c.foodFile);
    // Taken after the food file is written, so a difference can come only from the run.
    const std::vector<std::string> before = DirectoryNames();
    EXPECT_EQ(Run(c.arguments), c.status);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(DirectoryNames(), before);
  }
}

TEST_F(IdxbldTest, AWriteErrorKeepsTheOldPair) {
  std::vector<FoodRecord> records;
  for (int n = 0; n < 200; ++n) records.push_back(Food("Food" + std::to_string(n) + " raw"));
  dir_.Write("FOOD.NTX", FoodFileImage(records));  // 17600 bytes, read before the limit
  dir_.Write("FOOD.WRD", "old keys");
  dir_.Write("FOOD.IDX", "old index");
  {
    // The limit lasts until the closing brace, so the checks below run without it.
    testing_support::FileSizeLimit limit(10);  // the key file needs more
    EXPECT_EQ(Run({"INSTALL"}), 1);
  }
  EXPECT_NE(err_.str().find("cannot write FOOD.WRD"), std::string::npos) << err_.str();
  EXPECT_EQ(dir_.Read("FOOD.WRD"), "old keys");
  EXPECT_EQ(dir_.Read("FOOD.IDX"), "old index");
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"FOOD.IDX", "FOOD.NTX", "FOOD.WRD"}));
}

// The partial record a crash leaves stops idxbld until a start of the
// program cuts it off; then the keys are built from the whole records.
TEST_F(IdxbldTest, BuildsOnceAStartCutOffAPartialRecord) {
  const std::string records = FoodFileImage(kFoods);
  dir_.Write("FOOD.NTX", records + std::string(40, 'z'));
  // idxbld refuses the 40 extra bytes, less than one 88-byte record, and does not cut them off
  // itself.
  EXPECT_EQ(Run({"INSTALL"}), 1);
  {
    os::RecordFile file;
    ASSERT_EQ(OpenFoodFile(file), os::kOk);
    EXPECT_EQ(CutPartialFoodRecord(file), FoodFileTail::kPartialCut);
  }
  EXPECT_TRUE(dir_.Read("FOOD.NTX") == records);
  err_.str("");
  EXPECT_EQ(Run({"INSTALL"}), 0);
  EXPECT_EQ(err_.str(), "");
  KeyTable built;
  // The expected keys are built in memory from the same records, so a match shows that nothing of
  // the cut-off tail reached the files.
  ASSERT_TRUE(BuildKeyTable(kFoods, built));
  KeyTable table;
  const std::string keys = dir_.Read("FOOD.WRD"), index = dir_.Read("FOOD.IDX");
  ASSERT_TRUE(DecodeKeyFiles(std::span(reinterpret_cast<const uint8_t*>(keys.data()), keys.size()),
                             std::span(reinterpret_cast<const uint8_t*>(index.data()), index.size()),
                             static_cast<uint32_t>(kFoods.size()), table));
  EXPECT_EQ(DescribeKeys(table), DescribeKeys(built));
}

}  // namespace
