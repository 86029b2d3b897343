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

// A line of the list: the texts point into the record bytes the search
// read, which outlive the list.
struct PickLine {
  std::string_view name;
  std::string_view comments;
  uint16_t calories = 0;
};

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

std::string LineText(const PickLine& line) {
  std::string text = PadRight("  " + std::string(line.name), 32);
  std::string calories = std::to_string(line.calories);
  if (calories.size() < 4) calories.insert(0, 4 - calories.size(), ' ');
  text += calories;
  text = PadRight(text, 42);
  text += line.comments;
  return PadRight(text, kAreaWidth);
}

class PickList {
 public:
  explicit PickList(std::vector<PickLine>& lines) : lines_(lines), count_(static_cast<int>(lines.size())) {}

  // The chosen match (1-based), or 0 for Esc.
  int Run();

 private:
  int Rows() const { return std::min(count_, PickListWindow::kMaxLines); }
  void WriteMatch(int listLine, int match, uint8_t attr) {
    currentAttr = attr;
    PutText(kAreaLeft, kFirstListRow + listLine, LineText(lines_[static_cast<size_t>(match - 1)]));
  }
  void PaintLine(int listLine, uint8_t attr) {
    currentAttr = attr;
    PaintAttr(kAreaLeft, kFirstListRow + listLine, kAreaWidth);
  }
  void RedrawFromTop() {
    console::ClearWindow();
    for (int i = 0; i < PickListWindow::kMaxLines && top_ + i <= count_; ++i) WriteMatch(i, top_ + i, settings.colors.lists);
  }

