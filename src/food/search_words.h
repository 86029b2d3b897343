// The word table of the forgiving search (data/search_words.csv), compiled
// into the program: irregular plurals and phrases people type for the words
// the food names use.
#pragma once

#include <span>
#include <string_view>

enum class SearchWordKind : unsigned char {
  kPlural,   // typed: a singular, means: its irregular plural
  kSynonym,  // typed: what people type, means: the words to try instead
};

struct SearchWordRow {
  SearchWordKind kind;
  std::string_view typed;
  std::string_view means;
};

// In the order of the table, which is the order the search tries them.
std::span<const SearchWordRow> SearchWordTable();
