/*
 * Drives the value fields of the food editor with scripted keys and checks what ends up in
 * currentFood, on the screen image and under the cursor. The first tests call the conversions and
 * single editing steps directly; the later ones run EditFields on a queued script. Hooks on the
 * fake keyboard do the watching: OnBlock runs when the editor waits for a key, while ScriptLeft
 * still counts the key about to be delivered, and OnScriptEnd supplies the key that ends the run.
 * The tests share the globals currentFood, textWindow and currentAttr, so the fixture sets them
 * anew for each test.
 */
#include "food/edit_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/console.h"
#include "core/key_codes.h"
#include "food/food_database.h"
#include "food/food_editor.h"
#include "screen/commands.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/fake_overlay.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;

// Codes for ExtKey. Enter (13), Esc (27) and Backspace (8) are characters and go through CharKey
// instead, so the two kinds must not be mixed in a script.
constexpr uint8_t kUp = 72, kDown = 80, kLeft = 75, kRight = 77, kInsert = 82, kDel = 83, kF2 = 60, kAltC = 46,
                  kF6 = 64;

// Strips blanks at the end only. Leading blanks stay, so a field that wrongly keeps or loses one
// at the front still fails its comparison.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Gives each test two records on disk, an edited copy in currentFood that differs from both, and
// the text window the editing functions expect.
class EditFieldsTest : public FoodFileTest {
 protected:
  void SetUp() override {
    FoodFileTest::SetUp();
    MakeFoods({{"Apple, raw", 95, "1 medium"}, {"Pear", 100}});
    // The editor stands on record 1: the file is positioned after it.
    ASSERT_EQ(ReadFoodRecord(foodDatabase.records, 1, currentFood), os::kOk);
    // These values differ from the "Pear" with 100 calories just read, so a test can tell a value
    // kept in memory from one fetched again from the file. Failing conversions below expect
    // exactly these: 120, 15 and 30.
    currentFood.name = "Pie";
    currentFood.calories = 120;
    currentFood.fat = Real6(2.5);
    currentFood.sodium = 15;
    currentFood.cholesterol = 30;
    currentFood.source = "Home";
    currentAttr = 0x07;
    ClearImage(Screen());
    PrepareValueArea();
  }
  // The handler has to go before the next test: the calculator test installs one that works
  // through a pointer to an overlay on its own stack.
  void TearDown() override {
    SetCommandHandler(Command::Calculator, nullptr);
    FoodFileTest::TearDown();
  }
  // The value area as the editor sets it, the cursor on the first field.
  static void PrepareValueArea() {
    // Columns 25 to 59 give fields of 35 characters. Cursor positions count from the window's
    // corner, so GotoXY(1, 1) is screen column 25, row 7, and field row r lies on screen row 6 +
    // r.
    SetTextWindow(25, 7, 59, 16);
    console::SetTextAttr(settings.colors.editor);
    currentAttr = settings.colors.editor;
    console::GotoXY(1, 1);
  }
  // Queues the keys behind those already scripted; nothing is delivered until the code under test
  // asks for a key.
  void Script(const std::vector<console::KeyEvent>& script) {
    for (const auto& key : script) keys().Script(key);
  }
  // The screen text of a field row.
  static std::string FieldText(int row) { return Text(6 + row, 25, 59); }
};

