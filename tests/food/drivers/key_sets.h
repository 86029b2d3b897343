// Key lists that differ from one number to the next, for the tests that
// save the key pair again and again.
#pragma once

#include <cstdint>
#include <string>

#include "food/food_database.h"
#include "food/food_keys.h"
#include "food/food_record.h"

namespace testing_support {

// Record numbers of every set stay below this.
inline constexpr uint32_t kKeySetMaxRecords = 400;

// Replaces the key list with set `number`: a few hundred records of
// two or three made-up words each, so that sizes and keywords change from
// set to set. False when memory ran out.
inline bool MakeKeySet(uint32_t number) {
  FreeKeys();
  uint64_t state = 0x9E3779B97F4A7C15ULL * (number + 1);
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  const uint32_t records = 150 + number % 9 * 25;
  for (uint32_t n = 0; n < records; ++n) {
    FoodRecord record;
    const uint64_t words = 2 + next() % 2;
    for (uint64_t w = 0; w < words; ++w) {
      if (w > 0) record.name += ' ';
      for (int letter = 0; letter < 5; ++letter) record.name += static_cast<char>('A' + next() % 26);
    }
    record.filePos = static_cast<uint16_t>(n);
    if (!AddRecordKeys(record).ok()) return false;
  }
  return true;
}

}  // namespace testing_support
