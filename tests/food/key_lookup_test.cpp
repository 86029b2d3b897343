// Finding keys and intersecting their chains once the editor has changed
// the list: keys added and removed out of keyword order, chains whose
// record numbers no longer ascend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "food/food_database.h"
#include "food/food_keys.h"
#include "food/food_search.h"
#include "support/food_files.h"
#include "support/food_fixture.h"

namespace {

FoodRecord Food(const std::string& name, uint16_t filePos) {
  FoodRecord record;
  record.name = name;
  record.filePos = filePos;
  return record;
}

// The key a walk of the list in its order finds first.
const FoodKey* FirstInListOrder(std::string_view keyword) {
  for (const FoodKey& key : foodDatabase.keys)
    if (key.keyword.View() == keyword) return &key;
  return nullptr;
}

class KeyLookupTest : public FoodFileTest {};

TEST_F(KeyLookupTest, FindKeyGivesTheFirstKeyOfTheListThroughEveryChange) {
  // A hand-made pair may hold a keyword twice; the first in file order counts.
  const KeyTable pair = {{KeywordString::From("STEW"), {0}},
                         {KeywordString::From("BEEF"), {1}},
                         {KeywordString::From("APPLE"), {2}},
                         {KeywordString::From("BEEF"), {3}}};
  const std::vector<uint8_t> keyBytes = EncodeKeyFile(pair), indexBytes = EncodeIndexFile(pair);
  dir.Write("food.wrd", std::string(keyBytes.begin(), keyBytes.end()));
  dir.Write("food.idx", std::string(indexBytes.begin(), indexBytes.end()));
  ASSERT_EQ(LoadKeys(100), KeyLoadResult::kLoaded);
  ASSERT_EQ(FindKey("BEEF"), &foodDatabase.keys.begin()[1]);

  const std::vector<std::string> words = {"APPLE", "BEEF", "STEW", "AA", "ZZZZZ", "KIWI", "PEAR", "PEA", "PIE"};
  auto expectAllFound = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const std::string& word : words) EXPECT_EQ(FindKey(word), FirstInListOrder(word)) << word;
  };
  expectAllFound("loaded");
  ASSERT_TRUE(AddRecordKeys(Food("Pear, Kiwi, Aa", 4)));
  ASSERT_TRUE(AddRecordKeys(Food("Pea, Pie", 5)));
  expectAllFound("keys added");
  RemoveRecordKeys({"BEEF", "", ""}, 1);  // the first BEEF goes; the second is found now
  RemoveRecordKeys(MakeKeywords("Pear, Kiwi, Aa"), 4);
  expectAllFound("keys removed");
  EXPECT_EQ(FindKey("BEEF")->postings->recordNumber, 3);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "STEW:0 APPLE:2 BEEF:3 PEA:5 PIE:5");
}

TEST_F(KeyLookupTest, ChainsTheEditorReorderedGiveTheSameMatchesInChainOrder) {
  MakeFoods({{"Chicken, breast, roasted"}, {"Chicken, thigh"}, {"Breast, chicken, fried"}, {"Chicken soup, breast"}});
  // Record 0 renamed as the editor does it: its postings go to the ends of
  // the chains, which then hold CHICK 1,2,3,0 and BREAS 2,3,0.
  FoodRecord renamed = Food("Chicken, breast, grilled", 0);
  ASSERT_EQ(WriteFoodRecord(foodDatabase.records, 0, renamed), os::kOk);
  RemoveRecordKeys(MakeKeywords("Chicken, breast, roasted"), 0);
  ASSERT_TRUE(AddRecordKeys(renamed));

  using Numbers = std::vector<uint16_t>;
  EXPECT_EQ(SearchFoods("chicken breast"), (Numbers{2, 3, 0}));
  EXPECT_EQ(SearchFoods("breast chicken"), (Numbers{2, 3, 0}));
  EXPECT_EQ(SearchFoods("chicken breast fried"), (Numbers{2}));
  EXPECT_EQ(SearchFoods("chicken breast roasted"), (Numbers{2, 3, 0}));  // ROAST left with the old name
  EXPECT_EQ(SearchFoods("thigh chicken"), (Numbers{1}));
  EXPECT_EQ(SearchFoods("chicken grilled breast"), (Numbers{0}));
}

}  // namespace