// The editing form differs from the display form: no thousands commas, and "10000" in place of
// "N.A.". CommitField turns that 10000 back into NotAvailable, so passing through the field
// unchanged loses nothing.
TEST_F(EditFieldsTest, LoadFieldTextGivesThePlainEditingForm) {
  struct Case {
    const char* what;
    void (*set)(FoodRecord&);
    int row;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"name loses one leading blank", [](FoodRecord& r) { r.name = "  Apple"; }, kNameRow, " Apple"},
      {"comments as they are", [](FoodRecord& r) { r.comments = "1 cup"; }, kCommentsRow, "1 cup"},
      {"calories 0 shows 0", [](FoodRecord& r) { r.calories = 0; }, kCaloriesRow, "0"},
      {"calories without commas", [](FoodRecord& r) { r.calories = 1234; }, kCaloriesRow, "1234"},
      {"fat 0 is empty", [](FoodRecord& r) { r.fat = Real6(); }, kFatRow, ""},
      {"fat with one decimal", [](FoodRecord& r) { r.fat = Real6(1234.5); }, kFatRow, "1234.5"},
      {"whole fat gets its decimal", [](FoodRecord& r) { r.fat = Real6(12); }, kFatRow, "12.0"},
      {"percent row is empty", [](FoodRecord&) {}, kPercentRow, ""},
      {"sodium 0 is empty", [](FoodRecord& r) { r.sodium = 0; }, kSodiumRow, ""},
      {"sodium digits", [](FoodRecord& r) { r.sodium = 2300; }, kSodiumRow, "2300"},
      {"cholesterol 0 is empty", [](FoodRecord& r) { r.cholesterol = 0; }, kCholesterolRow, ""},
      {"not available edits as 10000", [](FoodRecord& r) { r.cholesterol = NotAvailable; }, kCholesterolRow, "10000"},
      {"source", [](FoodRecord& r) { r.source = "USDA"; }, kSourceRow, "USDA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes one member of the shared record, and the copy undoes that before the next
    // case.
    FoodRecord saved = currentFood;
    c.set(currentFood);
    std::string text = LoadFieldText(c.row);
    // The text comes padded with blanks to the full field width: "0" is followed by 34 of them.
    // The size is checked before trimming, since Trimmed would hide missing padding.
    EXPECT_EQ(text.size(), static_cast<size_t>(kFieldWidth));
    EXPECT_EQ(Trimmed(text), c.expected);
    currentFood = saved;
  }
}

