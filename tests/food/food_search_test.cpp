/*
 * Runs FindFood over small food files and checks which foods the pick list shows, in what order,
 * how it is drawn and how keys move through it. A test builds the file and its keys with
 * MakeFoods, queues key presses with Script, and looks at the screen from an OnBlock callback
 * while the search waits for a key. That callback can also run with scripted keys still waiting,
 * so several tests check ScriptLeft before they look. The pick list window is shared: it stays
 * open after a choice until Done is called, while Esc closes it.
 */
#include "food/food_search.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "food/food_database.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;

class FoodSearchTest : public FoodFileTest {
 protected:
  // The names listed by a search for `text`, or "not found".
  std::vector<std::string> Listed(std::string_view text) {
    std::vector<std::string> names;
    // The first wait reads the screen and queues Esc, which ends either the list or the message.
    // Later calls return at once because names is filled by then.
    keys().OnBlock([&] {
      if (!names.empty()) return;
      if (Text(19, 12, 25) == "Food not found") {
        names.push_back("not found");
      } else {
        // The list's lines lie on rows 10 to 24, so at most 15 names are collected. A shorter list
        // ends at its bottom frame, where column 4 holds a corner instead of the side line.
        for (int row = 10; row <= 24 && Text(row, 4, 4) == "│"; ++row) names.push_back(Trimmed(Text(row, 7, 36)));
      }
      keys().Script(CharKey(27));
    });
    FoodRecord record;
    // False in both cases: after Esc in the list and after "Food not found".
    EXPECT_FALSE(FindFood(text, record));
    // The callback refers to the local names, so it must be gone before this function returns.
    keys().OnBlock(nullptr);
    return names;
  }
  static std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  void MakeNumbered(int n, const char* prefix) {
    std::vector<FixtureFood> foods;
    char name[32];
    for (int i = 1; i <= n; ++i) {
      std::snprintf(name, sizeof name, "%s %03d", prefix, i);
      foods.push_back({name, static_cast<uint16_t>(i)});
    }
    MakeFoods(foods);
  }
};

TEST_F(FoodSearchTest, KeywordsChooseTheMatches) {
  MakeFoods({{"Chicken, breast, roasted"},
             {"Chickpeas, boiled"},
             {"Beef, breast"},
             {"Chicken, thigh"},
             {"Breast, chicken, fried"},
             {"Beef, Beef Stew"}});
  using Names = std::vector<std::string>;
  // CHICK is the key of both words; the names that hold "chicken" in full
  // come first, the others after them, each in file order.
  EXPECT_EQ(Listed("chicken"), (Names{"Chicken, breast, roasted", "Chicken, thigh", "Breast, chicken, fried",
                                      "Chickpeas, boiled"}));
  EXPECT_EQ(Listed("chickpeas"), (Names{"Chickpeas, boiled", "Chicken, breast, roasted", "Chicken, thigh",
                                        "Breast, chicken, fried"}));
  EXPECT_EQ(Listed("chicken breast"), (Names{"Chicken, breast, roasted", "Breast, chicken, fried"}));
  EXPECT_EQ(Listed("breast chicken"), (Names{"Chicken, breast, roasted", "Breast, chicken, fried"}));
  // An unknown word after a known one is passed over, but an unknown first word, as in "zzzz
  // chicken", finds nothing.
  EXPECT_EQ(Listed("chicken zzzz"), Listed("chicken"));
  EXPECT_EQ(Listed("chicken zzzz breast"), Listed("chicken breast"));
  EXPECT_EQ(Listed("zzzz chicken"), Names{"not found"});
  EXPECT_EQ(Listed("the"), Names{"not found"});
  // No food holds both words: the last forgiving step leaves one out.
  EXPECT_EQ(Listed("beef thigh"), Listed("beef"));
  // "Beef, Beef Stew" holds BEEF twice and is listed twice for "beef", but only once when STEW is
  // asked for as well.
  EXPECT_EQ(Listed("stew beef"), (Names{"Beef, Beef Stew"}));
  EXPECT_EQ(Listed("beef"), (Names{"Beef, breast", "Beef, Beef Stew", "Beef, Beef Stew"}));  // listed twice
}

TEST_F(FoodSearchTest, ANameWithTheTypedWordInItsOtherFormStaysInFront) {
  // Tomatillos come first in the file but last in both lists, since that name holds neither TOMATO
  // nor TOMATOES. The other two rank equally for either typed form and so keep their file order.
  MakeFoods({{"Tomatillos, raw"}, {"Tomato soup"}, {"Tomatoes, raw"}});
  using Names = std::vector<std::string>;
  EXPECT_EQ(Listed("tomatoes"), (Names{"Tomato soup", "Tomatoes, raw", "Tomatillos, raw"}));
  EXPECT_EQ(Listed("tomato"), (Names{"Tomato soup", "Tomatoes, raw", "Tomatillos, raw"}));
}

