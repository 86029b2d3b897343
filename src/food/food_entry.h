// Entering a meal: the food's name typed, the food picked from the list,
// the number of portions asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/real6.h"
#include "food/food_record.h"
#include "screen/window.h"

class FoodEntryWindow : public PopupWindow {
 public:
  void Draw() override;
};

extern FoodEntryWindow foodEntryWindow;

// Takes the chosen food and portions into the log; false when no meal was
// added (the reason has been shown).
using MealAdder = bool (*)(const FoodRecord& food, Real6 portions);

// firstChar: the letter that started the entry, or 0.
void FoodEntry(uint8_t firstChar, MealAdder addMeal);
// The typed number of portions; a fraction such as 1/2 or 3/16 is read as
// one digit, "/" and up to two digits. 0 when left empty. Portions that
// would make the meal's figures overflow are asked again.
Real6 AskPortions(const FoodRecord& food);
// Whether the meal's calories, sodium and cholesterol fit their 16-bit
// fields (and a known cholesterol stays below the not-available mark).
bool PortionsFit(const FoodRecord& food, Real6 portions);
// The amount times the portions, rounded halves away from zero.
std::optional<int64_t> ScaledAmount(uint16_t amount, Real6 portions);
// The portions text as a number, or nothing when it does not convert.
std::optional<Real6> ParsePortions(std::string_view text);
