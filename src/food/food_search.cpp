#include "food/food_search.h"

#include <algorithm>
#include <string>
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

struct PickLine {
  std::string name;
  std::string comments;
  uint16_t calories = 0;
};

bool ChainHolds(const FoodKey* key, uint16_t recordNumber) {
  for (const Posting* p = key->postings; p != nullptr; p = p->next)
    if (p->recordNumber == recordNumber) return true;
  return false;
}

std::string LineText(const PickLine& line) {
  std::string text = PadRight("  " + line.name, 32);
  std::string calories = std::to_string(line.calories);
  if (calories.size() < 4) calories.insert(0, 4 - calories.size(), ' ');
  text += calories;
  text = PadRight(text, 42) + line.comments;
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

// Record numbers as a set, for the forgiving steps, whose queries may
// meet long chains many times.
class RecordSet {
 public:
  RecordSet() : held_(size_t{1} << 16) {}
  bool Holds(uint16_t n) const { return held_[n]; }
  void Add(uint16_t n) { held_[n] = true; }
  void Clear() { std::fill(held_.begin(), held_.end(), false); }

 private:
  std::vector<bool> held_;
};

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

// Whether a word of the name is `word` or begins with it (BEVERAGE:
// "Beverages"), or is an abbreviation of it ("subst." for SUBSTITUTE).
bool NameHoldsWord(std::string_view name, std::string_view word) {
  size_t p = 0;
  while (p < name.size()) {
    const size_t end = std::min(name.find_first_of(" ,/", p), name.size());
    std::string nameWord;
    for (size_t i = p; i < end; ++i) nameWord.push_back(UpperAscii(name[i]));
    p = end + 1;
    const bool abbreviated = !nameWord.empty() && nameWord.back() == '.';
    if (abbreviated) nameWord.pop_back();
    if (nameWord.starts_with(word)) return true;
    if (abbreviated && nameWord.size() >= kKeywordLength && word.starts_with(nameWord)) return true;
  }
  return false;
}

// A key holds the first letters of a word only (CHICK: chicken and
// chickpeas). Whether the record's name holds each of the first `used`
// words that is longer than a key in full, or, with otherForms, in its
// other singular or plural form ("peppers": Bell pepper). A record that
// cannot be read is kept: the pick list says so.
bool NameHoldsLongWords(uint16_t recordNumber, const SearchWords& words, size_t used, bool otherForms) {
  bool needed = false;
  for (size_t i = 0; i < used; ++i) needed = needed || words[i].size() > kKeywordLength;
  if (!needed) return true;
  FoodRecord record;
  if (ReadFoodRecord(foodDatabase.records, recordNumber, record) != os::kOk) return true;
  auto holds = [&](const std::string& word) { return NameHoldsWord(record.name, word); };
  for (size_t i = 0; i < used; ++i) {
    if (words[i].size() <= kKeywordLength || holds(words[i])) continue;
    if (!otherForms) return false;
    const std::vector<std::string> forms = OtherWordForms(words[i]);
    if (std::none_of(forms.begin(), forms.end(), holds)) return false;
  }
  return true;
}

// The records of a rewritten query: every keyword must have a key and the
// record must carry them all. Appended to `found` unless `listed` has them.
void AddQueryMatches(const SearchWords& query, std::vector<uint16_t>& found, RecordSet& listed, RecordSet& scratch) {
  // The words are whole and free of stop words already; as keywords only
  // the first three count, each cut to its first letters.
  std::vector<const FoodKey*> keys;
  for (size_t i = 0; i < query.size() && i < Keywords{}.size(); ++i) {
    const FoodKey* key = FindKey(std::string_view(query[i]).substr(0, std::min(query[i].size(), kKeywordLength)));
    if (key == nullptr) return;
    keys.push_back(key);
  }
  if (keys.empty()) return;
  // scratch: the records of the first key that every later key holds too.
  scratch.Clear();
  for (const Posting* p = keys[0]->postings; p != nullptr; p = p->next) scratch.Add(p->recordNumber);
  for (size_t k = 1; k < keys.size(); ++k) {
    RecordSet next;
    for (const Posting* p = keys[k]->postings; p != nullptr; p = p->next)
      if (scratch.Holds(p->recordNumber)) next.Add(p->recordNumber);
    std::swap(scratch, next);
  }
  for (const Posting* p = keys[0]->postings; p != nullptr; p = p->next) {
    if (!scratch.Holds(p->recordNumber) || listed.Holds(p->recordNumber)) continue;
    // A rewritten word must be in the name as it was rewritten.
    if (!NameHoldsLongWords(p->recordNumber, query, keys.size(), false)) continue;
    listed.Add(p->recordNumber);
    found.push_back(p->recordNumber);
  }
}

bool ReadOrReport(uint16_t recordNumber, FoodRecord& record) {
  if (ReadFoodRecord(foodDatabase.records, recordNumber, record) == os::kOk) return true;
  ShowMessageAndWait("Food records are not available. Press a key");
  return false;
}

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
  for (Posting* p = key1->postings; p != nullptr; p = p->next) {
    bool marked = true;
    if (key2 != nullptr) marked = ChainHolds(key2, p->recordNumber);
    if (key3 != nullptr && marked) marked = ChainHolds(key3, p->recordNumber);
    p->mark = marked ? 1 : 0;
  }
  return key1;
}