TEST_F(FoodSearchTest, PickListPictureAndChoice) {
  MakeFoods({{"Apples, raw, with skin", 65, "1 cup (125 g)"}, {"Apple juice", 114, "1 cup (248 g)"}});
  // A patterned background makes the comparison at the end meaningful: cells that the window or
  // its shadow fails to restore would differ.
  FillPattern();
  ScreenImage before = Screen();
  keys().Script(ExtKey(80));
  keys().OnBlock([&] {
    // Waits until the Down key has been used, so that the picture shows the second line
    // highlighted.
    if (keys().ScriptLeft() != 0) return;
    EXPECT_EQ(Text(9, 4, 78), "┌" + [] { std::string s; for (int i = 0; i < 73; ++i) s += "─"; return s; }() + "┐");
    EXPECT_EQ(Text(10, 4, 78), "│  Apples, raw, with skin          65      1 cup (125 g)" + std::string(18, ' ') + "│");
    EXPECT_EQ(Text(11, 5, 60), "  Apple juice                    114      1 cup (248 g) ");
    // Two foods take rows 10 and 11, so the frame closes on row 12. The shadow falls to the left
    // of the window and on the row below it.
    EXPECT_EQ(Text(12, 4, 5), "└─");
    EXPECT_EQ(Attr(5, 11), settings.colors.scrollBar);
    EXPECT_EQ(Attr(77, 11), settings.colors.scrollBar);
    EXPECT_EQ(Attr(5, 10), settings.colors.lists);
    EXPECT_EQ(Attr(2, 12), settings.colors.shadows);
    EXPECT_EQ(Attr(76, 13), settings.colors.shadows);
    keys().Script(CharKey(13));
  });
  FoodRecord record;
  ASSERT_TRUE(FindFood("apple", record));
  EXPECT_EQ(record.name, "Apple juice");
  EXPECT_EQ(record.calories, 114);
  // A choice leaves the window on the screen; Done closes it and brings back what was underneath.
  EXPECT_TRUE(pickListWindow.IsOpen());
  pickListWindow.Done();
  EXPECT_EQ(Screen(), before);
}

TEST_F(FoodSearchTest, EscReadsTheFirstMatchAndClearsTheMarks) {
  MakeFoods({{"Soup, tomato"}, {"Soup, pea"}, {"Tomato, raw"}});
  keys().Script(CharKey(27));
  FoodRecord record;
  EXPECT_FALSE(FindFood("soup tomato", record));
  // Esc returns false, yet the record is filled with the first match.
  EXPECT_EQ(record.name, "Soup, tomato");
  EXPECT_FALSE(pickListWindow.IsOpen());
  // A search of several words works with marks on the postings, and they must be back at 0 before
  // the next one. The plain "soup" search afterwards has to list both soups again.
  for (const Posting* p = FindKey("SOUP")->postings; p != nullptr; p = p->next) EXPECT_EQ(p->mark, 0);
  EXPECT_EQ(Listed("soup"), (std::vector<std::string>{"Soup, tomato", "Soup, pea"}));
}

TEST_F(FoodSearchTest, FrameTextsForLongLists) {
  // Fifteen foods just fill rows 10 to 24, so the frame on row 25 stays plain. The sixteenth
  // brings the count and "(More)" into it.
  MakeNumbered(15, "Bread");
  keys().OnBlock([&] {
    EXPECT_EQ(Text(25, 4, 78), "└" + [] { std::string s; for (int i = 0; i < 73; ++i) s += "─"; return s; }() + "┘");
    keys().Script(CharKey(27));
  });
  FoodRecord record;
  FindFood("bread", record);
  // The keys and the open file of the first list are given up before MakeNumbered builds the
  // second.
  FreeKeys();
  CloseFoodFile(foodDatabase.records);

  MakeNumbered(16, "Bread");
  keys().OnBlock([&] {
    EXPECT_EQ(Text(25, 4, 17), "└── 16 entries");
    EXPECT_EQ(Text(25, 66, 78), "── (More) ──┘");
    EXPECT_EQ(Attr(2, 24), settings.colors.shadows);  // only the two columns at the left
    EXPECT_EQ(Attr(4, 25), settings.colors.lists);
    keys().Script(CharKey(27));
  });
  FindFood("bread", record);
}

