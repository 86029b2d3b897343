/*
 * Runs the food browser on a real file in a test directory and checks that the display, the food
 * file, the key list in memory and the key files on disk agree after browsing, adding, changing,
 * deleting and finding. Most tests go through Browse, which feeds a key script to FoodBrowser and
 * returns what was on display at each wait for a key. Changes to the data are then checked with
 * OnDisk, RecordCount and ExpectKeysInStep. The failure tests copy files and keys beforehand and
 * expect both to be the same afterwards.
 */
#include "food/food_editor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/console.h"
#include "food/edit_fields.h"
#include "food/food_database.h"
#include "food/food_search.h"
#include "food/key_files.h"
#include "screen/commands.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/fake_overlay.h"
#include "support/food_files.h"
#include "support/file_size_limit.h"
#include "support/food_fixture.h"

namespace {

using console::CharKey;
using console::ExtKey;

constexpr uint8_t kDown = 80, kDel = 83, kF2 = 60, kF6 = 64, kAltC = 46, kAltF10 = 113;

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The pieces are box-drawing characters of several bytes in UTF-8, so the fill constructor of
// std::string, which repeats a single char, cannot build such a line.
std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The cast keeps codes above 127 from turning negative where char is signed.
std::vector<console::KeyEvent> Typed(std::string_view text) {
  std::vector<console::KeyEvent> keys;
  for (char ch : text) keys.push_back(CharKey(static_cast<uint8_t>(ch)));
  return keys;
}

// The same, with keys and chains sorted, for tables built in another order.
std::string DescribeSorted(KeyTable table) {
  // The table is a copy, so sorting leaves the caller's order alone. Both levels need it: the
  // records within each chain and the chains by keyword.
  for (KeyChain& chain : table) std::sort(chain.records.begin(), chain.records.end());
  std::sort(table.begin(), table.end(),
            [](const KeyChain& a, const KeyChain& b) { return a.keyword.View() < b.keyword.View(); });
  return DescribeKeys(table);
}

// Built from the iterator range, so zero bytes in the key files are kept and do not end the text.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::string> calls;

// Adds to the food file fixture the means to script the browser, set up records of a given origin,
// and compare the keys in memory with those on disk.
class FoodEditorTest : public FoodFileTest {
 protected:
  // Any date does for most tests. The stamp test sets its own before each run.
  DayNumber workingDate = DayNumberOfDate(2026, 3, 2);
  void SetUp() override {
    FoodFileTest::SetUp();
    calls.clear();
    currentAttr = 0x07;
    ClearImage(Screen());
  }
  // Removes the handler while nothing uses it, because the one installed by the calculator test
  // points to an overlay that ended with that test.
  void TearDown() override {
    SetCommandHandler(Command::Calculator, nullptr);
    FoodFileTest::TearDown();
  }

  void Script(const std::vector<console::KeyEvent>& script) {
    for (const auto& key : script) keys().Script(key);
  }
  // Runs the editor on the script (Esc after it) and notes at each key it
  // waits for the name on display and the message, if one is open.
  std::vector<std::string> Browse(const std::vector<console::KeyEvent>& script) {
    std::vector<std::string> seen;
    Script(script);
    // Each note is taken before a key is delivered: seen[i] is the display that script key i acts
    // on, and the last note comes before the closing Esc. A script of n keys therefore gives n + 1
    // notes, which the tests use to index them.
    keys().OnBlock([&] {
      std::string note = Trimmed(Text(7, 25, 59));
      if (messageBox.IsOpen()) note += " [" + Trimmed(Text(19, 12, 77)) + "]";
      seen.push_back(note);
    });
    FoodBrowser(workingDate);
    // The hook refers to the local list and must not outlive it.
    keys().OnBlock(nullptr);
    EXPECT_EQ(keys().ScriptLeft(), 0u);
    return seen;
  }

