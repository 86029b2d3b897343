#include "food/food_search.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/console.h"
#include "core/format.h"
#include "food/food_database.h"
#include "food/forgiving_search.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

PickListWindow pickListWindow;

namespace {

constexpr int kTopRow = 9;
constexpr int kFirstListRow = 10;
constexpr int kAreaLeft = 5, kAreaRight = 77;
constexpr int kAreaWidth = kAreaRight - kAreaLeft + 1;

// The record numbers of a chain in ascending order, for intersecting
// chains by merging. A chain built by the key builder is ascending already;
// one the editor changed may not be.
std::vector<uint16_t> AscendingRecords(const FoodKey* key) {
  std::vector<uint16_t> numbers;
  bool ascending = true;
  for (const Posting* p = key->postings; p != nullptr; p = p->next) {
    if (!numbers.empty() && p->recordNumber < numbers.back()) ascending = false;
    numbers.push_back(p->recordNumber);
  }
  if (!ascending) std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// Whether ascending numbers hold n, asked mostly with growing n: the
// cursor gallops forward from the last answer, so a walk over another
// ascending chain costs about the length of both. A step back searches
// the whole range again.
class AscendingLookup {
 public:
  explicit AscendingLookup(std::span<const uint16_t> numbers) : numbers_(numbers) {}
  bool Holds(uint16_t n) {
    if (at_ > 0 && numbers_[at_ - 1] >= n) at_ = 0;
    size_t step = 1, low = at_;
    while (low + step < numbers_.size() && numbers_[low + step] < n) {
      low += step;
      step *= 2;
    }
    const size_t high = std::min(low + step + 1, numbers_.size());
    at_ = static_cast<size_t>(std::lower_bound(numbers_.begin() + static_cast<std::ptrdiff_t>(low),
                                               numbers_.begin() + static_cast<std::ptrdiff_t>(high), n) -
                              numbers_.begin());
    return at_ < numbers_.size() && numbers_[at_] == n;
  }

 private:
  std::span<const uint16_t> numbers_;
  size_t at_ = 0;
};

// The numbers both ascending lists hold, each once.
std::vector<uint16_t> CommonRecords(std::span<const uint16_t> a, std::span<const uint16_t> b) {
  std::vector<uint16_t> common;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(common));
  common.erase(std::unique(common.begin(), common.end()), common.end());
  return common;
}

// Record numbers as a set, for the forgiving steps, whose queries may
// meet long chains many times.
class RecordSet {
 public:
  RecordSet() : held_(size_t{1} << 16) {}
  bool Holds(uint16_t n) const { return held_[n]; }
  void Add(uint16_t n) { held_[n] = true; }
  void Remove(uint16_t n) { held_[n] = false; }