// A good text must change the field without a message, and a bad one must show "Invalid number"
// and leave the fixture's value alone.
TEST_F(EditFieldsTest, CommitFieldConvertsOrKeeps) {
  struct Case {
    int row;
    std::string text;
    bool ok;
    uint16_t (*value)();  // the field afterwards
    uint16_t expected;
  };
  // The lambdas read a global and capture nothing, which lets them convert to the plain function
  // pointer in Case.
  auto calories = [] { return currentFood.calories; };
  auto sodium = [] { return currentFood.sodium; };
  auto cholesterol = [] { return currentFood.cholesterol; };
  // The cases at the edges: 65535 is the largest value 16 bits hold, and 65536 has to be refused
  // rather than wrap to 0. For cholesterol the spelling counts: "na" and "N.A." pass, but "n.a."
  // and "N.A" do not.
  const std::vector<Case> cases = {
      {kCaloriesRow, "", true, calories, 0},
      {kCaloriesRow, "250", true, calories, 250},
      {kCaloriesRow, "  45", true, calories, 45},
      {kCaloriesRow, "+7", true, calories, 7},
      {kCaloriesRow, "65535", true, calories, 65535},
      {kCaloriesRow, "65536", false, calories, 120},  // beyond the 16-bit field
      {kCaloriesRow, "-1", false, calories, 120},
      {kCaloriesRow, "12a", false, calories, 120},
      {kCaloriesRow, "1,200", false, calories, 120},
      {kSodiumRow, "300", true, sodium, 300},
      {kSodiumRow, "x", false, sodium, 15},
      {kCholesterolRow, "NA", true, cholesterol, NotAvailable},
      {kCholesterolRow, "na", true, cholesterol, NotAvailable},
      {kCholesterolRow, "N.A.", true, cholesterol, NotAvailable},
      {kCholesterolRow, "10000", true, cholesterol, NotAvailable},
      {kCholesterolRow, "n.a.", false, cholesterol, 30},
      {kCholesterolRow, "N.A", false, cholesterol, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FoodRecord saved = currentFood;
    std::string shown;
    // A successful commit never waits for a key, so the hook does not run and shown stays empty. A
    // wait without an open message would leave "no message", which fits neither expectation.
    keys().OnBlock([&] { shown = messageBox.IsOpen() ? Trimmed(Text(19, 12, 77)) : "no message"; });
    EXPECT_EQ(CommitField(c.text, c.row), c.ok);
    EXPECT_EQ(c.value(), c.expected);
    EXPECT_EQ(shown, c.ok ? "" : "Invalid number");
    EXPECT_FALSE(messageBox.IsOpen());
    // The hook holds a reference to shown, which ends with this pass of the loop.
    keys().OnBlock(nullptr);
    currentFood = saved;
  }
}

// Texts that are too long are cut and still count as a success. The cut is by length alone, so the
// source keeps the blank that falls on its tenth place.
TEST_F(EditFieldsTest, CommitFieldStoresTextsAndDecimals) {
  EXPECT_TRUE(CommitField("Chicken, breast, roasted, skinless", kNameRow));
  EXPECT_EQ(currentFood.name, "Chicken, breast, roasted, skin");  // cut to 30
  EXPECT_TRUE(CommitField("3 oz (85 g)", kCommentsRow));
  EXPECT_EQ(currentFood.comments, "3 oz (85 g)");
  EXPECT_TRUE(CommitField("USDA SR28 release", kSourceRow));
  EXPECT_EQ(currentFood.source, "USDA SR28 ");  // cut to 10
  EXPECT_TRUE(CommitField("0.75", kFatRow));
  EXPECT_EQ(currentFood.fat, Real6(0.75));
  EXPECT_TRUE(CommitField("", kFatRow));
  EXPECT_TRUE(currentFood.fat.IsZero());
  // The empty commit just set the fat to zero. It needs a value again, or a kept field could not
  // be told from a cleared one.
  currentFood.fat = Real6(2.5);
  EXPECT_FALSE(CommitField("2,5", kFatRow));
  EXPECT_EQ(currentFood.fat, Real6(2.5));
}

// The display form comes back after a failure, not the rejected text: 1234 shows as "1,234", and a
// zero shows as blanks even for calories, whose editing form is "0".
TEST_F(EditFieldsTest, AFailedFieldShowsItsKeptValueAndTakesTheCursorBack) {
  struct Case {
    int row;
    void (*set)(FoodRecord&);
    std::string shown;  // the start of the row afterwards
  };
  // The blanks after each value prove that old text is wiped. "1,234" with seven blanks covers 12
  // of the 20 columns filled with x.
  const std::vector<Case> cases = {
      {kCaloriesRow, [](FoodRecord& r) { r.calories = 1234; }, "1,234" + std::string(7, ' ')},
      {kCaloriesRow, [](FoodRecord& r) { r.calories = 0; }, std::string(15, ' ')},
      {kFatRow, [](FoodRecord& r) { r.fat = Real6(2.5); }, "2.5 " + std::string(7, ' ')},
      {kFatRow, [](FoodRecord& r) { r.fat = Real6(); }, std::string(12, ' ')},
      {kSodiumRow, [](FoodRecord& r) { r.sodium = 15; }, "15" + std::string(6, ' ')},
      {kSodiumRow, [](FoodRecord& r) { r.sodium = 0; }, std::string(15, ' ')},
      {kCholesterolRow, [](FoodRecord& r) { r.cholesterol = NotAvailable; }, "N.A."},
      {kCholesterolRow, [](FoodRecord& r) { r.cholesterol = 30; }, "30" + std::string(7, ' ')},
      {kCholesterolRow, [](FoodRecord& r) { r.cholesterol = 0; }, std::string(14, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // No restore is needed between these cases, because each sets the member its own row shows.
    c.set(currentFood);
    PutText(25, 6 + c.row, std::string(20, 'x'));
    // The cursor starts on another row and column, so finding it at column 1 of the failed row is
    // the work of CommitField.
    console::GotoXY(5, kSourceRow);
    EXPECT_FALSE(CommitField("bad", c.row));
    EXPECT_EQ(FieldText(c.row).substr(0, c.shown.size()), c.shown);
    EXPECT_EQ(Attr(25, 6 + c.row), settings.colors.editor);
    EXPECT_EQ(console::WhereX(), 1);
    EXPECT_EQ(console::WhereY(), c.row);
    // The message box must leave the value area as the text window, since the cursor position just
    // checked counts from its corner.
    EXPECT_EQ(textWindow.left, 25);
    EXPECT_EQ(textWindow.bottom, 16);
  }
}

// Each step has to keep three things together: the string, the screen row and the cursor. The
// string here is not padded, so the test can also stand past its end.
TEST_F(EditFieldsTest, EditingStepsAtTheCursor) {
  std::string text = "Apple";
  PutText(25, 7, text);
  // Column 2 is index 1 of the string, the first "p". Deleting pulls the rest left, blanks the
  // freed column on the screen and leaves the cursor where it was.
  console::GotoXY(2, 1);
  DeleteChar(text);
  EXPECT_EQ(text, "Aple");
  EXPECT_EQ(FieldText(1).substr(0, 6), "Aple  ");
  EXPECT_EQ(console::WhereX(), 2);

  console::GotoXY(5, 1);
  DeleteChar(text);  // past the end: nothing
  EXPECT_EQ(text, "Aple");

  // The new character goes in before column 2 and the cursor steps over it to column 3. Backspace
  // from there removes column 2 again, which undoes the insertion.
  console::GotoXY(2, 1);
  InsertChar(text, 'p');
  EXPECT_EQ(text, "Apple");
  EXPECT_EQ(FieldText(1).substr(0, 6), "Apple ");
  EXPECT_EQ(console::WhereX(), 3);

  Backspace(text);
  EXPECT_EQ(text, "Aple");
  EXPECT_EQ(Trimmed(FieldText(1)), "Aple");
  EXPECT_EQ(console::WhereX(), 2);
  console::GotoXY(1, 1);
  Backspace(text);  // at column 1: nothing
  EXPECT_EQ(text, "Aple");
  EXPECT_EQ(console::WhereX(), 1);

  // A field that is full loses its last character.
  std::string full(kFieldWidth, 'a');
  // A different last character shows which one falls off: the 34 "a" move right, "z" is lost and
  // the length stays the same.
  full.back() = 'z';
  console::GotoXY(1, 2);
  InsertChar(full, 'b');
  EXPECT_EQ(full, "b" + std::string(kFieldWidth - 1, 'a'));
  EXPECT_EQ(FieldText(2), full);
}

TEST_F(EditFieldsTest, TypingOverwritesMovesAndInserts) {
  struct Case {
    const char* what;
    std::vector<console::KeyEvent> keys;
    std::string name;  // stored after F2
  };
  auto text = [](const char* s) {
    std::vector<console::KeyEvent> out;
    for (; *s != 0; ++s) out.push_back(CharKey(static_cast<uint8_t>(*s)));
    return out;
  };
  // Strings the pieces together and adds F2, without which EditFields would go on waiting after
  // the typed text.
  auto join = [](std::vector<std::vector<console::KeyEvent>> parts) {
    std::vector<console::KeyEvent> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    out.push_back(ExtKey(kF2));
    return out;
  };
  // Five steps from column 1 lead to column 6, three columns beyond the end of "Pie". Typing X
  // there leaves columns 4 and 5 blank, hence "Pie  X".
  std::vector<console::KeyEvent> rights(5, ExtKey(kRight));
  // In the "Puree" case the inserted "ur" makes "Purie", and with insert mode off the "e" then
  // replaces the "i". In the delete case Del leaves "Pe", the first Backspace leaves "e", and the
  // second finds column 1 and does nothing.
  const std::vector<Case> cases = {
      {"overwrite from the start", join({text("Tart")}), "Tart"},
      {"right past the end, then a character", join({rights, text("X")}), "Pie  X"},
      {"left then typing overwrites",
       join({{ExtKey(kRight), ExtKey(kRight), ExtKey(kRight), ExtKey(kLeft)}, text("g")}), "Pig"},
      {"insert in the middle pushes the rest right",
       join({{ExtKey(kRight), ExtKey(kInsert)}, text("ur"), {ExtKey(kInsert)}, text("e")}), "Puree"},
      {"insert mode toggles off again", join({{ExtKey(kInsert), ExtKey(kInsert)}, text("T")}), "Tie"},
      {"delete and backspace", join({{ExtKey(kRight), ExtKey(kDel)}, {CharKey(8)}, {CharKey(8)}}), "e"},
      {"a character that cannot be typed is ignored", join({text("#*;!")}), "Pie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentFood.name = "Pie";
    PrepareValueArea();
    Script(c.keys);
    // EditFields returns false when F2 ends it and true when Esc does.
    EXPECT_FALSE(EditFields(false));
    EXPECT_EQ(currentFood.name, c.name);
    // A script with keys left over means that the editor returned too early, even if the name
    // happens to be right.
    EXPECT_EQ(keys().ScriptLeft(), 0u);
  }
}

// What the delivered names and comments use can be typed into both; the
// number rows and everything else keep refusing it.
TEST_F(EditFieldsTest, NameAndCommentsTakeTheCharactersOfTheDeliveredFoods) {
  const std::string accepted = "()[]/,.-'%&+0123456789 Az";
  const std::string refused = "#*;!\"@=?<>{}|~^$`";
  struct Case {
    const char* what;
    int row;
    std::string typed;
    std::string (*field)();
    std::string expected;
  };
  auto name = [] { return currentFood.name; };
  auto comments = [] { return currentFood.comments; };
  auto calories = [] { return std::to_string(currentFood.calories); };
  // A refused key must not move the cursor either: X replaces "P", the refused characters change
  // nothing, and Y lands on "i", which gives "XYe".
  const std::vector<Case> cases = {
      {"name takes them", kNameRow, accepted, name, accepted},
      {"comments take them", kCommentsRow, accepted, comments, accepted},
      {"name refuses the rest", kNameRow, "X" + refused + "Y", name, "XYe"},
      {"comments refuse the rest", kCommentsRow, "X" + refused + "Y", comments, "XYcup"},
      {"calories refuse brackets, % and +", kCaloriesRow, "([%+])", calories, "120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentFood.name = "Pie";
    currentFood.comments = "1 cup";
    currentFood.calories = 120;
    PrepareValueArea();
    // One Down for each row works as far as the fat row. Beyond it the percent row is skipped, so
    // a case for sodium or below would need one Down fewer.
    for (int row = kNameRow; row < c.row; ++row) keys().Script(ExtKey(kDown));
    for (char ch : c.typed) keys().Script(CharKey(static_cast<uint8_t>(ch)));
    keys().Script(ExtKey(kF2));
    EXPECT_FALSE(EditFields(false));
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
  }
}

// What a UTF-8 terminal sends beyond ASCII: glyphs of code page 437 go
// into a name or comments; in a number field, and for a character without
// a glyph anywhere, the key is refused with a beep and the field is kept.
TEST_F(EditFieldsTest, GlyphsGoIntoNamesAndCommentsAndAreRefusedElsewhere) {
  const console::KeyEvent noGlyph = ExtKey(scan::kNoGlyph);
  struct Case {
    const char* what;
    int row;
    std::vector<console::KeyEvent> typed;
    std::string (*field)();
    std::string expected;
    int bells;
  };
  auto name = [] { return currentFood.name; };
  auto comments = [] { return currentFood.comments; };
  auto calories = [] { return std::to_string(currentFood.calories); };
  // Code 0x82 is e acute and 0xAB is one half in code page 437. In the calories row the glyph is
  // refused without moving the cursor, so "5" replaces the "1" of 120 and gives 520.
  const std::vector<Case> cases = {
      {"name takes e acute", kNameRow, {CharKey('C'), CharKey('a'), CharKey('f'), CharKey(0x82)}, name, "Caf\x82", 0},
      {"comments take one half", kCommentsRow, {CharKey(0xAB), CharKey(' ')}, comments, "\xAB cup", 0},
      {"name refuses a character without a glyph", kNameRow, {CharKey('X'), noGlyph, CharKey('Y')}, name, "XYe", 1},
      {"calories refuse glyphs", kCaloriesRow, {CharKey(0xAB), CharKey('5')}, calories, "520", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentFood.name = "Pie";
    currentFood.comments = "1 cup";
    currentFood.calories = 120;
    PrepareValueArea();
    // The bell count keeps running over all cases, so only the difference belongs to this one.
    const int bellsBefore = keys().Bells();
    for (int row = kNameRow; row < c.row; ++row) keys().Script(ExtKey(kDown));
    Script(c.typed);
    keys().Script(ExtKey(kF2));
    EXPECT_FALSE(EditFields(false));
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(keys().Bells() - bellsBefore, c.bells);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
  }
}

TEST_F(EditFieldsTest, TheScreenShowsTheTextBeingEdited) {
  currentFood.name = "Ale";
  PutText(25, 7, "Ale");
  Script({ExtKey(kRight), ExtKey(kInsert), CharKey('p'), CharKey('p')});
  std::string shown;
  keys().OnBlock([&] {
    // With no keys left the last one has been handled, and the row shows the finished text just
    // before F2 is supplied.
    if (keys().ScriptLeft() == 0) shown = Trimmed(FieldText(1));
  });
  keys().OnScriptEnd([] { return ExtKey(kF2); });
  EXPECT_FALSE(EditFields(false));
  EXPECT_EQ(shown, "Apple");
  EXPECT_EQ(currentFood.name, "Apple");
}

TEST_F(EditFieldsTest, TheLastColumnTakesEveryFurtherCharacter) {
  currentFood.name = "";
  // Forty steps are more than the 35 columns, so the cursor must stop at the edge. A, B and C then
  // replace one another in that column, and only C remains.
  std::vector<console::KeyEvent> script(40, ExtKey(kRight));
  for (char ch : std::string("ABC")) script.push_back(CharKey(static_cast<uint8_t>(ch)));
  Script(script);
  int column = 0;
  keys().OnBlock([&] {
    if (keys().ScriptLeft() == 0) column = console::WhereX();
  });
  keys().OnScriptEnd([] { return CharKey(27); });
  EXPECT_TRUE(EditFields(false));
  EXPECT_EQ(column, kFieldWidth);
  EXPECT_EQ(Text(7, 59, 59), "C");
}

TEST_F(EditFieldsTest, UpAndDownMoveBetweenFieldRows) {
  // Each key, and the field row the cursor stands on after it.
  const std::vector<std::pair<console::KeyEvent, int>> moves = {
      {ExtKey(kUp), 1},      {ExtKey(kDown), 2}, {CharKey(13), 3},  {ExtKey(kDown), 4},
      {ExtKey(kDown), 6},    {ExtKey(kUp), 4},   {ExtKey(kDown), 6}, {ExtKey(kDown), 7},
      {ExtKey(kDown), 8},    {ExtKey(kDown), 8}, {CharKey(13), 8},   {ExtKey(kUp), 7},
  };
  // The first entry is noted before any key is taken, so entry i + 1 belongs to move i and there
  // is one entry more than there are moves. The jumps between 4 and 6 pass over the percent row.
  std::vector<int> rows;
  for (const auto& move : moves) keys().Script(move.first);
  keys().OnBlock([&] { rows.push_back(console::WhereY()); });
  keys().OnScriptEnd([] { return CharKey(27); });
  EXPECT_TRUE(EditFields(false));
  ASSERT_EQ(rows.size(), moves.size() + 1);
  for (size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(rows[i + 1], moves[i].second) << "after move " << i;
}

TEST_F(EditFieldsTest, NumbersAreStoredAsTheCursorLeavesThem) {
  // Calories cleared, fat typed, cholesterol "na", then F2 on the source.
  Script({CharKey(13), CharKey(13), ExtKey(kDel), ExtKey(kDel), ExtKey(kDel), CharKey(13), CharKey('4'),
          CharKey(13), CharKey(13), CharKey('n'), CharKey('a'), CharKey(13), CharKey('M'), CharKey('e'), ExtKey(kF2)});
  EXPECT_FALSE(EditFields(false));
  // An emptied number field is valid and stores 0.
  EXPECT_EQ(currentFood.calories, 0);
  EXPECT_EQ(currentFood.fat, Real6(4.5));  // "2.5" overwritten at its first column
  EXPECT_EQ(currentFood.sodium, 15);
  EXPECT_EQ(currentFood.cholesterol, NotAvailable);
  EXPECT_EQ(currentFood.source, "Meme");
  EXPECT_EQ(currentFood.origin, User);
  EXPECT_EQ(currentFood.filePos, 1);  // the record the file stands after
}

TEST_F(EditFieldsTest, AnInvalidNumberBringsTheCursorBackToItsField) {
  // "n.a." in cholesterol, then Down: the message, and the cursor back.
  Script({ExtKey(kDown), ExtKey(kDown), ExtKey(kDown), ExtKey(kDown), ExtKey(kDown), CharKey('n'), CharKey('.'),
          CharKey('a'), CharKey('.'), ExtKey(kDown), CharKey(' '), CharKey('4'), ExtKey(kF2)});
  std::vector<std::string> messages;
  int rowAfterMessage = 0;
  keys().OnBlock([&] {
    if (messageBox.IsOpen()) messages.push_back(Trimmed(Text(19, 12, 77)));
    // Two keys are left, "4" and F2, once the blank has closed the message, so this is the first
    // wait back in the field.
    if (keys().ScriptLeft() == 2) rowAfterMessage = console::WhereY();
  });
  EXPECT_FALSE(EditFields(false));
  EXPECT_EQ(messages, std::vector<std::string>{"Invalid number"});
  EXPECT_EQ(rowAfterMessage, kCholesterolRow);
  EXPECT_EQ(currentFood.cholesterol, 40);  // the kept 30 reloaded, then overwritten
}

TEST_F(EditFieldsTest, F2OnAnInvalidFieldFinishesWithTheOldValue) {
  // The typed "1x" turns "120" into "1x0", which F2 cannot convert. The blank after F2 answers the
  // message, and the editor then finishes instead of returning to the field.
  Script({CharKey(13), CharKey(13), CharKey('1'), CharKey('x'), ExtKey(kF2), CharKey(' ')});
  bool messageSeen = false;
  keys().OnBlock([&] { messageSeen = messageSeen || messageBox.IsOpen(); });
  EXPECT_FALSE(EditFields(false));
  EXPECT_TRUE(messageSeen);
  EXPECT_EQ(currentFood.calories, 120);
  EXPECT_EQ(currentFood.origin, User);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
}

TEST_F(EditFieldsTest, EscKeepsTheFieldsLeftButNotTheOneBeingEdited) {
  currentFood.comments = "";
  Script({CharKey('T'), CharKey('a'), CharKey('r'), CharKey('t'), CharKey(13), CharKey('s'), CharKey('l'),
          CharKey('i'), CharKey('c'), CharKey('e'), CharKey(13), CharKey('9'), CharKey(27)});
  // The origin becomes User only when F2 ends the editing, so Esc has to leave it as it was.
  const uint8_t origin = currentFood.origin;
  EXPECT_TRUE(EditFields(false));
  // Esc does not take back fields already left: currentFood now mixes new texts with old numbers,
  // and a caller that wants the old record must read it again.
  EXPECT_EQ(currentFood.name, "Tart");
  EXPECT_EQ(currentFood.comments, "slice");
  EXPECT_EQ(currentFood.calories, 120);
  EXPECT_EQ(currentFood.origin, origin);
}

TEST_F(EditFieldsTest, AddModeStartsFromAnEmptyRecord) {
  for (int row = 7; row <= 16; ++row) PutText(25, row, std::string(35, 'x'));
  bool cleared = false;
  keys().OnBlock([&] {
    // Three keys left means the first wait, before "K" is taken. The field rows must be blank by
    // then, while row 9, below the fields, keeps its x.
    if (keys().ScriptLeft() != 3) return;
    cleared = true;
    for (int row = 1; row <= kFieldRowCount; ++row) cleared = cleared && Trimmed(FieldText(row)).empty();
    cleared = cleared && FieldText(9) == std::string(35, 'x');
  });
  Script({CharKey('K'), CharKey('i'), ExtKey(kF2)});
  EXPECT_FALSE(EditFields(true));
  EXPECT_TRUE(cleared);
  EXPECT_EQ(currentFood.name, "Ki");
  EXPECT_EQ(currentFood.comments, "");
  EXPECT_EQ(currentFood.source, "");
  EXPECT_EQ(currentFood.calories, 0);
  EXPECT_EQ(currentFood.sodium, 0);
  EXPECT_EQ(currentFood.cholesterol, 0);
  EXPECT_TRUE(currentFood.fat.IsZero());
  EXPECT_EQ(currentFood.origin, User);
  EXPECT_EQ(currentFood.filePos, 2);  // the record count
}

// These stand outside the test because the command handler is a lambda without captures and can
// reach only globals.
int calculatorRuns = 0;
FakeOverlay* display = nullptr;

TEST_F(EditFieldsTest, TheCalculatorGivesTheFieldBack) {
  calculatorRuns = 0;
  FakeOverlay overlay;
  display = &overlay;
  SetCommandHandler(Command::Calculator, [] {
    ++calculatorRuns;
    display->Open();
    // The handler moves the window and the cursor and hides it, as a real overlay might, so the
    // checks below prove that the editor restores all of them.
    SetTextWindow(1, 1, 80, 25);
    console::GotoXY(60, 3);
    CursorOff();
  });
  // F6 does nothing while the calculator is closed; Alt-C opens it, and
  // then F6 brings it back.
  Script({ExtKey(kRight), ExtKey(kRight), ExtKey(kF6), ExtKey(kAltC), ExtKey(kF6), CharKey('e')});
  std::vector<int> runsSeen;
  std::vector<bool> cursorBack;
  keys().OnBlock([&] {
    runsSeen.push_back(calculatorRuns);
    // From the first F6 to the typed "e", the cursor stands on column 3.
    if (runsSeen.size() >= 3 && runsSeen.size() <= 6)
      cursorBack.push_back(console::WhereX() == 3 && console::WhereY() == 1 && textWindow.left == 25 &&
                           textWindow.top == 7 && console::CursorVisible());
  });
  keys().OnScriptEnd([] { return ExtKey(kF2); });
  EXPECT_FALSE(EditFields(false));
  // One count for each wait: the fourth is still 0 because F6 did nothing while the overlay was
  // closed, Alt-C makes it 1, and the second F6 makes it 2.
  EXPECT_EQ(runsSeen, (std::vector<int>{0, 0, 0, 0, 1, 2, 2}));
  EXPECT_EQ(cursorBack, std::vector<bool>(4, true));
  // The "e" typed at column 3 falls on the "e" of "Pie", so the name stays the same only if the
  // position was restored.
  EXPECT_EQ(currentFood.name, "Pie");
  EXPECT_EQ(calculatorRuns, 2);
}

}  // namespace
