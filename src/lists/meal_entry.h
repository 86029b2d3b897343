// A chosen food and its portions made into a meal of the working date.
#pragma once

#include "core/real6.h"
#include "food/food_record.h"
#include "log/log_record.h"

// A new meal entry, or nullptr after "Out of memory".
LogRecord* MakeMealEntry(const FoodRecord& food, Real6 portions);
// Links the meal into the working date's list, shows it and its totals.
bool AddMealEntry(const FoodRecord& food, Real6 portions);
