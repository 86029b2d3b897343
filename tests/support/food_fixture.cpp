/*
 * Puts a test's foods on disk as the food file and their keys in memory, both built from one
 * record list. They live in program-wide state, so teardown clears them before the next test.
 */
#include "support/food_fixture.h"

#include "food/food_database.h"
#include "screen/user_settings.h"
#include "support/food_files.h"

void FoodFileTest::SetUp() {
  HeadlessScreenTest::SetUp();
  settings.colors = Palette{};
}

void FoodFileTest::TearDown() {
  FreeKeys();
  CloseFoodFile(foodDatabase.records);
  HeadlessScreenTest::TearDown();
}

void FoodFileTest::MakeFoods(const std::vector<FixtureFood>& foods) {
  std::vector<FoodRecord> records;
  for (size_t i = 0; i < foods.size(); ++i) {
    FoodRecord record;
    record.name = foods[i].name;
    record.comments = foods[i].comments;
    record.calories = foods[i].calories;
    record.sodium = foods[i].sodium;
    record.cholesterol = foods[i].cholesterol;
    record.fat = Real6(foods[i].fat);
    record.origin = Factory;
    // Equals the record's index in the image: the third food gets 2.
    record.filePos = static_cast<uint16_t>(i);
    record.source = "Test";
    records.push_back(record);
  }
  dir.Write("FOOD.NTX", FoodFileImage(records));
  ASSERT_EQ(OpenFoodFile(foodDatabase.records), os::kOk);
  // Keys left from an earlier call would mix with these.
  FreeKeys();
  for (const auto& record : records) ASSERT_TRUE(AddRecordKeys(record));
}
