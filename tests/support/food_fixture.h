// A small food file in a temporary directory, opened as the program's food
// file, with its keys built in memory.
#pragma once

#include <string>
#include <vector>

#include "food/food_keys.h"
#include "food/food_record.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

struct FixtureFood {
  std::string name;
  uint16_t calories = 100;
  std::string comments = "1 serving";
  uint16_t cholesterol = 0;
  double fat = 1.0;
  uint16_t sodium = 10;
};

class FoodFileTest : public HeadlessScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the records in order (record n has filePos n), opens the file
  // and builds the keys.
  void MakeFoods(const std::vector<FixtureFood>& foods);

  testing_support::TempDir dir;
};