  // Changes a record behind the editor's back. For Deleted it also removes the keys made from the
  // name, because a deleted record has none; other origins leave the key list as it is.
  void SetOrigin(uint32_t n, uint8_t origin) {
    FoodRecord record;
    ASSERT_EQ(ReadFoodRecord(foodDatabase.records, n, record), os::kOk);
    if (origin == Deleted) RemoveRecordKeys(MakeKeywords(record.name), static_cast<uint16_t>(n));
    record.origin = origin;
    ASSERT_EQ(WriteFoodRecord(foodDatabase.records, n, record), os::kOk);
  }
  // Reads through the handle the browser uses and so moves its file position. Call it when the
  // browser has returned, not from a keyboard hook.
  static FoodRecord OnDisk(uint32_t n) {
    // EXPECT is used here because the ASSERT macros work only in functions that return nothing.
    FoodRecord record;
    EXPECT_EQ(ReadFoodRecord(foodDatabase.records, n, record), os::kOk);
    return record;
  }
  static uint32_t RecordCount() {
    uint32_t count = 0;
    EXPECT_EQ(CountFoodRecords(foodDatabase.records, count), os::kOk);
    return count;
  }
  // Setting up the foods does not write these files, so their presence means that the editor saved
  // the keys.
  bool KeyFilesWritten() const {
    return std::filesystem::exists(dir.File("food.wrd")) && std::filesystem::exists(dir.File("food.idx"));
  }
  // The key files on disk, as a table.
  KeyTable KeysOnDisk() const {
    const std::string wrd = dir.Read("food.wrd");
    const std::string idx = dir.Read("food.idx");
    std::vector<uint8_t> keyBytes(wrd.begin(), wrd.end());
    std::vector<uint8_t> indexBytes(idx.begin(), idx.end());
    KeyTable table;
    EXPECT_TRUE(DecodeKeyFiles(keyBytes, indexBytes, RecordCount(), table));
    return table;
  }
  // The keys on disk are those of memory, load back equal, and are the
  // keys the key-building tool would make from the food file.
  void ExpectKeysInStep() {
    ASSERT_TRUE(KeyFilesWritten());
    // Taken first, because LoadKeys below replaces the list in memory with the one from disk.
    const std::string inMemory = DescribeKeys(KeyListAsTable());
    EXPECT_EQ(DescribeKeys(KeysOnDisk()), inMemory);
    ASSERT_EQ(LoadKeys(RecordCount()), KeyLoadResult::kLoaded);
    EXPECT_EQ(DescribeKeys(KeyListAsTable()), inMemory);
    std::vector<FoodRecord> records;
    // The position in the vector serves as the record number, so deleted records are passed too
    // and not left out.
    for (uint32_t n = 0; n < RecordCount(); ++n) records.push_back(OnDisk(n));
    KeyTable built;
    ASSERT_TRUE(BuildKeyTable(records, built));
    // Sorted, because edits put new keywords at the end: changing record 1 to "Pear, green" leaves
    // PEAR and GREEN after BEANS, while a table built from the file meets them right after APPLE.
    EXPECT_EQ(DescribeSorted(KeysOnDisk()), DescribeSorted(built));
  }
  // Writes to the food file fail from now on; reads still work.
  void MakeFoodFileReadOnly() {
    // The descriptor number stays the same, so the open database does not notice the exchange, but
    // it now refers to a read-only opening of the file. The copy survives the close of the
    // temporary descriptor.
    const int fd = ::open(foodDatabase.records.openedPath.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::dup2(fd, foodDatabase.records.fd), 0);
    ::close(fd);
  }
  // The keys of a full new record: name, comments, calories, fat, sodium,
  // cholesterol, source, then F2.
  static std::vector<console::KeyEvent> NewRecordKeys(std::string_view name) {
    std::vector<console::KeyEvent> script = Typed(name);
    // Enter separates the fields. Percent has no entry, since the cursor passes over that row.
    for (std::string_view field : {"1 fruit", "50", "0.5", "2", "NA", "Me"}) {
      script.push_back(CharKey(13));
      for (auto key : Typed(field)) script.push_back(key);
    }
    script.push_back(ExtKey(kF2));
    return script;
  }
};

TEST_F(FoodEditorTest, ThePercentFromFatStopsAt100) {
  // 11.52 g of fat make 103.68 kcal, more than the rounded 102 of the record.
  MakeFoods({{"Butter, salted", 102, "1 tbsp", 31, 11.52, 91}});
  std::string percent;
  // With no script queued this runs at the first wait, when the record has just been drawn.
  keys().OnScriptEnd([&] {
    percent = Trimmed(Text(11, 25, 59));
    return CharKey(27);
  });
  FoodBrowser(workingDate);
  // 103.68 of 102 would be 101.6 percent.
  EXPECT_EQ(percent, "100.0");
}

TEST_F(FoodEditorTest, TheWindowShowsTheRecordAndGoesAwayWithoutTrace) {
  MakeFoods({{"Cheese, cheddar", 250, "1 oz", NotAvailable, 12.5, 1200}, {"Water", 0, "1 cup", 0, 1.0, 0}});
  FillPattern();
  // The pattern covers the screen before the browser opens, so comparing whole images at the end
  // finds anything the window, its shadow or the menu row left behind.
  const ScreenImage before = Screen();
  std::vector<std::string> picture;
  std::vector<uint8_t> attrs;
  keys().OnBlock([&] {
    // Only the first wait is recorded; later ones show the second record.
    if (!picture.empty()) return;
    for (int row = 6; row <= 17; ++row) picture.push_back(Text(row, 10, 60));
    picture.push_back(Row(25));
    // Attr takes the column first, then the row. The frame and the fields share the editor colour,
    // and the shadow lies to the left of the window and below it.
    attrs = {Attr(10, 6), Attr(25, 9), Attr(59, 16), Attr(8, 7), Attr(9, 17), Attr(30, 18), Attr(1, 25)};
  });
  Script({CharKey('n')});
  std::string percentOfWater;
  keys().OnScriptEnd([&] {
    percentOfWater = Trimmed(Text(11, 25, 59));
    return CharKey(27);
  });
  FoodBrowser(workingDate);

  auto row = [](std::string label, std::string value) {
    // A label of 14 columns and a value of 35 fill the 49 between the borders, which makes the 51
    // columns from 10 to 60.
    std::string text = "│" + label + std::string(14 - label.size(), ' ') + value;
    return text + std::string(35 - value.size(), ' ') + "│";
  };
  // The percentage is the share of the calories that comes from fat at 9 kcal per gram: 12.5 * 9 /
  // 250 is 45.0.
  const std::vector<std::string> expected = {
      "┌" + Repeat("─", 49) + "┐",
      row("Food", "Cheese, cheddar"),
      row("Comments", "1 oz"),
      row("Calories", "250"),
      row("Fat", "12.5"),
      row("Percent", "45.0"),
      row("Sodium", "1,200"),
      row("Cholesterol", "N.A."),
      row("Source", "Test"),
      row("File Pos", "0"),
      row("Created by", "Quentrix"),
      "└" + Repeat("─", 49) + "┘",
      "        A=Add record  N=Next  P=Previous  F=Find  E=Edit  ESC=Quit              ",
  };
  EXPECT_EQ(picture, expected);
  EXPECT_EQ(attrs, (std::vector<uint8_t>{settings.colors.editor, settings.colors.editor, settings.colors.editor, settings.colors.shadows, settings.colors.shadows,
                                         settings.colors.shadows, settings.colors.menus}));
  // The record has fat but no calories, so the division must be avoided.
  EXPECT_EQ(percentOfWater, "0.0");  // no calories
  EXPECT_TRUE(Screen() == before);
}

TEST_F(FoodEditorTest, BrowsingStopsAtBothEnds) {
  MakeFoods({{"Apple"}, {"Bread"}, {"Cocoa"}});
  // Upper-case letters do nothing; every message waits for a key.
  const auto seen = Browse({CharKey('p'), CharKey(' '), CharKey('n'), CharKey('n'), CharKey('n'), CharKey(' '),
                            CharKey('P'), CharKey('N'), CharKey('A'), CharKey('E'), CharKey('F'), CharKey('p')});
  // Running into an end must not move the place in the file: after the message at Cocoa, "p" goes
  // to Bread and not to Cocoa again.
  EXPECT_EQ(seen, (std::vector<std::string>{"Apple", "Apple [This is the very beginning of the list]", "Apple",
                                            "Bread", "Cocoa", "Cocoa [This is the end of the list]", "Cocoa",
                                            "Cocoa", "Cocoa", "Cocoa", "Cocoa", "Cocoa", "Bread"}));
}

TEST_F(FoodEditorTest, OneDeletedRecordIsSteppedOver) {
  MakeFoods({{"Apple"}, {"Bread"}, {"Cocoa"}, {"Dates"}, {"Eggs"}, {"Figs"}});
  SetOrigin(1, Deleted);
  SetOrigin(3, Deleted);
  SetOrigin(4, Deleted);
  // Over Bread both ways; of Dates and Eggs in a row, the second is shown.
  const auto seen = Browse({CharKey('n'), CharKey('p'), CharKey('n'), CharKey('n'), CharKey('n'), CharKey('p'),
                            CharKey('p')});
  // Back from Figs only Eggs is stepped over, so Dates shows.
  EXPECT_EQ(seen, (std::vector<std::string>{"Apple", "Cocoa", "Apple", "Cocoa", "Eggs", "Figs", "Dates", "Cocoa"}));
}

// Records made by the fixture count as delivered ones until SetOrigin changes them. Edit and
// delete are both refused, and neither the food file nor the key files are touched.
TEST_F(FoodEditorTest, DeliveredRecordsCannotBeChanged) {
  MakeFoods({{"Apple"}, {"Bread"}});
  const std::string before = dir.Read("FOOD.NTX");
  const auto seen = Browse({CharKey('e'), CharKey(' '), ExtKey(kDel), CharKey(' ')});
  EXPECT_EQ(seen, (std::vector<std::string>{"Apple", "Apple [This record cannot be edited]", "Apple",
                                            "Apple [This record cannot be edited]", "Apple"}));
  EXPECT_EQ(dir.Read("FOOD.NTX"), before);
  EXPECT_FALSE(KeyFilesWritten());
}

TEST_F(FoodEditorTest, AnAddedRecordIsAppendedAndFound) {
  MakeFoods({{"Apple"}, {"Kiwi, green"}});
  std::vector<console::KeyEvent> script = {CharKey('a')};
  for (auto key : NewRecordKeys("Kiwi, gold")) script.push_back(key);
  std::vector<std::string> shown;
  Script(script);
  // Reads the window after F2 has stored the record, so this is the browser's display form: "NA"
  // has become "N.A." and the percentage is worked out as 0.5 * 9 / 50, or 9.0.
  keys().OnScriptEnd([&] {
    for (int row = 7; row <= 16; ++row) shown.push_back(Trimmed(Text(row, 25, 59)));
    return CharKey(27);
  });
  FoodBrowser(workingDate);

  EXPECT_EQ(shown, (std::vector<std::string>{"Kiwi, gold", "1 fruit", "50", "0.5", "9.0", "2", "N.A.", "Me", "2",
                                             "User"}));
  ASSERT_EQ(RecordCount(), 3u);
  const FoodRecord added = OnDisk(2);
  EXPECT_EQ(added.name, "Kiwi, gold");
  EXPECT_EQ(added.comments, "1 fruit");
  EXPECT_EQ(added.calories, 50);
  EXPECT_EQ(added.fat, Real6(0.5));
  EXPECT_EQ(added.sodium, 2);
  EXPECT_EQ(added.cholesterol, NotAvailable);
  EXPECT_EQ(added.source, "Me");
  EXPECT_EQ(added.origin, User);
  EXPECT_EQ(added.filePos, 2);
  // KIWI already existed, so the new number joins its chain, while GOLD gets a chain of its own at
  // the end.
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "APPLE:0 KIWI:1,2 GREEN:1 GOLD:2");
  ExpectKeysInStep();
  // The list searched here was just loaded from disk by ExpectKeysInStep. The order of the words
  // does not matter, and only record 2 has both.
  FoodKey* key = SearchKeys(MakeKeywords("gold kiwi"));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->postings->recordNumber, 2);
  EXPECT_EQ(key->postings->mark, 1);
}

