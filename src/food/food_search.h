// Finding a food by words of its name: the typed words become keywords,
// the records carrying them are listed in a pick list, and the one chosen
// is read from the food file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "food/food_keys.h"
#include "food/food_record.h"
#include "screen/window.h"

class PickListWindow : public PopupWindow {
 public:
  static constexpr int kMaxLines = 15;
  void Open(int lines);
  void Draw() override;

  int lines = 0;
};

// Open after a choice, until the caller closes it with Done.
extern PickListWindow pickListWindow;

// Marks the postings of the first keyword's key: a mark of 1 for each
// record that carries every later keyword that has a key. nullptr when
// there is no first keyword or it has no key.
FoodKey* SearchKeys(const Keywords& keywords);

// The records a typed text finds, as the pick list shows them. First the
// exact rule: the marked postings of SearchKeys, in chain order, a record
// as often as its chain holds it. Only when that finds nothing, the
// forgiving steps (forgiving_search.h), each query of them needing every
// one of its keywords: the records of the first step that finds any, each
// once, query by query. Empty when nothing is found. No marks are left.
std::vector<uint16_t> SearchFoods(std::string_view text);

enum class PickResult { Chosen, Escaped, NothingMarked, ReadFailed };
// The pick list over the records `matches`; the record chosen (or, after
// Esc, the first match) is read into `record`.
PickResult PickFood(std::span<const uint16_t> matches, FoodRecord& record);

// True when the user chose a record, which is then in `record` and the
// pick list still on the screen.
bool FindFood(std::string_view text, FoodRecord& record);
