// The food table -> FOOD.NTX converter: parsing, the checks on each row and
// the file it writes.
#include "food_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

// The tests build a table as text in memory, this header plus rows in the same column order, and
// hand it to MakeRecords or Parse, then judge the outcome by the records and the error text. Rows
// carry their values by position, so a change to the columns here means changing the rows in the
// tests too. The last test also writes the records to a file in a temporary directory and reads
// them back with the food file functions.
const std::string kHeader =
    "ndb_number,food_group,name,comment,calories,sodium,cholesterol,fat,source,grams,usda_description,merged_ndb,"
    "name_rule\n";

std::string Table(const std::vector<std::string>& lines) {
  std::string text = kHeader;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(FoodTableConverter, MakesFactoryRecordsNumberedByRow) {
  const std::string text = Table({
      "09003,Fruits,\"Apples, raw, with skin\",1 cup (125 g),65,1,0,0.21,USDA SR,125,\"Apples, raw\",,rules",
      "01123,Dairy,\"Egg, whole, raw\",1 large (50 g),72,71,186,4.76,USDA SR,50,\"Egg, whole\",,rules",
      "35190,Alaska,\"Seal, bearded, meat\",\"100 g, sodium n/a\",110,0,,3.2,USDA SR,100,Seal,,rules",
  });
  std::vector<FoodRecord> records;
  std::string error;
  ASSERT_TRUE(foodtable::MakeRecords(text, records, error)) << error;
  ASSERT_EQ(records.size(), 3u);
  // A record takes its number from the place of its row, counted from 0, not from ndb_number.
  for (uint16_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].filePos, i);
    EXPECT_EQ(records[i].origin, Factory);
    EXPECT_EQ(records[i].source, "USDA SR");
  }
  EXPECT_EQ(records[0].name, "Apples, raw, with skin");
  EXPECT_EQ(records[0].comments, "1 cup (125 g)");
  EXPECT_EQ(records[0].calories, 65);
  EXPECT_EQ(records[1].sodium, 71);
  EXPECT_EQ(records[1].cholesterol, 186);
  // The expected number goes through Real6 as well, so both sides carry the same rounding.
  EXPECT_EQ(records[1].fat, Real6(4.76));
  // An empty cholesterol is not available, never 0.
  EXPECT_EQ(records[2].cholesterol, NotAvailable);
  // For sodium the table itself gives 0; that the value is unknown shows only in the comment text.
  EXPECT_EQ(records[2].sodium, 0);
}

struct RefusedRow {
  const char* what;
  std::string row;
  const char* message;  // part of the expected message
};

TEST(FoodTableConverter, RefusesRowsThatDoNotFitTheRecord) {
  // The fields around the four placeholders are valid, so a refusal comes from the value put in.
  // For example, row("1", "2", "3", "4") gives "1,G,Name,100 g,1,2,3,4,USDA SR,100,d,,rules".
  const std::string good = "1,G,Name,100 g,%CAL%,%NA%,%CHOL%,%FAT%,USDA SR,100,d,,rules";
  auto row = [&](const std::string& cal, const std::string& na, const std::string& chol, const std::string& fat) {
    std::string r = good;
    // The counts are the lengths of the placeholders and must change with them. If a placeholder
    // is not found, replace throws.
    r.replace(r.find("%CAL%"), 5, cal);
    r.replace(r.find("%NA%"), 4, na);
    r.replace(r.find("%CHOL%"), 6, chol);
    r.replace(r.find("%FAT%"), 5, fat);
    return r;
  };
  // Cholesterol 10000 would fit 16 bits, but it is taken by the marker for a missing value, so it
  // is refused on its own grounds. The text limits are 30 characters for name and comment and 10
  // for source.
  const RefusedRow cases[] = {
      {"calories over 16 bits", row("65536", "0", "0", "1"), "calories 65536 does not fit 16 bits"},
      {"sodium over 16 bits", row("1", "70000", "0", "1"), "sodium 70000 does not fit 16 bits"},
      {"cholesterol over 16 bits", row("1", "0", "65536", "1"), "cholesterol 65536 does not fit 16 bits"},
      {"cholesterol that reads as not available", row("1", "0", "10000", "1"), "10000 means not available"},
      {"calories not whole", row("12.5", "0", "0", "1"), "calories \"12.5\" is not a whole number"},
      {"negative sodium", row("1", "-3", "0", "1"), "sodium \"-3\" is not a whole number"},
      {"empty calories", row("", "0", "0", "1"), "calories \"\" is not a whole number"},
      {"fat not a number", row("1", "0", "0", "abc"), "fat \"abc\" is not a number"},
      {"negative fat", row("1", "0", "0", "-1"), "fat \"-1\""},
      {"name too long", "1,G,Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,100 g,1,0,0,1,USDA SR,100,d,,rules",
       "longer than 30 characters"},
      {"comment too long", "1,G,Name,1234567890123456789012345678901,1,0,0,1,USDA SR,100,d,,rules",
       "comment \"1234567890123456789012345678901\" is longer than 30"},
      {"source too long", "1,G,Name,100 g,1,0,0,1,USDA SR 28 x,100,d,,rules", "longer than 10"},
      {"empty name", "1,G,,100 g,1,0,0,1,USDA SR,100,d,,rules", "name is empty"},
  };
  for (const auto& c : cases) {
    std::vector<FoodRecord> records;
    std::string error;
    const std::string text = Table({row("1", "2", "3", "4"), c.row});
    EXPECT_FALSE(foodtable::MakeRecords(text, records, error)) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    // The message names the line of the table (the header is line 1).
    EXPECT_EQ(error.rfind("line 3 ", 0), 0u) << c.what << ": " << error;
    EXPECT_TRUE(records.empty()) << c.what;
  }
  // The largest values that fit are taken.
  std::vector<FoodRecord> records;
  std::string error;
  // 65535 is the top of 16 bits, and 9999 is one below the marker for a missing cholesterol.
  ASSERT_TRUE(foodtable::MakeRecords(Table({row("65535", "65535", "9999", "0")}), records, error)) << error;
  EXPECT_EQ(records[0].calories, 65535);
  EXPECT_EQ(records[0].sodium, 65535);
  EXPECT_EQ(records[0].cholesterol, 9999);
}

