// The pick list reads its records as it comes to them. Whatever it has
// read so far, it must show the same lines, in the same order, as a list
// read whole, and a record it comes to late that cannot be read must end
// it as one read at once would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "food/food_database.h"
#include "food/food_search.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;
using Names = std::vector<std::string>;

const KeyEvent kDown = ExtKey(80), kPgDn = ExtKey(81);

// What the screen held each time the program waited for a key.
struct Seen {
  std::string highlighted;  // the name under the bar, empty when none
  Names lines;              // the names on the list lines
  std::string message;      // the message box text, empty when none
};

class PickListReadingTest : public FoodFileTest {
 protected:
  // Numbered foods: `passes(i)` chooses "<long> NNN", else "<other> NNN".
  // Returns the names in file order.
  Names MakeMixed(int count, const std::function<bool(int)>& passes, const char* longName, const char* other) {
    std::vector<FixtureFood> foods;
    Names names;
    char name[32];
    for (int i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, "%s %03d", passes(i) ? longName : other, i);
      foods.push_back({name, static_cast<uint16_t>(i)});
      names.push_back(name);
    }
    MakeFoods(foods);
    return names;
  }

  // Searches `text` and types `moves` one at a time, looking at the screen
  // before each and once after the last; then Esc. Stops early at a message.
  std::vector<Seen> Walk(std::string_view text, const std::vector<KeyEvent>& moves,
                         const std::function<void(size_t)>& beforeMove = nullptr) {
    std::vector<Seen> seen;
    keys().OnBlock([&] {
      if (keys().ScriptLeft() != 0) return;
      Seen now;
      const std::string message = Trimmed(Text(19, 12, 60));
      if (message.starts_with("Food")) {
        now.message = message;
        seen.push_back(now);
        keys().Script(CharKey(' '));
        return;
      }
      for (int row = 10; row <= 24 && Text(row, 4, 4) == "│"; ++row) {
        now.lines.push_back(Trimmed(Text(row, 7, 36)));
        if (Attr(6, row) == settings.colors.scrollBar) now.highlighted = now.lines.back();
      }
      seen.push_back(now);
      const size_t done = seen.size() - 1;
      if (beforeMove) beforeMove(done);
      keys().Script(done < moves.size() ? moves[done] : CharKey(27));
    });
    FoodRecord record;
    EXPECT_FALSE(FindFood(text, record));
    keys().OnBlock(nullptr);
    return seen;
  }

  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