std::vector<uint16_t> SearchFoods(std::string_view text) {
  std::vector<uint16_t> found;
  if (FoodKey* key = SearchKeys(MakeKeywords(text)); key != nullptr) {
    for (const Posting* p = key->postings; p != nullptr; p = p->next)
      if (p->mark != 0) found.push_back(p->recordNumber);
    ClearMarks(*key);
  }
  const SearchWords words = SplitSearchWords(text);
  if (!found.empty()) {
    // A key holds a word's first letters only: "chickpeas" finds chicken
    // too. The foods whose names hold the typed words in full (or in their
    // other singular or plural form) come first, each part in file order.
    const size_t used = std::min(words.size(), Keywords{}.size());
    std::stable_partition(found.begin(), found.end(),
                          [&](uint16_t recordNumber) { return NameHoldsLongWords(recordNumber, words, used, true); });
    return found;
  }
  if (words.empty()) return found;
  RecordSet listed, scratch;
  for (ForgivingStep step : kForgivingSteps) {
    for (const SearchWords& query : RewrittenQueries(step, words)) AddQueryMatches(query, found, listed, scratch);
    if (!found.empty()) break;
  }
  return found;
}

PickResult PickFood(std::span<const uint16_t> matches, FoodRecord& record) {
  const int marked = static_cast<int>(matches.size());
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
  for (int n = 0; n < marked; ++n) {
    if (!ReadOrReport(matches[static_cast<size_t>(n)], record)) return fail();
    lines.push_back({record.name, record.comments, record.calories});
    if (static_cast<int>(lines.size()) <= PickListWindow::kMaxLines) {
      currentAttr = settings.colors.lists;
      PutText(kAreaLeft, kFirstListRow + static_cast<int>(lines.size()) - 1, LineText(lines.back()));
    }
  }

  PickList list(lines);
  int chosen = list.Run();
  console::SetTextAttr(settings.colors.lists);
  if (!ReadOrReport(matches[static_cast<size_t>(chosen == 0 ? 0 : chosen - 1)], record)) return fail();
  if (chosen == 0) {
    pickListWindow.Done();
    return PickResult::Escaped;
  }
  return PickResult::Chosen;
}

bool FindFood(std::string_view text, FoodRecord& record) {
  const std::vector<uint16_t> matches = SearchFoods(text);
  PickResult result = PickFood(matches, record);
  if (result == PickResult::Chosen) return true;
  if (result == PickResult::Escaped) return false;
  ShowMessageAndWait("Food not found");
  return false;
}
