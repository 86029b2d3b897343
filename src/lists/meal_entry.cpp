/*
 * Turns a food and a number of portions into a meal record for the working date and adds it to the
 * log. AddMealEntry links the record before it draws it, and marks the log as modified only once
 * that has worked.
 */
#include "lists/meal_entry.h"

#include <algorithm>

#include "food/food_entry.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_messages.h"
#include "log/totals.h"

namespace {

// The portions were checked to fit; a product beyond the 16-bit field would
// keep the field's largest value rather than wrap.
uint16_t Scaled(uint16_t amount, Real6 portions) {
  // A product that ScaledAmount cannot give is stored as 0, and 70000 is stored as 65535.
  return static_cast<uint16_t>(std::clamp<int64_t>(ScaledAmount(amount, portions).value_or(0), 0, 65535));
}

}  // namespace

LogRecord* MakeMealEntry(const FoodRecord& food, Real6 portions) {
  LogRecord* entry = NewLogRecord();
  if (entry == nullptr) {
    ShowOutOfMemory();
    return nullptr;
  }
  entry->kind = kMealEntry;
  MealFields& meal = entry->meal;
  meal.foodName.Assign(food.name);
  meal.calories = Scaled(food.calories, portions);
  // The mark for an unknown value is copied unscaled, since multiplying it would lose its meaning.
  meal.cholesterol = food.cholesterol == NotAvailable ? NotAvailable : Scaled(food.cholesterol, portions);
  meal.sodium = Scaled(food.sodium, portions);
  meal.fat = food.fat * portions;
  meal.date = dietLog.workingDate;
  meal.portions = portions;
  return entry;
}

bool AddMealEntry(const FoodRecord& food, Real6 portions) {
  LogRecord* entry = MakeMealEntry(food, portions);
  if (entry == nullptr) return false;
  if (!LinkMealEntry(entry)) {
    // Until it is linked, the record belongs to this function, so a failed link must free it here.
    FreeLogRecord(entry);
    return false;
  }
  NoteMealChanged(*entry);
  views.meals.AppendLine(entry);
  if (views.mode == MEALS) {
    AddMealToTotals(*entry);
    ShowTotalsLine();
  }
  dietLog.modified = true;
  return true;
}
