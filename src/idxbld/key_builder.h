// The key-building tool: makes FOOD.WRD and FOOD.IDX for the FOOD.NTX of
// the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

struct KeyBuildResult {
  uint32_t records = 0;
  size_t keys = 0;
  size_t postings = 0;
};

// Reads FOOD.NTX (any case of the name) and writes the pair through
// temporary files, so a failure leaves whatever pair was there before.
// False with a readable reason in `error`.
bool BuildKeyFiles(KeyBuildResult& result, std::string& error);

// The program: no argument reports the work on `out`; "INSTALL" does it
// quietly. Failures go to `err`. Gives the exit status.
int RunIdxbld(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);
