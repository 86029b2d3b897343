#include "food/forgiving_search.h"

#include <algorithm>
#include <array>
#include <utility>

#include "food/keywords.h"
#include "food/search_words.h"

namespace {

// Only the first three words become keywords of a search.
constexpr size_t kSearchedWords = 3;
// A bound on the queries of one step, against a long typed text.
constexpr size_t kMaxQueries = 200;

constexpr std::array<std::string_view, 9> kStopWords = {"AND", "--", "OF", "THE", "WITH", "LE", "LA", "W/", "'N"};

char ToUpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

std::string ToUpper(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) ch = ToUpperAscii(ch);
  return upper;
}

bool EndsWith(std::string_view word, std::string_view end) {
  return word.size() > end.size() && word.substr(word.size() - end.size()) == end;
}

bool IsVowel(char ch) { return ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U'; }

void AddForm(std::vector<std::string>& forms, const std::string& word, std::string form) {
  if (form.size() < 2 || form == word) return;
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
}

std::string Stem(std::string_view word, size_t cut) { return std::string(word.substr(0, word.size() - cut)); }

// The plurals of the word table in upper case, singular first: made once,
// as every word form of every search looks them up.
const std::vector<std::pair<std::string, std::string>>& IrregularPlurals() {
  static const std::vector<std::pair<std::string, std::string>> plurals = [] {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const SearchWordRow& row : SearchWordTable())
      if (row.kind == SearchWordKind::kPlural) rows.emplace_back(ToUpper(row.typed), ToUpper(row.means));
    return rows;
  }();
  return plurals;
}

// A word and its other singular and plural forms.
SearchWords WithOtherForms(const std::string& word) {
  SearchWords forms = OtherWordForms(word);
  forms.insert(forms.begin(), word);
  return forms;
}

// The queries of a step, without repeats and without the typed words.
class QueryList {
 public:
  explicit QueryList(const SearchWords& typed) : typed_(typed) {}
  void Add(SearchWords query) {
    if (query.empty() || query == typed_ || queries_.size() >= kMaxQueries) return;
    if (std::find(queries_.begin(), queries_.end(), query) == queries_.end()) queries_.push_back(std::move(query));
  }
  // The query, then every mix of the forms of its first three words.
  void AddWithForms(const SearchWords& query) {
    Add(query);
    AddForms(query, 0);
  }
  std::vector<SearchWords> Take() { return std::move(queries_); }

 private:
  void AddForms(SearchWords query, size_t from) {
    for (size_t i = from; i < std::min(query.size(), kSearchedWords); ++i) {
      const std::string word = query[i];
      for (const std::string& form : OtherWordForms(word)) {
        query[i] = form;
        Add(query);
        AddForms(query, i + 1);
      }
      query[i] = word;
    }
  }

  const SearchWords& typed_;
  std::vector<SearchWords> queries_;
};

