// The forgiving search: when the typed words find nothing as they stand,
// the same words are tried again rewritten, one kind of rewriting at a
// time. This part only rewrites words; food_search.h runs the rewritten
// queries against the key list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Typed words as the forgiving search sees them: whole (not cut to a
// keyword), upper case, the stop words and one-letter words left out.
using SearchWords = std::vector<std::string>;
SearchWords SplitSearchWords(std::string_view text);

// The other singular and plural forms of one upper-case word (eggs: EGG;
// berries: BERRY; taco: TACOS; leaf: LEAVES from the table). Never the
// word itself; guesses that are no English word are harmless, as a query
// only finds what the key list holds.
std::vector<std::string> OtherWordForms(const std::string& word);

// The rewritten queries of each step, in the order they are tried; the
// first step whose queries find a food ends the search.
enum class ForgivingStep { kWordForms, kSynonyms, kJoinedOrSplit };
inline constexpr ForgivingStep kForgivingSteps[] = {ForgivingStep::kWordForms, ForgivingStep::kSynonyms,
                                                     ForgivingStep::kJoinedOrSplit};

// kWordForms: the singular or plural of any of the first three words,
// then one of them as an abbreviation the names use (CHOCOLATE: CHOC.).
// kSynonyms: a phrase of the word table replaced by what it means (a
// phrase also matches in the other form of its words), then with word forms.
// kJoinedOrSplit: two neighbouring words joined (soy milk: SOYMILK) or one
// word split in two (hotdog: HOT DOG), then with word forms.
std::vector<SearchWords> RewrittenQueries(ForgivingStep step, const SearchWords& words);

// The last step, tried only when every step above finds nothing and each
// of two to four typed words has a key: no food holds them all, so one
// is likely only a qualifier ("sliced banana", "pizza slice"). Each query
// leaves out `leftOut` words, the earliest first; each is searched as if
// typed. Any of two to four words may lose one; four may lose two.
std::vector<SearchWords> QueriesLeavingOut(const SearchWords& words, size_t leftOut);

// Whether the head of a name, its first word, is one of `words` or its
// other singular or plural form. Names begin with the food ("Bananas,
// raw"), so a query whose matches often begin with one of its words kept
// the food rather than a qualifier. The forms are worked out once, for
// all the names asked about.
class NameHeads {
 public:
  explicit NameHeads(const SearchWords& words);
  bool Begin(std::string_view name) const;

 private:
  SearchWords heads_;
};
