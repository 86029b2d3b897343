// Search words of food names: the first three words that count, each cut
// to five upper-case characters.
#pragma once

#include <array>
#include <string>
#include <string_view>

inline constexpr size_t kKeywordLength = 5;
inline constexpr size_t kKeywordNameLength = 30;

// Up to three keywords of a food name; empty strings where there are fewer.
using Keywords = std::array<std::string, 3>;
Keywords MakeKeywords(std::string_view name);