TEST_F(FoodSearchTest, SelectionKeys) {
  MakeNumbered(40, "Rice");
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    std::string chosen;
    std::string firstShown;
  };
  std::vector<console::KeyEvent> fifteenDowns(15, ExtKey(80));
  // Twenty Downs reach food 21 with food 7 at the top. A page back from there would pass the
  // start, so PgUp goes to food 1.
  std::vector<console::KeyEvent> downThenPgUp(20, CharKey('2'));
  downThenPgUp.push_back(ExtKey(73));
  const std::vector<Case> cases = {
      {"Up on the first does nothing", {ExtKey(72), CharKey('8')}, "Rice 001", "Rice 001"},
      {"Down past line 15 scrolls one line", fifteenDowns, "Rice 016", "Rice 002"},
      {"PgDn shows the next fifteen", {ExtKey(81)}, "Rice 016", "Rice 016"},
      {"PgDn near the end goes to the last", {ExtKey(81), ExtKey(81), ExtKey(81)}, "Rice 040", "Rice 031"},
      {"PgUp after scrolling goes to the top", downThenPgUp, "Rice 001", "Rice 001"},
      {"Down on the last does nothing", {ExtKey(81), ExtKey(81), ExtKey(81), ExtKey(80)}, "Rice 040", "Rice 031"},
      {"Up at the top line scrolls back", {ExtKey(81), ExtKey(72)}, "Rice 015", "Rice 015"},
      {"other keys are ignored", {CharKey('x'), ExtKey(59), CharKey('2')}, "Rice 002", "Rice 001"},
  };
  for (const auto& c : cases) {
    for (const auto& key : c.keys) keys().Script(key);
    std::string firstShown, highlighted;
    keys().OnBlock([&] {
      if (keys().ScriptLeft() != 0) return;
      firstShown = Trimmed(Text(10, 7, 20));
      // The highlighted line is found by its colour, which checks the drawing separately from the
      // record that FindFood returns.
      for (int row = 10; row <= 24; ++row)
        if (Attr(6, row) == settings.colors.scrollBar) highlighted = Trimmed(Text(row, 7, 20));
      keys().Script(CharKey(13));
    });
    FoodRecord record;
    ASSERT_TRUE(FindFood("rice", record)) << c.what;
    // Each case needs a closed window before the next search opens it again.
    pickListWindow.Done();
    EXPECT_EQ(record.name, c.chosen) << c.what;
    EXPECT_EQ(highlighted, c.chosen) << c.what;
    EXPECT_EQ(firstShown, c.firstShown) << c.what;
  }
}

TEST_F(FoodSearchTest, MoreThan255MatchesAreAllListed) {
  MakeNumbered(300, "Cheese");
  keys().Script(ExtKey(81));
  for (int i = 0; i < 20; ++i) keys().Script(ExtKey(81));
  keys().OnBlock([&] {
    // Of the 21 PgDn keys one has been used here, so the count is read on the second page.
    // Nineteen pages lead to food 286, the twentieth to the last food, 300, and the twenty-first
    // has nowhere left to go.
    if (keys().ScriptLeft() == 20) {
      EXPECT_EQ(Text(25, 7, 17), "300 entries");
    }
    if (keys().ScriptLeft() == 0) keys().Script(CharKey(13));
  });
  FoodRecord record;
  ASSERT_TRUE(FindFood("cheese", record));
  pickListWindow.Done();
  EXPECT_EQ(record.name, "Cheese 300");
}

TEST_F(FoodSearchTest, UnreadableRecordGivesBothMessages) {
  MakeFoods({{"Milk, whole"}});
  FoodRecord ghost;
  ghost.name = "Milk, ghost";
  ghost.filePos = 7;  // no such record in the file
  // Only the keys learn of this food. The search then matches a number that the file cannot
  // supply, and this one failure ends the whole search although "Milk, whole" matches and can be
  // read.
  ASSERT_TRUE(AddRecordKeys(ghost));
  std::vector<std::string> messages;
  keys().OnBlock([&] {
    messages.push_back(Text(19, 12, 60));
    // Each message waits for a key of its own, so the callback runs once for each.
    keys().Script(CharKey(' '));
  });
  FoodRecord record;
  EXPECT_FALSE(FindFood("milk", record));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(Trimmed(messages[0]), "Food records are not available. Press a key");
  EXPECT_EQ(Trimmed(messages[1]), "Food not found");
  EXPECT_FALSE(pickListWindow.IsOpen());
}

}  // namespace