  std::vector<PickLine>& lines_;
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
        WriteMatch(0, cur_ - 1, settings.colors.scrollBar);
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
        WriteMatch(bar_, cur_ + 1, settings.colors.scrollBar);
        ++top_;
        oldBar = bar_ - 1;
      }
      ++cur_;
    } else if (key == KeyCode{scan::kPgUp}) {
      top_ = top_ < 16 ? 1 : cur_ - 15;
      RedrawFromTop();
      cur_ = top_;
      oldBar = -1;
    } else if (key == KeyCode{scan::kPgDn}) {
      if (count_ - top_ < PickListWindow::kMaxLines) {
        cur_ = count_;
      } else {
        top_ += PickListWindow::kMaxLines;
        cur_ = top_;
        RedrawFromTop();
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

// The records a search found, in pick-list order, each with the bytes
// read for it and how its read went. A reordering moves only the numbers
// and their slots, not the bytes.
struct FoundFoods {
  std::vector<uint16_t> numbers;
  std::vector<uint32_t> slots;  // where the bytes and status of numbers[i] are
  std::vector<uint8_t> images;  // kFoodRecordSize bytes for each slot
  std::vector<os::Status> statuses;

  std::span<const uint8_t, kFoodRecordSize> Image(size_t i) const {
    return std::span<const uint8_t, kFoodRecordSize>(images.data() + size_t{slots[i]} * kFoodRecordSize,
                                                     kFoodRecordSize);
  }
  os::Status Status(size_t i) const { return statuses[slots[i]]; }
  // Reads every record of `numbers` anew, slot i for numbers[i].
  void ReadAll() {
    images.assign(numbers.size() * kFoodRecordSize, 0);
    statuses.assign(numbers.size(), os::kOk);
    slots.resize(numbers.size());
    for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<uint32_t>(i);
    ReadFoodRecordImages(foodDatabase.records, numbers, images, statuses);
  }
};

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

bool NameHoldsWord(std::string_view name, std::string_view word) {
  size_t p = 0;
  while (p < name.size()) {
    size_t end = p;
    while (end < name.size() && name[end] != ' ' && name[end] != ',' && name[end] != '/') ++end;
    std::string_view nameWord = name.substr(p, end - p);
    p = end + 1;
    const bool abbreviated = !nameWord.empty() && nameWord.back() == '.';
    if (abbreviated) nameWord.remove_suffix(1);
    if (SameInUpperCase(nameWord, word, word.size())) return true;
    if (abbreviated && nameWord.size() >= kKeywordLength && SameInUpperCase(nameWord, word, nameWord.size())) return true;
  }
  return false;
}

// A key holds the first letters of a word only (CHICK: chicken and
// chickpeas). Tells whether a name holds each of the first `used` words
// that is longer than a key in full, or, with otherForms, in its other
// singular or plural form ("peppers": Bell pepper).
class LongWordTest {
 public:
  LongWordTest(const SearchWords& words, size_t used, bool otherForms) {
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
      if (std::none_of(forms.begin(), forms.end(), [&](const std::string& form) { return NameHoldsWord(name, form); }))
        return false;
    return true;
  }

 private:
  // For each long word, the word and then its other forms.
  std::vector<std::vector<std::string>> forms_;
};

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
  void TakeInto(FoundFoods& found) {
    Read(found.numbers);
    found.images.resize(found.numbers.size() * kFoodRecordSize);
    found.statuses.resize(found.numbers.size());
    found.slots.resize(found.numbers.size());
    for (size_t i = 0; i < found.numbers.size(); ++i) {
      const size_t slot = slots_.at(found.numbers[i]);
      std::copy_n(Image(slot).begin(), kFoodRecordSize, found.images.begin() + static_cast<std::ptrdiff_t>(i * kFoodRecordSize));
      found.statuses[i] = statuses_[slot];
      found.slots[i] = static_cast<uint32_t>(i);
    }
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
void AddQueryMatches(const SearchWords& query, std::vector<uint16_t>& found, RecordSet& listed, RecordSet& seen,
                     RecordCache& cache) {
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
  const LongWordTest longWords(query, keys.size(), false);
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

// The search of SearchFoods; with readAll, every record found comes with
// it, read once whatever the steps looked at.
FoundFoods Search(std::string_view text, bool readAll) {
  FoundFoods found;
  if (FoodKey* key = SearchKeys(MakeKeywords(text)); key != nullptr) {
    for (const Posting* p = key->postings; p != nullptr; p = p->next)
      if (p->mark != 0) found.numbers.push_back(p->recordNumber);
    ClearMarks(*key);
  }
  const SearchWords words = SplitSearchWords(text);
  if (!found.numbers.empty()) {
    const LongWordTest longWords(words, std::min(words.size(), Keywords{}.size()), true);
    if (!longWords.Needed()) {
      if (readAll) found.ReadAll();
      return found;
    }
    // A key holds a word's first letters only: "chickpeas" finds chicken
    // too. The foods whose names hold the typed words in full (or in their
    // other singular or plural form) come first, each part in file order. A
    // record that cannot be read stays in front: the pick list says so.
    found.ReadAll();
    std::stable_partition(found.slots.begin(), found.slots.end(), [&](uint32_t slot) {
      return !found.statuses[slot].ok() ||
             longWords.Passes(FoodNameIn(std::span<const uint8_t, kFoodRecordSize>(
                 found.images.data() + size_t{slot} * kFoodRecordSize, kFoodRecordSize)));
    });
    // Slot i still holds the bytes of the i-th number as found.
    std::vector<uint16_t> ordered(found.numbers.size());
    for (size_t i = 0; i < ordered.size(); ++i) ordered[i] = found.numbers[found.slots[i]];
    found.numbers = std::move(ordered);
    return found;
  }
  if (words.empty()) return found;
  RecordSet listed, seen;
  RecordCache cache;
  for (ForgivingStep step : kForgivingSteps) {
    for (const SearchWords& query : RewrittenQueries(step, words))
      AddQueryMatches(query, found.numbers, listed, seen, cache);
    if (!found.numbers.empty()) break;
  }
  if (readAll) cache.TakeInto(found);
  return found;
}

// The pick list over records read already.
PickResult PickFrom(const FoundFoods& found, FoodRecord& record) {
  const int marked = static_cast<int>(found.numbers.size());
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

  std::vector<PickLine> lines;
  lines.reserve(static_cast<size_t>(marked));
  auto fail = [&] {
    pickListWindow.Done();
    return PickResult::ReadFailed;
  };
  for (size_t n = 0; n < found.numbers.size(); ++n) {
    if (!found.Status(n).ok()) {
      ReportUnreadable();
      return fail();
    }
    const std::span<const uint8_t, kFoodRecordSize> image = found.Image(n);
    lines.push_back({FoodNameIn(image), FoodCommentsIn(image), FoodCaloriesIn(image)});
    if (static_cast<int>(lines.size()) <= PickListWindow::kMaxLines) {
      currentAttr = settings.colors.lists;
      PutText(kAreaLeft, kFirstListRow + static_cast<int>(lines.size()) - 1, LineText(lines.back()));
    }
  }

  PickList list(lines);
  int chosen = list.Run();
  console::SetTextAttr(settings.colors.lists);
  // The chosen record is read once more, as the file holds it now.
  if (!ReadOrReport(found.numbers[static_cast<size_t>(chosen == 0 ? 0 : chosen - 1)], record)) return fail();
  if (chosen == 0) {
    pickListWindow.Done();
    return PickResult::Escaped;
  }
  return PickResult::Chosen;
}

}  // namespace

std::vector<uint16_t> SearchFoods(std::string_view text) { return Search(text, false).numbers; }

PickResult PickFood(std::span<const uint16_t> matches, FoodRecord& record) {
  FoundFoods found;
  found.numbers.assign(matches.begin(), matches.end());
  found.ReadAll();
  return PickFrom(found, record);
}

bool FindFood(std::string_view text, FoodRecord& record) {
  const FoundFoods found = Search(text, true);
  PickResult result = PickFrom(found, record);
  if (result == PickResult::Chosen) return true;
  if (result == PickResult::Escaped) return false;
  ShowMessageAndWait("Food not found");
  return false;
}