// Names shorten long words to fit ("Soymilk, choc.", "Broccoli, frz."),
// and a short abbreviation is a keyword of its own: CHOC. is not CHOCO.
// A typed word may stand for each abbreviation it begins with, of two to
// four letters and at least two fewer than the word.
SearchWords AbbreviatedForms(const std::string& word) {
  SearchWords forms;
  for (size_t letters = 2; letters <= 4 && letters + 2 <= word.size(); ++letters) {
    const std::string_view start = std::string_view(word).substr(0, letters);
    if (std::all_of(start.begin(), start.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
      forms.push_back(std::string(start) + ".");
  }
  return forms;
}

void AddAbbreviated(const SearchWords& words, QueryList& queries) {
  for (size_t i = 0; i < words.size() && i < kSearchedWords; ++i)
    for (std::string& form : AbbreviatedForms(words[i])) {
      SearchWords query = words;
      query[i] = std::move(form);
      queries.AddWithForms(query);
    }
}

void AddSynonyms(const SearchWords& words, QueryList& queries) {
  // Each typed word in all its forms, for every phrase of the table.
  std::vector<SearchWords> typedForms;
  for (const std::string& word : words) typedForms.push_back(WithOtherForms(word));
  const auto sameWord = [&](size_t typed, const std::string& phraseWord) {
    return std::find(typedForms[typed].begin(), typedForms[typed].end(), phraseWord) != typedForms[typed].end();
  };
  for (const SearchWordRow& row : SearchWordTable()) {
    if (row.kind != SearchWordKind::kSynonym) continue;
    const SearchWords phrase = SplitSearchWords(row.typed);
    if (phrase.empty() || phrase.size() > words.size()) continue;
    for (size_t at = 0; at + phrase.size() <= words.size(); ++at) {
      bool matches = true;
      for (size_t k = 0; k < phrase.size() && matches; ++k) matches = sameWord(at + k, phrase[k]);
      if (!matches) continue;
      SearchWords query(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(at));
      for (std::string& word : SplitSearchWords(row.means)) query.push_back(std::move(word));
      query.insert(query.end(), words.begin() + static_cast<std::ptrdiff_t>(at + phrase.size()), words.end());
      queries.AddWithForms(query);
    }
  }
}

void AddJoinedAndSplit(const SearchWords& words, QueryList& queries) {
  for (size_t i = 0; i + 1 < words.size() && i < kSearchedWords; ++i) {
    SearchWords query = words;
    query[i] += query[i + 1];
    query.erase(query.begin() + static_cast<std::ptrdiff_t>(i + 1));
    queries.AddWithForms(query);
  }
  for (size_t i = 0; i < words.size() && i < kSearchedWords; ++i) {
    const std::string& word = words[i];
    for (size_t cut = 2; cut + 2 <= word.size(); ++cut) {
      SearchWords query = words;
      query[i] = word.substr(0, cut);
      query.insert(query.begin() + static_cast<std::ptrdiff_t>(i + 1), word.substr(cut));
      queries.AddWithForms(query);
    }
  }
}

}  // namespace

SearchWords SplitSearchWords(std::string_view text) {
  SearchWords words;
  size_t p = 0;
  while (p < text.size()) {
    const size_t end = std::min(text.find_first_of(" ,", p), text.size());
    std::string word = ToUpper(text.substr(p, end - p));
    p = end + 1;
    // Left out as the keywords leave them out: by the five letters a keyword keeps.
    const std::string_view keyword = std::string_view(word).substr(0, std::min(word.size(), kKeywordLength));
    const bool stopWord = std::find(kStopWords.begin(), kStopWords.end(), keyword) != kStopWords.end();
    if (!stopWord && word.size() >= 2) words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> OtherWordForms(const std::string& word) {
  std::vector<std::string> forms;
  for (const auto& [singular, plural] : IrregularPlurals()) {
    if (word == singular) AddForm(forms, word, plural);
    if (word == plural) AddForm(forms, word, singular);
  }
  // Singulars: berries -> berry (and the -ie of cookies), potatoes -> potato,
  // peaches -> peach, eggs -> egg; "ss" is no plural (bass, glass).
  if (EndsWith(word, "IES")) {
    AddForm(forms, word, Stem(word, 3) + "Y");
    AddForm(forms, word, Stem(word, 1));
  } else if (EndsWith(word, "OES") || EndsWith(word, "SES") || EndsWith(word, "XES") || EndsWith(word, "ZES") ||
             EndsWith(word, "CHES") || EndsWith(word, "SHES")) {
    AddForm(forms, word, Stem(word, 2));
    AddForm(forms, word, Stem(word, 1));
  } else if (EndsWith(word, "S") && !EndsWith(word, "SS") && !EndsWith(word, "US")) {
    AddForm(forms, word, Stem(word, 1));
  }
  // Plurals: berry -> berries, peach -> peaches, potato -> potatoes, taco -> tacos.
  const bool plural = forms.size() > 0 && EndsWith(word, "S");
  if (!plural) {
    if (EndsWith(word, "Y") && !IsVowel(word[word.size() - 2])) {
      AddForm(forms, word, Stem(word, 1) + "IES");
    } else if (EndsWith(word, "S") || EndsWith(word, "X") || EndsWith(word, "Z") || EndsWith(word, "CH") ||
               EndsWith(word, "SH")) {
      AddForm(forms, word, word + "ES");
    } else if (EndsWith(word, "O")) {
      AddForm(forms, word, word + "ES");
      AddForm(forms, word, word + "S");
    } else {
      AddForm(forms, word, word + "S");
    }
  }
  return forms;
}

std::vector<SearchWords> RewrittenQueries(ForgivingStep step, const SearchWords& words) {
  QueryList queries(words);
  switch (step) {
    case ForgivingStep::kWordForms:
      queries.AddWithForms(words);
      AddAbbreviated(words, queries);
      break;
    case ForgivingStep::kSynonyms: AddSynonyms(words, queries); break;
    case ForgivingStep::kJoinedOrSplit: AddJoinedAndSplit(words, queries); break;
  }
  return queries.Take();
}

std::vector<SearchWords> QueriesLeavingOut(const SearchWords& words, size_t leftOut) {
  std::vector<SearchWords> queries;
  // Four words are three a search reads once one is out ("orange juice
  // from concentrate"); more would be a guess. Leaving out more than one
  // word keeps two.
  if (words.size() < 2 || words.size() > kSearchedWords + 1) return queries;
  if (leftOut == 0 || leftOut >= words.size() || (leftOut > 1 && words.size() - leftOut < 2)) return queries;
  // The left-out positions in ascending order, the earliest first.
  std::vector<size_t> out(leftOut);
  for (size_t k = 0; k < leftOut; ++k) out[k] = k;
  while (true) {
    SearchWords query;
    for (size_t i = 0; i < words.size(); ++i)
      if (std::find(out.begin(), out.end(), i) == out.end()) query.push_back(words[i]);
    queries.push_back(std::move(query));
    size_t k = leftOut;
    while (k > 0 && out[k - 1] == words.size() - leftOut + k - 1) --k;
    if (k == 0) break;
    ++out[k - 1];
    for (size_t j = k; j < leftOut; ++j) out[j] = out[j - 1] + 1;
  }
  return queries;
}

NameHeads::NameHeads(const SearchWords& words) {
  for (const std::string& word : words)
    for (std::string& form : WithOtherForms(word)) heads_.push_back(std::move(form));
}

bool NameHeads::Begin(std::string_view name) const {
  const std::string head = ToUpper(name.substr(0, std::min(name.find_first_of(" ,/("), name.size())));
  return !head.empty() && std::find(heads_.begin(), heads_.end(), head) != heads_.end();
}
