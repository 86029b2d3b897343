// The key-building tool: makes FOOD.WRD and FOOD.IDX for the FOOD.NTX of
// the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

struct KeyBuildCounts {
  uint32_t records = 0;
  size_t keys = 0;
  size_t postings = 0;
};

// The counts of a build, or a readable reason why it failed.
struct [[nodiscard]] KeyBuildResult {
  KeyBuildCounts counts;
  std::string failure;  // empty when the pair was written

  bool ok() const { return failure.empty(); }
};

// Reads FOOD.NTX (any case of the name) and writes the pair through
// temporary files, so a failure leaves whatever pair was there before.
KeyBuildResult BuildKeyFiles();

// The program: no argument reports the work on `out`; "INSTALL" does it
// quietly. Failures go to `err`. Gives the exit status.
int RunIdxbld(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);