TEST(FoodTableConverter, RefusesMalformedTables) {
  std::vector<FoodRecord> records;
  std::string error;
  EXPECT_FALSE(foodtable::MakeRecords("ndb_number,name\n1,x\n", records, error));
  EXPECT_NE(error.find("no column"), std::string::npos) << error;
  // This row stops after source, with 9 of the 13 fields.
  EXPECT_FALSE(foodtable::MakeRecords(Table({"1,G,Name,100 g,1,0,0,1,USDA SR"}), records, error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  // The quote before Name has no partner, so the commas and the line end after it belong to the
  // quoted field until the text runs out.
  EXPECT_FALSE(foodtable::MakeRecords(Table({"1,G,\"Name,100 g,1,0,0,1,USDA SR,100,d,,rules"}), records, error));
  EXPECT_NE(error.find("not closed"), std::string::npos) << error;
}

TEST(FoodTableConverter, FormatAndParseKeepEveryField) {
  foodtable::Row row;
  row.ndbNumber = "01001";
  row.foodGroup = "Dairy and Egg Products";
  row.name = "Butter, salted";
  // Commas and inch signs together: Format has to quote the field and escape the quotes inside it,
  // or Parse would split it in the wrong places.
  row.comment = "1 pat (1\" sq, 1/3\" high) (5 g)";
  row.calories = "36";
  row.sodium = "32";
  row.cholesterol = "";
  row.fat = "4.06";
  row.source = "USDA SR";
  row.grams = "5";
  row.usdaDescription = "Butter, salted";
  row.mergedNdb = "01002 01003";
  row.nameRule = "rules";
  std::vector<foodtable::Row> back;
  std::string error;
  // The row goes in twice and the second copy is checked, so the end of the first row must be
  // found correctly too.
  ASSERT_TRUE(foodtable::Parse(foodtable::Format({row, row}), back, error)) << error;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].comment, row.comment);
  EXPECT_EQ(back[1].name, row.name);
  EXPECT_EQ(back[1].cholesterol, "");
  EXPECT_EQ(back[1].mergedNdb, row.mergedNdb);
  EXPECT_EQ(back[1].nameRule, row.nameRule);
}

TEST(FoodTableConverter, WritesTheFoodFile) {
  testing_support::TempDir dir;
  std::vector<FoodRecord> records;
  std::string error;
  ASSERT_TRUE(foodtable::MakeRecords(Table({
                                         "1,G,First,100 g,10,1,,0.5,USDA SR,100,d,,rules",
                                         "2,G,Second,1 cup (244 g),20,2,3,1.25,USDA SR,244,d,,rules",
                                     }),
                                     records, error))
      << error;
  ASSERT_EQ(foodtable::WriteFoodFile(dir.File("FOOD.NTX"), records), os::kOk);
  // The file is records only, with nothing before or after them.
  EXPECT_EQ(dir.Read("FOOD.NTX").size(), 2 * kFoodRecordSize);

  os::RecordFile file;
  ASSERT_EQ(OpenFoodFile(file, dir.File("FOOD.NTX")), os::kOk);
  FoodRecord r;
  // Record 1 is read before record 0, so reading goes by record number and not by the order of
  // calls.
  ASSERT_EQ(ReadFoodRecord(file, 1, r), os::kOk);
  EXPECT_EQ(r.name, "Second");
  EXPECT_EQ(r.comments, "1 cup (244 g)");
  EXPECT_EQ(r.calories, 20);
  EXPECT_EQ(r.cholesterol, 3);
  EXPECT_EQ(r.fat, Real6(1.25));
  EXPECT_EQ(r.filePos, 1);
  ASSERT_EQ(ReadFoodRecord(file, 0, r), os::kOk);
  EXPECT_EQ(r.cholesterol, NotAvailable);
  CloseFoodFile(file);

  // A new table replaces the file whole.
  records.resize(1);
  ASSERT_EQ(foodtable::WriteFoodFile(dir.File("FOOD.NTX"), records), os::kOk);
  EXPECT_EQ(dir.Read("FOOD.NTX").size(), kFoodRecordSize);
}

}  // namespace