TEST_F(FoodEditorTest, AChangedUserRecordTakesNewKeys) {
  MakeFoods({{"Apple"}, {"Plum, red"}, {"Red beans"}});
  // Without this the edit would be refused, as for any delivered record.
  SetOrigin(1, User);
  // Over "Plum, red": "Pear, green", fat cleared on the way.
  std::vector<console::KeyEvent> script = {CharKey('n'), CharKey('e')};
  // The typed name is longer than "Plum, red" and so replaces it entirely. A shorter one would
  // leave the old ending in place.
  for (auto key : Typed("Pear, green")) script.push_back(key);
  for (auto key : {CharKey(13), CharKey(13), CharKey(13), ExtKey(kDel), ExtKey(kDel), ExtKey(kDel), ExtKey(kF2)})
    script.push_back(key);
  const auto seen = Browse(script);
  EXPECT_EQ(seen.back(), "Pear, green");
  const FoodRecord changed = OnDisk(1);
  EXPECT_EQ(changed.name, "Pear, green");
  EXPECT_TRUE(changed.fat.IsZero());
  EXPECT_EQ(changed.calories, 100);
  EXPECT_EQ(changed.origin, User);
  EXPECT_EQ(changed.filePos, 1);
  EXPECT_EQ(RecordCount(), 3u);
  // PLUM had only this record and disappears with its chain. RED loses record 1 but stays for "Red
  // beans".
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "APPLE:0 RED:2 BEANS:2 PEAR:1 GREEN:1");
  ExpectKeysInStep();
}

