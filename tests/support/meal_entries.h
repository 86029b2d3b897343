// A meal entry with the given values linked into the meal lists, as the
// program's meal entry makes one; for tests that build a log by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "core/daynumber.h"
#include "core/real6.h"
#include "log/log_lists.h"
#include "log/log_record.h"

inline void LinkMeal(DayNumber date, std::string_view name, double portions, uint16_t calories, double fat,
                     uint16_t sodium, uint16_t cholesterol) {
  LogRecord* meal = NewLogRecord();
  ASSERT_NE(meal, nullptr);
  meal->kind = kMealEntry;
  meal->meal.foodName.Assign(name);
  meal->meal.portions = Real6(portions);
  meal->meal.calories = calories;
  meal->meal.fat = Real6(fat);
  meal->meal.sodium = sodium;
  meal->meal.cholesterol = cholesterol;
  meal->meal.date = date;
  ASSERT_TRUE(LinkMealEntry(meal));
}
