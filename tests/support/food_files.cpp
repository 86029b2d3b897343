#include "support/food_files.h"

#include <array>

#include "food/food_keys.h"

std::string FoodFileImage(const std::vector<FoodRecord>& records) {
  std::string bytes;
  for (size_t n = 0; n < records.size(); ++n) {
    FoodRecord record = records[n];
    record.filePos = static_cast<uint16_t>(n);
    std::array<uint8_t, kFoodRecordSize> image{};
    EncodeFoodRecord(record, image);
    bytes.append(image.begin(), image.end());
  }
  return bytes;
}

std::string DescribeKeys(const KeyTable& table) {
  std::string text;
  for (const KeyChain& chain : table) {
    if (!text.empty()) text += ' ';
    text += std::string(chain.keyword.View()) + ':';
    for (size_t i = 0; i < chain.records.size(); ++i) text += (i ? "," : "") + std::to_string(chain.records[i]);
  }
  return text;
}

KeyTable KeyListAsTable() {
  KeyTable table;
  for (FoodKey* key = foodDatabase.keys.next; key != &foodDatabase.keys; key = key->next) {
    KeyChain chain{key->keyword, {}};
    for (Posting* posting = key->postings; posting != nullptr; posting = posting->next)
      chain.records.push_back(posting->recordNumber);
    table.push_back(chain);
  }
  return table;
}