TEST_F(FoodEditorTest, EscInTheDialogsChangesNothing) {
  MakeFoods({{"Apple"}, {"Plum"}});
  SetOrigin(1, User);
  const std::string before = dir.Read("FOOD.NTX");
  std::vector<console::KeyEvent> script = {CharKey('a')};
  for (auto key : Typed("Kiwi")) script.push_back(key);
  // Enter stores the typed name in currentFood before Esc is pressed, so the browser has to read
  // the record again to show the old one.
  script.push_back(CharKey(13));
  script.push_back(CharKey(27));
  script.push_back(CharKey('n'));
  script.push_back(CharKey('e'));
  for (auto key : Typed("Sloe")) script.push_back(key);
  script.push_back(CharKey(13));
  script.push_back(CharKey(27));
  std::vector<std::string> frame;
  keys().OnScriptEnd([&] {
    frame = {Text(6, 10, 16), Text(16, 10, 24)};
    EXPECT_EQ(Attr(10, 6), settings.colors.editor);
    return CharKey(27);
  });
  const auto seen = Browse(script);
  // The first note after each Esc is the record that was on display.
  ASSERT_EQ(seen.size(), 16u);
  // Key 6 is the Esc that leaves the add dialog, so note 6 is the last one inside it and note 7
  // the first one back in the browser.
  EXPECT_EQ(seen[6], "Kiwi");
  EXPECT_EQ(seen[7], "Apple");
  EXPECT_EQ(seen.back(), "Plum");
  EXPECT_EQ(currentFood.name, "Plum");
  EXPECT_EQ(dir.Read("FOOD.NTX"), before);
  EXPECT_FALSE(KeyFilesWritten());
  // The frame is the browser's again.
  EXPECT_EQ(frame, (std::vector<std::string>{"┌──────", "│Created by    "}));
}

