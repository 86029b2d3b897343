#include "support/food_fixture.h"

#include <array>

#include "core/shared_state.h"

void FoodFileTest::SetUp() {
  HeadlessScreenTest::SetUp();
  SetDefaultColors();
}

void FoodFileTest::TearDown() {
  FreeKeys();
  CloseFoodFile(foodFile);
  HeadlessScreenTest::TearDown();
}

void FoodFileTest::MakeFoods(const std::vector<FixtureFood>& foods) {
  std::string bytes;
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
    record.filePos = static_cast<uint16_t>(i);
    record.source = "Test";
    std::array<uint8_t, kFoodRecordSize> encoded{};
    EncodeFoodRecord(record, encoded);
    bytes.append(encoded.begin(), encoded.end());
    records.push_back(record);
  }
  dir.Write("FOOD.NTX", bytes);
  ASSERT_EQ(OpenFoodFile(foodFile), os::kOk);
  FreeKeys();
  for (const auto& record : records) ASSERT_TRUE(AddRecordKeys(record));
}
