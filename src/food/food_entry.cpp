/*
 * Runs the meal dialog from the first key to the finished entry. FoodEntry reads a name, lets
 * FindFood settle the food, has AskPortions read a count, and passes both to the caller's addMeal.
 * A name left empty, a failed look-up or portions outside the accepted range end the dialog
 * without a call. Drawing and input share currentAttr and the text window, so both are set again
 * before a field is read.
 */
#include "food/food_entry.h"

#include <string>

#include "core/console.h"
#include "food/food_search.h"
#include "screen/line_input.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

FoodEntryWindow foodEntryWindow;

namespace {

constexpr int kLeft = 17, kTop = 4, kRight = 45, kBottom = 9;

// Padding to 28 before the right border makes 29 columns, matching kLeft 17 to kRight 45.
std::string Boxed(std::string_view label) {
  std::string row(1, frame::kDoubleVertical);
  row.append(label);
  row.resize(28, ' ');
  row.push_back(frame::kDoubleVertical);
  return row;
}

void PrepareField(int left, int row, int right) {
  SetTextWindow(left, row, right, row);
  console::SetTextAttr(settings.colors.menus);
  currentAttr = settings.colors.menus;
  console::ClearWindow();
}

}  // namespace

void FoodEntryWindow::Draw() {
  currentAttr = settings.colors.menus;
  std::string horizontal(27, frame::kDoubleHorizontal);
  PutText(kLeft, kTop, frame::kDoubleTopLeft + horizontal + frame::kDoubleTopRight);
  PutText(kLeft, kTop + 1, Boxed("Food"));
  PutText(kLeft, kTop + 2, Boxed(""));
  PutText(kLeft, kTop + 3, Boxed("Number of Portions"));
  PutText(kLeft, kTop + 4, Boxed(""));
  PutText(kLeft, kBottom, frame::kDoubleBottomLeft + horizontal + frame::kDoubleBottomRight);
  currentAttr = settings.colors.shadows;
  PaintShadow(15, 5, 43, 10);
}

// The slash counts only as the second character: "3/16" gives 0.1875, while "10/2" goes to
// TextToReal6 whole. A zero denominator is refused before the division.
std::optional<Real6> ParsePortions(std::string_view text) {
  if (text.size() >= 2 && text[1] == '/') {
    auto numerator = TextToInt(text.substr(0, 1));
    auto denominator = TextToInt(text.substr(2, 2));
    if (!numerator || !denominator || *denominator == 0) return std::nullopt;
    return Real6(*numerator) / Real6(*denominator);
  }
  return TextToReal6(text);
}

std::optional<int64_t> ScaledAmount(uint16_t amount, Real6 portions) {
  return RoundToInt64(Real6(static_cast<int>(amount)) * portions);
}

// 700 calories times 100 portions is 70000, above 65535, so that meal does not fit. A cholesterol
// of NotAvailable is not scaled.
bool PortionsFit(const FoodRecord& food, Real6 portions) {
  auto fits = [&](uint16_t amount, int64_t limit) {
    auto scaled = ScaledAmount(amount, portions);
    return scaled.has_value() && *scaled <= limit;
  };
  if (!fits(food.calories, 65535) || !fits(food.sodium, 65535)) return false;
  return food.cholesterol == NotAvailable || fits(food.cholesterol, NotAvailable - 1);
}

Real6 AskPortions(const FoodRecord& food) {
  for (;;) {
    PrepareField(19, 8, 44);
    LineInputResult input = LineInput("");
    // Zero is the cancel value: FoodEntry drops it.
    if (input.text.empty()) return Real6();
    auto portions = ParsePortions(input.text);
    // Out of range portions add nothing later; only a meal whose figures
    // would not fit is asked again.
    bool inRange = portions && *portions > Real6() && *portions < Real6(1000);
    if (portions && (!inRange || PortionsFit(food, *portions))) return *portions;
    ErrorBeep();
  }
}

void FoodEntry(uint8_t firstChar, MealAdder addMeal) {
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  foodEntryWindow.Init(kLeft, kTop, kRight, kBottom);
  foodEntryWindow.Draw();
  PrepareField(19, 6, 43);
  CursorOn();
  // A firstChar of 0 must give an empty string, not one holding a NUL character.
  std::string initial = firstChar != 0 ? std::string(1, static_cast<char>(firstChar)) : std::string();
  LineInputResult name = LineInput(initial, FieldText::kGlyphs);
  CursorOff();
  if (name.text.empty()) {
    foodEntryWindow.Done();
    return;
  }
  FoodRecord food;
  if (!FindFood(name.text, food)) {
    foodEntryWindow.Done();
    CursorOff();
    return;
  }
  CursorOn();
  Real6 portions = AskPortions(food);
  pickListWindow.Done();
  foodEntryWindow.Done();
  // The same bounds as in AskPortions, which returns 0 or 1000 unasked again; here they are
  // dropped.
  if (portions > Real6() && portions < Real6(1000) && addMeal != nullptr) addMeal(food, portions);
  CursorOff();
}