TEST_F(FoodEditorTest, TheDialogFrameShowsWhileEditing) {
  MakeFoods({{"Apple"}});
  std::vector<std::string> frame;
  keys().OnBlock([&] {
    // No keys left means that "a" has been taken and the dialog is open. Later waits also have
    // none left, so the first picture is kept.
    if (keys().ScriptLeft() != 0 || !frame.empty()) return;
    frame = {Text(6, 10, 60), Text(16, 10, 60), Text(10, 10, 10), Text(10, 60, 60)};
    EXPECT_EQ(Attr(12, 6), settings.colors.titles);
    EXPECT_EQ(Attr(60, 10), settings.colors.titles);
    EXPECT_TRUE(editorWindow.editing);
  });
  Script({CharKey('a')});
  FoodBrowser(workingDate);
  EXPECT_EQ(frame, (std::vector<std::string>{"┌─Edit" + Repeat("─", 44) + "┐",
                                              "│   ESC=Exit w/o saving         F2=Save changes   │", "│", "│"}));
  EXPECT_FALSE(editorWindow.editing);
}

TEST_F(FoodEditorTest, RedrawingWhileEditingKeepsTheDialogFrame) {
  MakeFoods({{"Apple", 95}});
  ASSERT_EQ(ReadFoodRecord(foodDatabase.records, 0, currentFood), os::kOk);
  editorWindow.Open();
  // Set by hand, without the dialog, to test drawing alone. The flag chooses the frame and its
  // colour, while the values keep the editor colour.
  editorWindow.editing = true;
  editorWindow.Draw();
  EXPECT_EQ(Text(6, 10, 60), "┌─Edit" + Repeat("─", 44) + "┐");
  EXPECT_EQ(Text(16, 10, 60), "│   ESC=Exit w/o saving         F2=Save changes   │");
  EXPECT_EQ(Text(7, 10, 40), "│Food          Apple           ");
  EXPECT_EQ(Text(9, 25, 27), "95 ");
  EXPECT_EQ(Attr(10, 6), settings.colors.titles);
  EXPECT_EQ(Attr(25, 7), settings.colors.editor);
  editorWindow.editing = false;
  editorWindow.Done();
}

TEST_F(FoodEditorTest, ADeletedRecordStaysOnDisplayAndLosesItsKeys) {
  MakeFoods({{"Apple"}, {"Plum, red"}, {"Cocoa"}});
  SetOrigin(1, User);
  // The first Del deletes and the second only reports it. On the way back from Cocoa the record is
  // stepped over, and the search no longer finds its name.
  const auto seen = Browse({CharKey('n'), ExtKey(kDel), ExtKey(kDel), CharKey(' '), CharKey('n'), CharKey('p'),
                            CharKey('f'), CharKey('p'), CharKey('l'), CharKey('u'), CharKey('m'), CharKey(13),
                            CharKey(' ')});
  EXPECT_EQ(seen, (std::vector<std::string>{"Apple", "Plum, red", "Plum, red",
                                            "Plum, red [This record is already deleted]", "Plum, red", "Cocoa",
                                            "Apple", "Apple [Find:]", "Apple [Find:  p]", "Apple [Find:  pl]",
                                            "Apple [Find:  plu]", "Apple [Find:  plum]",
                                            "Apple [Food not found]", "Apple"}));
  // Deleting changes the origin only. The record keeps its name and its place, so the numbers of
  // the records after it, and the keys that use them, stay valid.
  const FoodRecord deleted = OnDisk(1);
  EXPECT_EQ(deleted.origin, Deleted);
  EXPECT_EQ(deleted.filePos, 1);
  EXPECT_EQ(deleted.name, "Plum, red");
  EXPECT_EQ(FindKey("PLUM"), nullptr);
  EXPECT_EQ(FindKey("RED"), nullptr);
  ExpectKeysInStep();
}

TEST_F(FoodEditorTest, ADeletedRecordCanBeMadeAUserRecordAgain) {
  MakeFoods({{"Plum"}, {"Apple"}});
  SetOrigin(0, User);
  // The second call also removes the key PLUM, so the edit starts from a record without keys and
  // has to add SLOE.
  SetOrigin(0, Deleted);
  std::string createdBy;
  std::vector<console::KeyEvent> script = {CharKey('e')};
  for (auto key : Typed("Sloe")) script.push_back(key);
  script.push_back(ExtKey(kF2));
  Script(script);
  keys().OnBlock([&] {
    // The full script is still waiting, so this is the first display, before "e" is taken.
    if (keys().ScriptLeft() == script.size()) createdBy = Trimmed(Text(16, 25, 59));
  });
  FoodBrowser(workingDate);
  EXPECT_EQ(createdBy, "User");  // a deleted record shows as the user's
  EXPECT_EQ(OnDisk(0).origin, User);
  EXPECT_EQ(OnDisk(0).name, "Sloe");
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), "APPLE:1 SLOE:0");
  ExpectKeysInStep();
}

