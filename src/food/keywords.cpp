/*
 * Turns a food name into up to three search words by walking it once, word by word, in upper case.
 */
#include "food/keywords.h"

#include <algorithm>

namespace {

constexpr std::array<std::string_view, 9> kStopWords = {"AND", "--", "OF", "THE", "WITH", "LE", "LA", "W/", "'N"};

bool IsDelimiter(char ch) { return ch == ' ' || ch == ','; }

char ToUpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

Keywords MakeKeywords(std::string_view name) {
  name = name.substr(0, std::min(name.size(), kKeywordNameLength));
  Keywords keywords;
  size_t count = 0;
  size_t p = 0;
  while (count < keywords.size()) {
    std::string word;
    for (; p < name.size() && !IsDelimiter(name[p]); ++p)
      if (word.size() < kKeywordLength) word.push_back(ToUpperAscii(name[p]));
    bool stopWord = std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
    if (!stopWord && word.size() >= 2) keywords[count++] = word;
    // MILK, WHOLE has two delimiters in a row; the empty word between them fails the length test
    // and takes no slot, giving MILK and WHOLE.
    ++p;  // past the one delimiter
    if (p >= name.size()) break;
  }
  return keywords;
}
