/*
 * Builds food, key and index file contents for tests and puts key lists into a form that is easy
 * to compare. KeyListAsTable copies the loaded global list into the table type that the encoders
 * take, and DescribeKeys turns such a table into one line of text.
 */
#include "support/food_files.h"

#include <array>

#include "food/food_keys.h"

std::string FoodFileImage(const std::vector<FoodRecord>& records) {
  std::string bytes;
  for (size_t n = 0; n < records.size(); ++n) {
    FoodRecord record = records[n];
    // The position is the record's index, counted from 0, and replaces whatever the caller had
    // set.
    record.filePos = static_cast<uint16_t>(n);
    std::array<uint8_t, kFoodRecordSize> image{};
    EncodeFoodRecord(record, image);
    bytes.append(image.begin(), image.end());
  }
  return bytes;
}

// Two chains read as "BEEF:1,3 STEW:2"; an empty table gives an empty string.
std::string DescribeKeys(const KeyTable& table) {
  std::string text;
  for (const KeyChain& chain : table) {
    if (!text.empty()) text += ' ';
    text += std::string(chain.keyword.View()) + ':';
    for (size_t i = 0; i < chain.records.size(); ++i) text += (i ? "," : "") + std::to_string(chain.records[i]);
  }
  return text;
}

// Keeps the order of keys and postings, so a wrong order shows in a comparison too.
KeyTable KeyListAsTable() {
  KeyTable table;
  for (const FoodKey& key : foodDatabase.keys) {
    KeyChain chain{key.keyword, {}};
    for (const Posting* posting = key.postings; posting != nullptr; posting = posting->next)
      chain.records.push_back(posting->recordNumber);
    table.push_back(chain);
  }
  return table;
}

std::vector<DamagedKeyPair> DamagedKeyPairs() {
  auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  const std::string oneKey = text(EncodeKeyFile(KeyTable(1, KeyChain{KeywordString::From("BEEF"), {1}})));
  const std::string twoKeys = text(EncodeKeyFile(
      KeyTable{KeyChain{KeywordString::From("BEEF"), {1}}, KeyChain{KeywordString::From("STEW"), {1}}}));
  // Built from a list of bytes because a string literal would end at its first zero.
  const std::string end = {1, 0, 1, 0, 0, 0, 0};  // record 1, end of chain
  const std::string hundredKeys = text(EncodeKeyFile(KeyTable(100, KeyChain{KeywordString::From("AB"), {1}})));
  const std::string thousandPostings =
      text(EncodeIndexFile(KeyTable(1, KeyChain{KeywordString::From("AB"), std::vector<uint16_t>(1000, 1)})));
  using enum KeyLoadResult;
  // The bare number is the count of food records. Record numbers start at 0, so record 1 is valid
  // with 10 records and out of range with 1. Two ends against one key, or one end against two
  // keys, make the files disagree.
  return {
      {"no key file", std::nullopt, std::nullopt, 10, std::nullopt, kCannotOpen},
      {"no index file", oneKey, std::nullopt, 10, std::nullopt, kCannotOpen},
      {"empty index", oneKey, "", 10, std::nullopt, kDamaged},
      {"more chains than keys", oneKey, end + end, 10, std::nullopt, kDamaged},
      {"a key without postings", twoKeys, end, 10, std::nullopt, kDamaged},
      {"record past the food file", oneKey, end, 1, std::nullopt, kDamaged},
      // Keys: free memory below twice the file and no block larger than it.
      {"no memory for the keys", hundredKeys, end, 10, 1000, kOutOfMemory},
      // Between once and twice the file the keys are read in two parts,
      // but their nodes are larger than the entries.
      {"no memory for the key nodes", hundredKeys, end, 10, 3000, kOutOfMemory},
      // Postings: free memory below twice the file and no 3500-byte block.
      {"no memory for the postings", oneKey, thousandPostings, 10, 2000, kOutOfMemory},
  };
}