TEST_F(FoodEditorTest, F2WritesTheKeyFilesAlone) {
  MakeFoods({{"Beef, Beef Stew"}, {"Apple"}});
  const std::string before = dir.Read("FOOD.NTX");
  Browse({ExtKey(kF2)});
  EXPECT_EQ(dir.Read("FOOD.NTX"), before);
  // A word that occurs twice in a name is kept twice in its chain, and saving must not merge the
  // two.
  EXPECT_EQ(DescribeKeys(KeysOnDisk()), "BEEF:0,0 STEW:0 APPLE:1");
  ExpectKeysInStep();
}

TEST_F(FoodEditorTest, FindJumpsToTheChosenFood) {
  MakeFoods({{"Apple, raw"}, {"Banana"}, {"Apple juice"}, {"Cherry"}});
  // Chosen: the second match, and "n" goes on from it. After Esc in the
  // pick list: the first match.
  std::vector<console::KeyEvent> script = {CharKey('f')};
  for (auto key : Typed("apple")) script.push_back(key);
  for (auto key : {CharKey(13), ExtKey(kDown), CharKey(13), CharKey('n'), CharKey('f')}) script.push_back(key);
  for (auto key : Typed("apple")) script.push_back(key);
  for (auto key : {CharKey(13), CharKey(27), CharKey('n')}) script.push_back(key);
  const auto seen = Browse(script);
  // The script has 19 keys, so there are 20 notes. Note 9 follows the choice of the second match,
  // and note 18 follows Esc in the pick list.
  ASSERT_EQ(seen.size(), 20u);
  EXPECT_EQ(seen[1], "Apple, raw [Find:]");
  EXPECT_EQ(seen[6], "Apple, raw [Find:  apple]");
  EXPECT_EQ(seen[9], "Apple juice");
  EXPECT_EQ(seen[10], "Cherry");
  EXPECT_EQ(seen[18], "Apple, raw");
  EXPECT_EQ(seen[19], "Banana");
}

TEST_F(FoodEditorTest, AnEmptyFoodFileClosesTheEditor) {
  // A file of no bytes opens without an error, so the browser itself has to notice that there is
  // no record to show.
  dir.Write("FOOD.NTX", "");
  ASSERT_EQ(OpenFoodFile(foodDatabase.records), os::kOk);
  FillPattern();
  const ScreenImage before = Screen();
  std::string message;
  keys().OnBlock([&] { message = Trimmed(Text(19, 12, 77)); });
  FoodBrowser(workingDate);
  EXPECT_EQ(message, "Food data file is not available");
  EXPECT_TRUE(Screen() == before);
  EXPECT_EQ(keys().ScriptLeft(), 0u);
}

TEST_F(FoodEditorTest, TheStampShowsOnOneDateAndRecordOnly) {
  std::vector<FixtureFood> foods;
  // Runs to 500 inclusive, because record numbers start at 0 and the test needs a record with
  // number 500.
  for (int i = 0; i <= 500; ++i) foods.push_back({"Food " + std::to_string(i)});
  MakeFoods(foods);
  std::vector<console::KeyEvent> to500(500, CharKey('n'));
  struct Case {
    DayNumber date;
    bool onRecord500;
    bool shown;
  };
  // One case meets both conditions, and each of the others misses one: the date by a day, or the
  // record.
  for (const Case& c : {Case{726658, true, true}, Case{726659, true, false}, Case{726658, false, false}}) {
    SCOPED_TRACE(c.date);
    workingDate = c.date;
    std::vector<console::KeyEvent> script = c.onRecord500 ? to500 : std::vector<console::KeyEvent>{};
    script.push_back(ExtKey(kAltF10));
    // Only a message takes a key. A blank in the other cases would go to the browser instead.
    if (c.shown) script.push_back(CharKey(' '));
    const auto seen = Browse(script);
    const std::string stamp =
        "6-02-91" + std::string(9, ' ') + "1" + std::string(4, ' ') + "2.0" + std::string(3, ' ') + "Orvendale, KQ";
    const std::string last = c.onRecord500 ? "Food 500" : "Food 0";
    // The last note is taken after the blank has closed the message, so the message is in the one
    // before it.
    if (c.shown)
      EXPECT_EQ(seen[seen.size() - 2], last + " [" + stamp + "]");
    else
      EXPECT_EQ(seen.back(), last);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const std::string& s) { return s.find('[') != s.npos; }),
              c.shown ? 1 : 0);
  }
}