// The names that hold the typed word in full come first, then the others,
// each part in file order.
Names InListOrder(const Names& fileOrder, std::string_view longName) {
  Names first, rest;
  for (const std::string& name : fileOrder) (name.starts_with(longName) ? first : rest).push_back(name);
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

TEST_F(PickListReadingTest, WalkingToTheEndShowsTheOrderOfAListReadWhole) {
  struct Case {
    const char* what;
    int count;
    std::function<bool(int)> passes;
    const char* typed;
  };
  const std::vector<Case> cases = {
      {"the screen fills from the first records", 100, [](int i) { return i % 4 != 3; }, "chicken"},
      {"few pass, late in the file", 90, [](int i) { return i == 40 || i == 85; }, "chicken"},
      {"none passes", 40, [](int) { return false; }, "chicken"},
      {"no word longer than a key", 70, [](int i) { return i % 2 == 0; }, "chick"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Names fileOrder = MakeMixed(c.count, c.passes, "Chicken", "Chickpeas");
    const Names expected = std::string_view(c.typed) == "chicken" ? InListOrder(fileOrder, "Chicken") : fileOrder;

    // Down through every match: each one comes under the bar in turn.
    const std::vector<Seen> byLine = Walk(c.typed, std::vector<KeyEvent>(static_cast<size_t>(c.count) - 1, kDown));
    ASSERT_EQ(byLine.size(), static_cast<size_t>(c.count));
    EXPECT_EQ(byLine[0].lines, Names(expected.begin(), expected.begin() + 15));
    for (size_t i = 0; i < byLine.size(); ++i) EXPECT_EQ(byLine[i].highlighted, expected[i]) << "match " << i + 1;
    EXPECT_EQ(byLine.back().lines, Names(expected.end() - 15, expected.end()));

    // Page by page: each page is its slice of the list; the last PgDn,
    // with less than a page below the top, moves the bar to the last match.
    const size_t count = expected.size(), lastPage = (count - 1) / 15;
    const std::vector<Seen> byPage = Walk(c.typed, std::vector<KeyEvent>(lastPage + 1, kPgDn));
    ASSERT_EQ(byPage.size(), lastPage + 2);
    for (size_t page = 0; page <= lastPage + 1; ++page) {
      const size_t top = std::min(page, lastPage) * 15;
      Names slice(expected.begin() + static_cast<std::ptrdiff_t>(top),
                  expected.begin() + static_cast<std::ptrdiff_t>(std::min(top + 15, count)));
      slice.resize(15);  // blank lines below the last match
      EXPECT_EQ(byPage[page].lines, slice) << "after PgDn " << page;
      EXPECT_EQ(byPage[page].highlighted, page <= lastPage ? expected[top] : expected.back()) << "after PgDn " << page;
    }

    // The list without a screen (foodfind's) is the same.
    Names searched;
    for (uint16_t n : SearchFoods(c.typed)) searched.push_back(fileOrder.at(n));
    EXPECT_EQ(searched, expected);
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
  }
}

// The file cut short by another program while the list is open: the lines
// read before stay usable; the first line the list comes to past the new
// end gives both messages and closes the list.
TEST_F(PickListReadingTest, ARecordThatCannotBeReadWhenTheListComesToItEndsTheList) {
  const Names fileOrder = MakeMixed(100, [](int i) { return i % 4 != 3; }, "Chicken", "Chickpeas");
  const Names expected = InListOrder(fileOrder, "Chicken");
  std::vector<KeyEvent> moves(14, kDown);  // to the last line of the first screen
  moves.push_back(kPgDn);                  // to matches 16 to 30, records past the cut
  const std::vector<Seen> seen = Walk("chicken", moves, [&](size_t done) {
    if (done == 0) std::filesystem::resize_file(dir.File("FOOD.NTX"), 20 * kFoodRecordSize);
  });
  ASSERT_EQ(seen.size(), 17u);
  EXPECT_EQ(seen[0].lines, Names(expected.begin(), expected.begin() + 15));
  EXPECT_EQ(seen[14].highlighted, expected[14]);
  EXPECT_EQ(seen[15].message, "Food records are not available. Press a key");
  EXPECT_EQ(seen[16].message, "Food not found");
  EXPECT_FALSE(pickListWindow.IsOpen());
  for (const Posting* p = FindKey("CHICK")->postings; p != nullptr; p = p->next) EXPECT_EQ(p->mark, 0);
}

// A match the file does not hold, far down the list: the list fails before
// any key is read, as when every match is read first.
TEST_F(PickListReadingTest, AMatchPastTheEndOfTheFileFailsTheListAtOnce) {
  for (const char* typed : {"milk", "chicken"}) {
    SCOPED_TRACE(typed);
    MakeMixed(40, [](int) { return true; }, std::string_view(typed) == "milk" ? "Milk" : "Chicken", "");
    FoodRecord ghost;
    ghost.name = std::string_view(typed) == "milk" ? "Milk, ghost" : "Chickpeas, ghost";
    ghost.filePos = 300;
    ASSERT_TRUE(AddRecordKeys(ghost));
    const std::vector<Seen> seen = Walk(typed, {kDown});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, "Food records are not available. Press a key");
    EXPECT_EQ(seen[1].message, "Food not found");
    EXPECT_FALSE(pickListWindow.IsOpen());
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
  }
}

}  // namespace
