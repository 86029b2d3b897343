#include "food/keywords.h"

#include <gtest/gtest.h>

namespace {

struct KeywordCase {
  const char* name;
  Keywords expected;
};

TEST(MakeKeywords, FollowsTheWordRules) {
  const KeywordCase cases[] = {
      {"Fish, Tuna, W/ Oil", {"FISH", "TUNA", "OIL"}},
      {"Pie, Apple", {"PIE", "APPLE", ""}},
      {"Chicken, Breast, Roasted", {"CHICK", "BREAS", "ROAST"}},
      {"A", {"", "", ""}},
      {"The", {"", "", ""}},
      {"", {"", "", ""}},
      {"Beef, Beef Stew", {"BEEF", "BEEF", "STEW"}},
      {"Milk, Whole, 3.3% Fat, Fluid", {"MILK", "WHOLE", "3.3%"}},
      // Only blank and comma separate words; hyphen and slash belong to them.
      {"Half-and-half, cream", {"HALF-", "CREAM", ""}},
      {"Mac and cheese", {"MAC", "CHEES", ""}},
      {"Bread,,white", {"BREAD", "WHITE", ""}},
      // Stop words are compared after the cut to five characters.
      {"Withe, Rod", {"WITHE", "ROD", ""}},
      {"Rock 'N Roll", {"ROCK", "ROLL", ""}},
      // Only the first 30 characters count.
      {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbb", {"AAAAA", "", ""}},
      {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbb", {"AAAAA", "", ""}},
      {"Aaaaaaaaaaaaaaaaaaaaaaaaaaa bbbbb", {"AAAAA", "BB", ""}},
      {"Egg, ", {"EGG", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeKeywords(c.name), c.expected) << c.name;
}

}  // namespace