TEST_F(FoodEditorTest, TheCalculatorIsTakenDownAndPutBackAroundTheEditor) {
  MakeFoods({{"Apple"}});
  // Static, because the handler captures nothing and still has to reach the overlay of this test.
  static FakeOverlay* display = nullptr;
  FakeOverlay overlay;
  display = &overlay;
  SetCommandHandler(Command::Calculator, [] {
    display->calls.push_back("calculator");
    display->Open();
  });

  // Closed at first: F6 does nothing, Alt-C opens it, F6 then runs it.
  Browse({ExtKey(kF6), ExtKey(kAltC), ExtKey(kF6)});
  // F6 and Alt-C each call the handler. The final pair comes from closing the editor: the overlay
  // goes down while the screen underneath is restored, and then comes back.
  EXPECT_EQ(overlay.calls, (std::vector<std::string>{"calculator", "calculator", "down", "back"}));

  // Open from the start: down before the window is drawn, back on top.
  overlay.calls.clear();
  // Adds to a recorded call whether the corner of the editor window is on the screen at that
  // moment, which shows the order of drawing and removing.
  overlay.note = [] { return std::string(Text(6, 10, 10) == "┌" ? " over editor" : ""); };
  ClearImage(Screen());
  Browse({});
  // The overlay is still open from the first run. Leaving it up while the window is drawn or
  // removed would mix its picture with the saved screen.
  EXPECT_EQ(overlay.calls, (std::vector<std::string>{"down", "back over editor", "down over editor", "back"}));
}

TEST_F(FoodEditorTest, AFailedWriteLeavesRecordKeysAndDisplayInStep) {
  MakeFoods({{"Apple"}, {"Plum, red"}});
  SetOrigin(1, User);
  const std::string before = dir.Read("FOOD.NTX");
  const std::string keysBefore = DescribeKeys(KeyListAsTable());
  // Comes after SetOrigin, which itself writes to the food file.
  MakeFoodFileReadOnly();
  // An add, a change and two deletes, each refused.
  std::vector<console::KeyEvent> script = {CharKey('a')};
  for (auto key : NewRecordKeys("Kiwi")) script.push_back(key);
  script.push_back(CharKey(' '));
  script.push_back(CharKey('n'));
  script.push_back(CharKey('e'));
  for (auto key : Typed("Sloe")) script.push_back(key);
  script.push_back(ExtKey(kF2));
  script.push_back(CharKey(' '));
  // The second delete must fail in the same way. If the first had left the record marked as
  // deleted in memory, it would report "already deleted" instead.
  for (int i = 0; i < 2; ++i) {
    script.push_back(ExtKey(kDel));
    script.push_back(CharKey(' '));
  }
  script.push_back(CharKey('p'));
  const auto seen = Browse(script);
  const std::string refused = " [File error. Cannot update database]";
  std::vector<std::string> notes;
  for (size_t i = 0; i < seen.size(); ++i)
    if (seen[i].find('[') != std::string::npos || (i > 0 && seen[i - 1].find('[') != std::string::npos))
      notes.push_back(seen[i]);
  EXPECT_EQ(notes, (std::vector<std::string>{"Kiwi" + refused, "Apple", "Sloe, red" + refused, "Plum, red",
                                             "Plum, red" + refused, "Plum, red", "Plum, red" + refused,
                                             "Plum, red"}));
  EXPECT_EQ(seen.back(), "Apple");  // the file still stands after the record on display
  EXPECT_EQ(dir.Read("FOOD.NTX"), before);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), keysBefore);
  EXPECT_FALSE(KeyFilesWritten());
}

TEST_F(FoodEditorTest, AFullFileTakesNoFurtherRecord) {
  // Record numbers are 16-bit: a file of 65,536 records is full.
  std::array<uint8_t, kFoodRecordSize> bytes{};
  FoodRecord record;
  record.name = "Apple";
  EncodeFoodRecord(record, bytes);
  std::string file;
  file.reserve(kFoodRecordSize * kMaxKeyedRecords);
  for (uint32_t i = 0; i < kMaxKeyedRecords; ++i) file.append(bytes.begin(), bytes.end());
  dir.Write("FOOD.NTX", file);
  ASSERT_EQ(OpenFoodFile(foodDatabase.records), os::kOk);
  std::vector<console::KeyEvent> script = {CharKey('a')};
  for (auto key : NewRecordKeys("Kiwi")) script.push_back(key);
  script.push_back(CharKey(' '));
  const auto seen = Browse(script);
  EXPECT_EQ(seen[seen.size() - 2], "Kiwi [File error. Cannot update database]");
  EXPECT_EQ(seen.back(), "Apple");
  EXPECT_EQ(RecordCount(), kMaxKeyedRecords);
  // Compared inside EXPECT_TRUE so that a mismatch does not print both files in full.
  EXPECT_TRUE(dir.Read("FOOD.NTX") == file);
  // The file was written directly, without keys, so a count above 0 could only come from the
  // refused record.
  EXPECT_EQ(KeyCount(), 0u);
}

