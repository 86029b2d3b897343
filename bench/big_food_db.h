// A food database of 65,536 records for the benchmarks, made from the
// delivered one: its records first, then plausible foods whose names mix
// the parts of delivered names of the same kind ("Beef, ground" and
// "Beef, chuck, raw" give "Beef, chuck, ground"). Its keys are built by
// idxbld's own builder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr uint32_t kBigFoodRecords = 65536;

// Writes FOOD.NTX, FOOD.WRD and FOOD.IDX into `directory` (made if
// missing) from the FOOD.NTX of `deliveredDirectory`. The same input gives
// the same files. Empty on success, else why it failed.
std::string MakeBigFoodDatabase(std::string_view deliveredDirectory, std::string_view directory,
                                uint32_t records = kBigFoodRecords);
