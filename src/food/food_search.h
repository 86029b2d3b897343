// Finding a food by words of its name: the typed words become keywords,
// the records carrying them are listed in a pick list, and the one chosen
// is read from the food file.
#pragma once

#include <string_view>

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

enum class PickResult { Chosen, Escaped, NothingMarked, ReadFailed };
// The pick list over the marked postings of `key`; the record chosen (or,
// after Esc, the first match) is read into `record`. The marks are cleared.
PickResult PickFood(FoodKey& key, FoodRecord& record);

// True when the user chose a record, which is then in `record` and the
// pick list still on the screen.
bool FindFood(std::string_view text, FoodRecord& record);