 private:
  std::vector<bool> held_;
};

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Whether a word of the name is `word` or begins with it (BEVERAGE:
// "Beverages"), or is an abbreviation of it ("subst." for SUBSTITUTE).
// Whether the first n characters of `mixed`, in upper case, are those of
// `upper`.
bool SameInUpperCase(std::string_view mixed, std::string_view upper, size_t n) {
  if (mixed.size() < n || upper.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (UpperAscii(mixed[i]) != upper[i]) return false;
  return true;
}

bool NameHoldsWord(std::string_view name, std::string_view word, bool abbreviationsCount) {
  size_t p = 0;
  while (p < name.size()) {
    size_t end = p;
    while (end < name.size() && name[end] != ' ' && name[end] != ',' && name[end] != '/') ++end;
    std::string_view nameWord = name.substr(p, end - p);
    p = end + 1;
    const bool abbreviated = !nameWord.empty() && nameWord.back() == '.';
    if (abbreviated) nameWord.remove_suffix(1);
    if (SameInUpperCase(nameWord, word, word.size())) return true;
    if (abbreviationsCount && abbreviated && nameWord.size() >= kKeywordLength &&
        SameInUpperCase(nameWord, word, nameWord.size()))
      return true;
  }
  return false;
}

// A key holds the first letters of a word only (CHICK: chicken and
// chickpeas). Tells whether a name holds each of the first `used` words
// that is longer than a key in full, or, with otherForms, in its other
// singular or plural form ("peppers": Bell pepper). An abbreviation in the
// name stands for one word, never for two typed words joined: "strawb." is
// not STRAWBERRYJAM.
class LongWordTest {
 public:
  LongWordTest(const SearchWords& words, size_t used, bool otherForms, bool abbreviationsCount = true)
      : abbreviationsCount_(abbreviationsCount) {
    for (size_t i = 0; i < used && i < words.size(); ++i) {
      if (words[i].size() <= kKeywordLength) continue;
      forms_.push_back({words[i]});
      if (otherForms)
        for (std::string& form : OtherWordForms(words[i])) forms_.back().push_back(std::move(form));
    }
  }
  // False when no word is longer than a key: every name passes.
  bool Needed() const { return !forms_.empty(); }
  bool Passes(std::string_view name) const {
    for (const std::vector<std::string>& forms : forms_)
      if (std::none_of(forms.begin(), forms.end(),
                       [&](const std::string& form) { return NameHoldsWord(name, form, abbreviationsCount_); }))
        return false;
    return true;
  }

 private:
  // For each long word, the word and then its other forms.
  std::vector<std::vector<std::string>> forms_;
  bool abbreviationsCount_;
};

// The records a search found, in pick-list order, read as the list comes
// to them: the cost of a list is that of the lines the user has seen, not
// of every match. The matches are read in chain order, batch after batch;
// with a long-word test, the names that pass it come first and the others
// after them, each part in chain order, so a line among the passing ones
// is known once that many have passed, and a line among the others only
// once every match is read. A record that cannot be read counts as
// passing: the list says so when it gets there.
class PickOrder {
 public:
  PickOrder() = default;
  PickOrder(std::vector<uint16_t> chainOrder, std::optional<LongWordTest> longWords)
      : chain_(std::move(chainOrder)), longWords_(std::move(longWords)) {
    if (longWords_ && !longWords_->Needed()) longWords_.reset();
  }
  // Records read already (by the forgiving steps), in list order.
  static PickOrder AllRead(std::vector<uint16_t> numbers, std::vector<uint8_t> images, std::vector<os::Status> statuses) {
    PickOrder order(std::move(numbers), std::nullopt);
    order.images_ = std::move(images);
    order.statuses_ = std::move(statuses);
    order.read_ = order.chain_.size();
    order.passing_.resize(order.read_);
    for (size_t i = 0; i < order.read_; ++i) order.passing_[i] = static_cast<uint32_t>(i);
    return order;
  }

  size_t Count() const { return chain_.size(); }
  // Whether line i (0-based) is in its place and read.
  bool Known(size_t i) const { return i < passing_.size() || (read_ == chain_.size() && i < chain_.size()); }
  // Reads on until line i is known.
  void ReadUpTo(size_t i) {
    while (!Known(i) && read_ < chain_.size()) ReadBatch();
  }
  void ReadAll() {
    while (read_ < chain_.size()) ReadBatch();
  }
  // When a match lies past the end of the file (another program cut it, or
  // the keys are ahead of it), every match is read now, so that the list
  // fails before it is shown, as it would reading them all.
  void ReadAllIfAnyIsMissing() {
    if (chain_.empty()) return;
    uint32_t count = 0;
    const uint16_t highest = *std::max_element(chain_.begin(), chain_.end());
    if (!CountFoodRecords(foodDatabase.records, count).ok() || highest >= count) ReadAll();
  }
  // The matches in list order: read for the long-word test when it is needed.
  std::vector<uint16_t> Numbers() {
    if (!longWords_) return chain_;
    ReadAll();
    std::vector<uint16_t> numbers(chain_.size());
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = Number(i);
    return numbers;
  }
  // Of a known line.
  uint16_t Number(size_t i) const { return chain_[Slot(i)]; }
  os::Status Status(size_t i) const { return statuses_[Slot(i)]; }
  std::span<const uint8_t, kFoodRecordSize> Image(size_t i) const {
    return std::span<const uint8_t, kFoodRecordSize>(images_.data() + Slot(i) * kFoodRecordSize, kFoodRecordSize);
  }

 private:
  // The first batch fills a screen; each later one doubles what is read,
  // up to a bound that keeps every key quick.
  static constexpr size_t kFirstBatch = 16, kLargestBatch = 1024;

  size_t Slot(size_t i) const { return i < passing_.size() ? passing_[i] : failing_[i - passing_.size()]; }
  void ReadBatch() {
    const size_t from = read_;
    const size_t batch = std::min({std::max(kFirstBatch, from), kLargestBatch, chain_.size() - from});
    images_.resize((from + batch) * kFoodRecordSize);
    statuses_.resize(from + batch);
    ReadFoodRecordImages(foodDatabase.records, std::span(chain_).subspan(from, batch),
                         std::span(images_).subspan(from * kFoodRecordSize), std::span(statuses_).subspan(from));
    read_ = from + batch;
    for (size_t slot = from; slot < read_; ++slot) {
      const bool passes = !longWords_ || !statuses_[slot].ok() ||
                          longWords_->Passes(FoodNameIn(std::span<const uint8_t, kFoodRecordSize>(
                              images_.data() + slot * kFoodRecordSize, kFoodRecordSize)));
      (passes ? passing_ : failing_).push_back(static_cast<uint32_t>(slot));
    }
  }

  std::vector<uint16_t> chain_;  // the matches in chain order; slot i holds chain_[i]
  std::optional<LongWordTest> longWords_;
  size_t read_ = 0;  // the slots read and sorted so far
  std::vector<uint8_t> images_;  // kFoodRecordSize bytes for each slot read
  std::vector<os::Status> statuses_;
  std::vector<uint32_t> passing_, failing_;  // slots, in chain order
};

std::string LineText(std::span<const uint8_t, kFoodRecordSize> image) {
  std::string text = PadRight("  " + std::string(FoodNameIn(image)), 32);
  std::string calories = std::to_string(FoodCaloriesIn(image));
  if (calories.size() < 4) calories.insert(0, 4 - calories.size(), ' ');
  text += calories;
  text = PadRight(text, 42);
  text += FoodCommentsIn(image);
  return PadRight(text, kAreaWidth);
}

class PickList {
 public:
  explicit PickList(PickOrder& order) : order_(order), count_(static_cast<int>(order.Count())) {}

  // Writes the lines of the first screen; false when one cannot be read.
  bool WriteFirstScreen() {
    for (int i = 0; i < Rows(); ++i)
      if (!WriteMatch(i, i + 1, settings.colors.lists)) return false;
    return true;
  }
  // The chosen match (1-based), 0 for Esc, or kUnreadable when a line
  // the list came to could not be read.
  static constexpr int kUnreadable = -1;
  int Run();

 private:
  int Rows() const { return std::min(count_, PickListWindow::kMaxLines); }
  // Reads the match first if the list has not come to it before.
  [[nodiscard]] bool WriteMatch(int listLine, int match, uint8_t attr) {
    const size_t line = static_cast<size_t>(match - 1);
    order_.ReadUpTo(line);
    if (!order_.Status(line).ok()) return false;
    currentAttr = attr;
    PutText(kAreaLeft, kFirstListRow + listLine, LineText(order_.Image(line)));
    return true;
  }
  void PaintLine(int listLine, uint8_t attr) {
    currentAttr = attr;
    PaintAttr(kAreaLeft, kFirstListRow + listLine, kAreaWidth);
  }
  [[nodiscard]] bool RedrawFromTop() {
    console::ClearWindow();
    for (int i = 0; i < PickListWindow::kMaxLines && top_ + i <= count_; ++i)
      if (!WriteMatch(i, top_ + i, settings.colors.lists)) return false;
    return true;
  }

  PickOrder& order_;
  int count_;
  int cur_ = 1, top_ = 1, bar_ = 0;
};

int PickList::Run() {
  PaintLine(bar_, settings.colors.scrollBar);
  for (;;) {
    // A key on entry makes Enter end the loop as well as Esc.
    KeyCode key = 1;
    int dRow = 0, dCol = 0;
    if (!ReadNavKey(key, dRow, dCol)) return key == CharCode(key::kEnter) ? cur_ : 0;
    int oldBar = bar_;
    // 8 and 2 move too: the keypad arrows with Num Lock on.
    const bool up = dRow < 0 || key == CharCode('8');
    const bool down = dRow > 0 || key == CharCode('2');
    if (up) {
      if (cur_ == 1) continue;
      if (bar_ == 0) {
        console::GotoXY(1, 1);
        console::InsertLine();
        if (!WriteMatch(0, cur_ - 1, settings.colors.scrollBar)) return kUnreadable;
        --top_;
        oldBar = 1;  // the line that held the bar moved down
      }
      --cur_;
    } else if (down) {
      if (cur_ == count_) continue;
      if (bar_ == PickListWindow::kMaxLines - 1) {
        console::GotoXY(1, 1);
        console::DeleteLine();
        PaintLine(bar_ - 1, settings.colors.lists);
        if (!WriteMatch(bar_, cur_ + 1, settings.colors.scrollBar)) return kUnreadable;
        ++top_;
        oldBar = bar_ - 1;
      }
      ++cur_;
    } else if (key == KeyCode{scan::kPgUp}) {
      top_ = top_ < 16 ? 1 : cur_ - 15;
      if (!RedrawFromTop()) return kUnreadable;
      cur_ = top_;
      oldBar = -1;
    } else if (key == KeyCode{scan::kPgDn}) {
      if (count_ - top_ < PickListWindow::kMaxLines) {
        cur_ = count_;
      } else {
        top_ += PickListWindow::kMaxLines;
        cur_ = top_;
        if (!RedrawFromTop()) return kUnreadable;
        oldBar = -1;
      }
    } else {
      continue;
    }
    bar_ = cur_ - top_;
    if (oldBar >= 0 && oldBar < Rows()) PaintLine(oldBar, settings.colors.lists);
    PaintLine(bar_, settings.colors.scrollBar);
  }
}

// The records a search read on its way, so that none is read twice: the
// forgiving steps may meet a record in many queries, and the pick list
// shows what they read.
class RecordCache {
 public:
  // Reads, in one batch, those of `numbers` not read before.
  void Read(std::span<const uint16_t> numbers) {
    std::vector<uint16_t> missing;
    for (uint16_t n : numbers)
      if (slots_.try_emplace(n, statuses_.size() + missing.size()).second) missing.push_back(n);
    if (missing.empty()) return;
    const size_t from = statuses_.size();
    images_.resize((from + missing.size()) * kFoodRecordSize);
    statuses_.resize(from + missing.size());
    ReadFoodRecordImages(foodDatabase.records, missing, std::span(images_).subspan(from * kFoodRecordSize),
                         std::span(statuses_).subspan(from));
  }
  // The name of a record read before; nothing when it could not be read.
  std::optional<std::string_view> Name(uint16_t n) const {
    const auto slot = slots_.find(n);
    if (slot == slots_.end() || !statuses_[slot->second].ok()) return std::nullopt;
    return FoodNameIn(Image(slot->second));
  }
  // The records of `numbers`, in their order, each with how its read went;
  // those not read yet are read now.
  PickOrder Take(std::vector<uint16_t> numbers) {
    Read(numbers);
    std::vector<uint8_t> images(numbers.size() * kFoodRecordSize);
    std::vector<os::Status> statuses(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
      const size_t slot = slots_.at(numbers[i]);
      std::copy_n(Image(slot).begin(), kFoodRecordSize, images.begin() + static_cast<std::ptrdiff_t>(i * kFoodRecordSize));
      statuses[i] = statuses_[slot];
    }
    return PickOrder::AllRead(std::move(numbers), std::move(images), std::move(statuses));
  }

 private:
  std::span<const uint8_t, kFoodRecordSize> Image(size_t slot) const {
    return std::span<const uint8_t, kFoodRecordSize>(images_.data() + slot * kFoodRecordSize, kFoodRecordSize);
  }
  std::unordered_map<uint16_t, size_t> slots_;
  std::vector<uint8_t> images_;
  std::vector<os::Status> statuses_;
};

// The records of a rewritten query: every keyword must have a key and the
// record must carry them all. Appended to `found` unless `listed` has them.
// `seen` is scratch, empty before and after.
void AddQueryMatches(ForgivingStep step, const SearchWords& query, std::vector<uint16_t>& found, RecordSet& listed,
                     RecordSet& seen, RecordCache& cache) {
  // The words are whole and free of stop words already; as keywords only
  // the first three count, each cut to its first letters.
  std::vector<const FoodKey*> keys;
  for (size_t i = 0; i < query.size() && i < Keywords{}.size(); ++i) {
    const FoodKey* key = FindKey(std::string_view(query[i]).substr(0, std::min(query[i].size(), kKeywordLength)));
    if (key == nullptr) return;
    keys.push_back(key);
  }
  if (keys.empty()) return;
  // The records of the first key that every later key holds too.
  std::vector<uint16_t> common = AscendingRecords(keys[0]);
  for (size_t k = 1; k < keys.size() && !common.empty(); ++k) common = CommonRecords(common, AscendingRecords(keys[k]));
  std::vector<uint16_t> candidates;
  AscendingLookup inCommon(common);
  for (const Posting* p = keys[0]->postings; p != nullptr; p = p->next) {
    const uint16_t n = p->recordNumber;
    if (seen.Holds(n) || listed.Holds(n) || !inCommon.Holds(n)) continue;
    seen.Add(n);
    candidates.push_back(n);
  }
  for (uint16_t n : candidates) seen.Remove(n);
  // A rewritten word must be in the name as it was rewritten. A record
  // that cannot be read is kept: the pick list says so.
  const LongWordTest longWords(query, keys.size(), false, step != ForgivingStep::kJoinedOrSplit);
  if (longWords.Needed()) cache.Read(candidates);
  for (uint16_t n : candidates) {
    const std::optional<std::string_view> name = longWords.Needed() ? cache.Name(n) : std::nullopt;
    if (name && !longWords.Passes(*name)) continue;
    listed.Add(n);
    found.push_back(n);
  }
}

bool ReadOrReport(uint16_t recordNumber, FoodRecord& record) {
  if (ReadFoodRecord(foodDatabase.records, recordNumber, record) == os::kOk) return true;
  ShowMessageAndWait("Food records are not available. Press a key");
  return false;
}

void ReportUnreadable() { ShowMessageAndWait("Food records are not available. Press a key"); }

}  // namespace

void PickListWindow::Open(int lineCount) {
  lines = lineCount;
  Init(4, kTopRow, 78, lineCount + 10);
}

void PickListWindow::Draw() {
  currentAttr = settings.colors.lists;
  std::string horizontal(73, frame::kSingleHorizontal);
  std::string side = frame::kSingleVertical + std::string(73, ' ') + frame::kSingleVertical;
  PutText(4, kTopRow, frame::kSingleTopLeft + horizontal + frame::kSingleTopRight);
  for (int row = kFirstListRow; row <= lines + 9; ++row) PutText(4, row, side);
  PutText(4, lines + 10, frame::kSingleBottomLeft + horizontal + frame::kSingleBottomRight);
  currentAttr = settings.colors.shadows;
  if (height < 15) {
    PaintShadow(2, 10, 76, lines + 11);
  } else {
    for (int row = 10; row <= 24; ++row) PaintAttr(2, row, 2);
  }
}

FoodKey* SearchKeys(const Keywords& keywords) {
  if (keywords[0].empty()) return nullptr;
  FoodKey* key1 = FindKey(keywords[0]);
  FoodKey* key2 = keywords[1].empty() ? nullptr : FindKey(keywords[1]);
  FoodKey* key3 = keywords[2].empty() ? nullptr : FindKey(keywords[2]);
  if (key1 == nullptr) return nullptr;
  const std::vector<uint16_t> records2 = key2 != nullptr ? AscendingRecords(key2) : std::vector<uint16_t>{};
  const std::vector<uint16_t> records3 = key3 != nullptr ? AscendingRecords(key3) : std::vector<uint16_t>{};
  AscendingLookup in2(records2), in3(records3);
  for (Posting* p = key1->postings; p != nullptr; p = p->next) {
    bool marked = true;
    if (key2 != nullptr) marked = in2.Holds(p->recordNumber);
    if (key3 != nullptr && marked) marked = in3.Holds(p->recordNumber);
    p->mark = marked ? 1 : 0;
  }
  return key1;
}

namespace {

PickOrder SearchLeavingWordsOut(const SearchWords& words);

// The search of SearchFoods, for a list when `forList`: then the records
// the forgiving steps read come with it, and a match past the end of the
// file has every match read at once. A search with a word left out leaves
// out no further word.
PickOrder Search(std::string_view text, bool forList, bool mayLeaveOut = true) {
  std::vector<uint16_t> numbers;
  if (FoodKey* key = SearchKeys(MakeKeywords(text)); key != nullptr) {
    for (const Posting* p = key->postings; p != nullptr; p = p->next)
      if (p->mark != 0) numbers.push_back(p->recordNumber);
    ClearMarks(*key);
  }
  const SearchWords words = SplitSearchWords(text);
  if (!numbers.empty()) {
    // A key holds a word's first letters only: "chickpeas" finds chicken
    // too. The foods whose names hold the typed words in full (or in their
    // other singular or plural form) come first, each part in file order.
    PickOrder order(std::move(numbers), LongWordTest(words, std::min(words.size(), Keywords{}.size()), true));
    if (forList) order.ReadAllIfAnyIsMissing();
    return order;
  }
  if (words.empty()) return {};
  RecordSet listed, seen;
  RecordCache cache;
  for (ForgivingStep step : kForgivingSteps) {
    for (const SearchWords& query : RewrittenQueries(step, words))
      AddQueryMatches(step, query, numbers, listed, seen, cache);
    if (!numbers.empty()) break;
  }
  if (numbers.empty()) return mayLeaveOut ? SearchLeavingWordsOut(words) : PickOrder{};
  if (forList) return cache.Take(std::move(numbers));
  return PickOrder(std::move(numbers), std::nullopt);
}

// The last forgiving step: the typed words less one (of four, less two if
// that finds nothing), searched as if typed. Of the queries that find
// anything, the one whose first lines most often begin with a word it kept
// wins. The share counts one line more than were
// found, so a lone match is weaker proof than many ("boneless chicken":
// chicken, not the one boneless pork loin), yet a food that is the whole of
// a short list still beats a long list a word only qualifies ("strawberry
// jam": jam). A later query must win by a clear margin, as a qualifier
// comes before its food. A word without a key is no qualifier but a word
// the foods do not know, and nothing is left out.
PickOrder SearchLeavingWordsOut(const SearchWords& words) {
  constexpr size_t kScoredLines = 255;
  constexpr size_t kPerMille = 1000;
  constexpr size_t kLaterQueryMargin = 50;
  for (const std::string& word : words)
    if (FindKey(std::string_view(word).substr(0, std::min(word.size(), kKeywordLength))) == nullptr) return {};
  std::optional<PickOrder> best;
  size_t bestShare = 0;
  const auto consider = [&](const SearchWords& kept) {
    std::string text;
    for (const std::string& word : kept) text += (text.empty() ? "" : " ") + word;
    PickOrder order = Search(text, true, false);
    if (order.Count() == 0) return;
    // The first lines tell a food from a qualifier well enough, and keep
    // the cost bound by a few screens rather than by the matches.
    const size_t scored = std::min(order.Count(), kScoredLines);
    order.ReadUpTo(scored - 1);
    const NameHeads keptHeads(kept);
    size_t heads = 0;
    for (size_t i = 0; i < scored; ++i)
      if (order.Status(i).ok() && keptHeads.Begin(FoodNameIn(order.Image(i)))) ++heads;
    const size_t share = heads * kPerMille / (scored + 1);
    if (!best || share > bestShare + kLaterQueryMargin) {
      best = std::move(order);
      bestShare = share;
    }
  };
  for (size_t leftOut = 1; leftOut <= 2 && !best; ++leftOut)
    for (const SearchWords& kept : QueriesLeavingOut(words, leftOut)) consider(kept);
  return best ? std::move(*best) : PickOrder{};
}

// The pick list over the matches of `order`, reading them as it comes to them.
PickResult PickFrom(PickOrder& order, FoodRecord& record) {
  const int marked = static_cast<int>(order.Count());
  if (marked == 0) return PickResult::NothingMarked;

  // Every match is listed; the count on the frame widens as needed.
  int rows = std::min(marked, PickListWindow::kMaxLines);
  pickListWindow.Open(rows);
  pickListWindow.Draw();
  if (marked > PickListWindow::kMaxLines) {
    currentAttr = settings.colors.lists;
    PutText(7, rows + 10, FormatInt(static_cast<uint16_t>(std::min(marked, 65535)), 3) + " entries");
    PutText(68, rows + 10, " (More) ");
  }
  SetTextWindow(kAreaLeft, kFirstListRow, kAreaRight, rows + 9);
  console::SetTextAttr(settings.colors.lists);

  auto fail = [&] {
    ReportUnreadable();
    pickListWindow.Done();
    return PickResult::ReadFailed;
  };
  // The first screen, and every match read on the way to it, must be readable.
  PickList list(order);
  if (!list.WriteFirstScreen()) return fail();
  for (size_t n = static_cast<size_t>(rows); n < order.Count() && order.Known(n); ++n)
    if (!order.Status(n).ok()) return fail();

  const int chosen = list.Run();
  console::SetTextAttr(settings.colors.lists);
  if (chosen == PickList::kUnreadable) return fail();
  // The chosen record is read once more, as the file holds it now.
  if (!ReadOrReport(order.Number(static_cast<size_t>(chosen == 0 ? 0 : chosen - 1)), record)) {
    pickListWindow.Done();
    return PickResult::ReadFailed;
  }
  if (chosen == 0) {
    pickListWindow.Done();
    return PickResult::Escaped;
  }
  return PickResult::Chosen;
}

}  // namespace

std::vector<uint16_t> SearchFoods(std::string_view text) { return Search(text, false).Numbers(); }

PickResult PickFood(std::span<const uint16_t> matches, FoodRecord& record) {
  PickOrder order(std::vector<uint16_t>(matches.begin(), matches.end()), std::nullopt);
  order.ReadAllIfAnyIsMissing();
  return PickFrom(order, record);
}

bool FindFood(std::string_view text, FoodRecord& record) {
  PickOrder order = Search(text, true);
  PickResult result = PickFrom(order, record);
  if (result == PickResult::Chosen) return true;
  if (result == PickResult::Escaped) return false;
  ShowMessageAndWait("Food not found");
  return false;
}