// A disk that fills up part way through a new record: the file is cut
// back to its whole records, and keys and display stay as they were.
TEST_F(FoodEditorTest, AnAddOnAFullDiskLeavesNoPartialRecord) {
  MakeFoods({{"Apple"}, {"Plum, red"}});
  const std::string before = dir.Read("FOOD.NTX");
  const std::string keysBefore = DescribeKeys(KeyListAsTable());
  std::vector<console::KeyEvent> script = {CharKey('a')};
  for (auto key : NewRecordKeys("Kiwi")) script.push_back(key);
  script.push_back(CharKey(' '));
  std::vector<std::string> seen;
  {
    // Forty more bytes let the write of a record begin but not finish. The limit holds only within
    // these braces, so the checks below run without it.
    const testing_support::FileSizeLimit limit(before.size() + 40);
    seen = Browse(script);
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "Kiwi [Disk file error]");
  EXPECT_EQ(seen.back(), "Apple");
  EXPECT_TRUE(dir.Read("FOOD.NTX") == before);
  EXPECT_EQ(DescribeKeys(KeyListAsTable()), keysBefore);
  EXPECT_FALSE(KeyFilesWritten());
}

// A food file or key file without write bits, or a directory without
// them: an add, a change, a delete and F2 are each refused, and nothing
// changes on disk or in memory.
TEST_F(FoodEditorTest, AReadOnlyDatabaseIsNotChanged) {
  const char* const kinds[] = {"FOOD.NTX", "food.wrd", "food.idx", "."};
  for (const char* readOnly : kinds) {
    SCOPED_TRACE(readOnly);
    // The directory has to be writable before the foods and key files of this pass are created in
    // it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    MakeFoods({{"Apple"}, {"Plum, red"}});
    SetOrigin(1, User);
    // The key files exist beforehand, so that each can be made read-only and compared afterwards.
    dir.Write("food.wrd", AsText(EncodeKeyFile(KeyListAsTable())));
    dir.Write("food.idx", AsText(EncodeIndexFile(KeyListAsTable())));
    const std::vector<std::string> files = {"FOOD.NTX", "food.wrd", "food.idx"};
    std::vector<std::string> before;
    for (const std::string& file : files) before.push_back(dir.Read(file));
    const std::string keysBefore = DescribeKeys(KeyListAsTable());
    // A directory keeps its execute bits, without which the files in it could not be reached. The
    // food file is already open for writing and mode bits do not affect an open descriptor, so the
    // refusal cannot come from a failing write alone.
    ASSERT_EQ(::chmod(dir.File(readOnly).c_str(), std::string(readOnly) == "." ? 0555 : 0444), 0);

    std::vector<console::KeyEvent> script = {CharKey('a')};
    for (auto key : NewRecordKeys("Kiwi")) script.push_back(key);
    script.push_back(CharKey(' '));
    script.push_back(CharKey('n'));
    script.push_back(CharKey('e'));
    for (auto key : Typed("Sloe")) script.push_back(key);
    script.push_back(ExtKey(kF2));
    script.push_back(CharKey(' '));
    script.push_back(ExtKey(kDel));
    script.push_back(CharKey(' '));
    // F2 in the browser saves only the key files, yet it is refused even when the food file is the
    // read-only one.
    script.push_back(ExtKey(kF2));
    script.push_back(CharKey(' '));
    const auto seen = Browse(script);
    std::vector<std::string> notes;
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i].find('[') != std::string::npos || (i > 0 && seen[i - 1].find('[') != std::string::npos))
        notes.push_back(seen[i]);
    const std::string refused = " [Disk file error]";
    EXPECT_EQ(notes, (std::vector<std::string>{"Kiwi" + refused, "Apple", "Sloe, red" + refused, "Plum, red",
                                               "Plum, red" + refused, "Plum, red", "Plum, red" + refused,
                                               "Plum, red"}));
    for (size_t f = 0; f < files.size(); ++f) EXPECT_TRUE(dir.Read(files[f]) == before[f]) << files[f];
    EXPECT_EQ(DescribeKeys(KeyListAsTable()), keysBefore);
    // The refused change and delete must also be undone in the record in memory, both its name and
    // its origin.
    EXPECT_EQ(currentFood.name, "Plum, red");
    EXPECT_EQ(currentFood.origin, User);
    // Gives the permission back, so that the next pass can write these files again.
    ASSERT_EQ(::chmod(dir.File(readOnly).c_str(), std::string(readOnly) == "." ? 0755 : 0644), 0);
    CloseFoodFile(foodDatabase.records);
  }
}

}  // namespace
