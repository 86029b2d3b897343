// foodfind: its invocations over a small food file, and the delivered
// program over the delivered food files.
#include "foodfind/foodfind.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "core/os.h"
#include "food/food_record.h"
#include "idxbld/key_builder.h"
#include "support/food_files.h"
#include "support/temp_dir.h"

namespace {

// The status starts at -1, which no case expects, so an outcome that was never filled in cannot
// pass for a real one.
struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the search inside the test process, so it uses the test's own working directory and shares
// its global state from call to call. The views point into `arguments`, which must outlive the
// run. Separate streams let a case check that a message went to the error stream and left the
// output empty.
Outcome Foodfind(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = RunFoodfind(views, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// Leaves `filePos` unset; SetUp numbers the records once their order is fixed.
FoodRecord Food(const std::string& name, const std::string& comments) {
  FoodRecord record;
  record.name = name;
  record.comments = comments;
  record.source = "Test";
  return record;
}

class FoodfindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: "taco" is expected to list record 0 before record 2. The byte 0x82 is the
    // code page 437 e with an acute accent, and the blank after it ends the hex escape.
    std::vector<FoodRecord> records = {Food("Taco, beef", "1 taco (100 g)"), Food("Caf\x82 au lait", "1 cup (240 g)"),
                                       Food("Taco shells", "1 shell (13 g)"), Food("Milk, whole", "")};
    for (size_t n = 0; n < records.size(); ++n) records[n].filePos = static_cast<uint16_t>(n);
    dir.Write("FOOD.NTX", FoodFileImage(records));
    // Takes no path, so the key files are built from the FOOD.NTX in the working directory. A
    // failure here is fatal, and the test body is then not run.
    ASSERT_TRUE(BuildKeyFiles().ok());
  }

  testing_support::TempDir dir;
};

TEST_F(FoodfindTest, Invocations) {
  const std::string usage = "usage: foodfind [--dir DIR] TEXT...\n";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  };
  // Status 0 means something was found, 1 that nothing matched and 2 that the call was wrong.
  // "tacos" stays TACOS as a five-character keyword and so differs from the record's TACO; only
  // the looser search finds it. "the" is a stop word and leaves no keyword, which counts as not
  // found, not as wrong usage. A food without comments still gets its separator and the blank
  // after it.
  const Case cases[] = {
      {{"taco"}, 0, "Taco, beef | 1 taco (100 g)\nTaco shells | 1 shell (13 g)\n", ""},
      {{"tacos", "beef"}, 0, "Taco, beef | 1 taco (100 g)\n", ""},  // the forgiving search
      {{"au", "lait"}, 0, "Caf\u00e9 au lait | 1 cup (240 g)\n", ""},     // code page 437 shown as UTF-8
      {{"milk"}, 0, "Milk, whole | \n", ""},
      {{"--", "taco"}, 0, "Taco, beef | 1 taco (100 g)\nTaco shells | 1 shell (13 g)\n", ""},
      {{"zzzz"}, 1, "", "Food not found\n"},
      {{"the"}, 1, "", "Food not found\n"},
      {{}, 2, "", usage},
      {{"--dir", dir.Path()}, 2, "", usage},
      {{"--dir"}, 2, "", usage},
      {{"--colour", "taco"}, 2, "", usage},
      {{"-x", "taco"}, 2, "", usage},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.arguments) shown += a + " ";
    const Outcome outcome = Foodfind(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << shown;
    EXPECT_EQ(outcome.out, c.out) << shown;
    EXPECT_EQ(outcome.err, c.err) << shown;
  }
  // Help that was asked for goes to the output with status 0, while the same usage line after a
  // wrong call goes to the error stream with status 2. More text may follow the usage line.
  const Outcome help = Foodfind({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(usage)) << help.out;
  EXPECT_EQ(help.err, "");
}

TEST_F(FoodfindTest, DirSearchesThereAndComesBack) {
  const std::string elsewhere = dir.File("elsewhere");
  ASSERT_EQ(os::MakeDirectory(elsewhere), os::kOk);
  // From a directory without food files, a match can only come from the one given with --dir.
  ASSERT_EQ(os::ChangeDirectory(elsewhere), os::kOk);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--dir", dir.Path(), "taco", "beef"}, {"--dir=" + dir.Path(), "taco", "beef"}}) {
    const Outcome outcome = Foodfind(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Taco, beef | 1 taco (100 g)\n");
    // The working directory belongs to the whole process, so a run that did not come back would
    // let the plain "taco" search below find the files.
    EXPECT_EQ(os::CurrentDirectory(), elsewhere);
  }
  // Here are no food files.
  const Outcome here = Foodfind({"taco"});
  // Files that cannot be opened give 2, distinct from the 1 of a search without matches.
  EXPECT_EQ(here.status, 2);
  EXPECT_EQ(here.err, "Can't open food data file. Program terminating.\n");
  EXPECT_EQ(Foodfind({"--dir", dir.File("missing"), "taco"}).status, 2);
  ASSERT_EQ(os::ChangeDirectory(dir.Path()), os::kOk);
}

TEST_F(FoodfindTest, FilesThatCannotBeSearchedGiveTheProgramsMessages) {
  const std::string keys = dir.Read("FOOD.WRD");
  const std::string index = dir.Read("FOOD.IDX");
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // empty: the file is removed
    std::string message;
  };
  // One byte less is enough to count as damage, and a damaged file gets another message than a
  // missing one.
  const Case cases[] = {
      {"no key file", "FOOD.WRD", "", "Can't open key files\n"},
      {"no index", "FOOD.IDX", "", "Can't open key files\n"},
      {"a cut index", "FOOD.IDX", index.substr(0, index.size() - 1), "Key file error. Run idxbld\n"},
      {"a cut key file", "FOOD.WRD", keys.substr(0, keys.size() - 1), "Key file error. Run idxbld\n"},
      {"no food file", "FOOD.NTX", "", "Can't open food data file. Program terminating.\n"},
  };
  for (const Case& c : cases) {
    // Kept before the damage and written back after it, so each case has just one bad file.
    const std::string kept = dir.Read(c.file);
    if (c.bytes.empty()) {
      std::filesystem::remove(dir.File(c.file));
    } else {
      dir.Write(c.file, c.bytes);
    }
    const Outcome outcome = Foodfind({"taco"});
    EXPECT_EQ(outcome.status, 2) << c.what;
    EXPECT_EQ(outcome.out, "") << c.what;
    EXPECT_EQ(outcome.err, c.message) << c.what;
    dir.Write(c.file, kept);
    // Shows that the failed run left nothing behind in the process that spoils the next search.
    EXPECT_EQ(Foodfind({"taco"}).status, 0) << "after " << c.what;
  }
}

// The delivered food files. Names change as the food table grows: each
// pattern holds the words that tell a sensible food, not a whole name.
TEST(DeliveredFoodfind, EverydayWordsTheExactRulesMissFindASensibleFirstLine) {
  struct Query {
    const char* typed;
    const char* firstLine;  // a pattern, without regard to case
  };
  const Query queries[] = {
      {"tacos", "taco"},
      {"hot dog", "hot ?dog|frankfurter"},
      {"potato chips", "potato chips|chips, potato"},
      {"fried eggs", "egg.*fried|fried.*egg"},
      {"soft drink", "carbonated|cola|soda|soft drink"},
      {"soda", "soda|cola|carbonated"},
      {"jello", "gelatin"},
      {"iced tea", "tea"},
      {"fat free milk", "milk.*(nonfat|skim|fat free)|(nonfat|skim|fat free).*milk"},
      {"sports drink", "powerade|gatorade|sports drink"},
      {"yoghurt", "yogurt"},
      {"guacamole", "avocado|guacamole"},
      {"latte", "coffee|latte"},
      {"soy milk", "soymilk|soy milk"},
      {"oat milk", "oat|rice milk|soymilk"},
      {"garbanzo", "chickpea"},
      {"marinara", "marinara|pasta sauce|spaghetti sauce"},
      {"berry", "berr"},
      {"mayo", "mayo"},
      {"strawberry", "strawberr"},
  };
  for (const Query& q : queries) {
    // The typed words go in as one argument, blanks included, unlike the separate words of the
    // cases above.
    const Outcome outcome = Foodfind({"--dir", ZELVORA_DIST_DIR, q.typed});
    EXPECT_EQ(outcome.status, 0) << q.typed << ": " << outcome.err;
    // Without a newline `find` gives npos and the whole output is taken; an empty output matches
    // none of the patterns.
    const std::string first = outcome.out.substr(0, outcome.out.find('\n'));
    EXPECT_TRUE(std::regex_search(first, std::regex(q.firstLine, std::regex::icase)))
        << "\"" << q.typed << "\" shows first: " << first;
  }
}

// The program itself, as delivered: its exit statuses and its streams.
TEST(DeliveredFoodfind, TheProgramBesideZelvora) {
  testing_support::TempDir dir;
  struct Case {
    std::string arguments;
    int status;
    const char* outPattern;
    const char* errPattern;
  };
  const std::string dist = ZELVORA_DIST_DIR;
  // These patterns do heed case. `[^\n]*` cannot cross a line end, so the food name, the separator
  // and the opening parenthesis must all stand on the first line.
  const Case cases[] = {
      {"--dir " + dist + " garbanzo", 0, "^Chickpea[^\n]* \\| [^\n]*\\(", "^$"},
      {"--dir " + dist + " zzzz", 1, "^$", "^Food not found\n$"},
      {"", 2, "^$", "^usage: foodfind"},
      {"--help", 0, "^usage: foodfind", "^$"},
      {"taco", 2, "^$", "^Can't open food data file"},  // the temporary directory has none
  };
  for (const Case& c : cases) {
    // The shell creates out.txt and err.txt in the working directory, where `dir.Read` looks for
    // them, and empties them anew for each case.
    const std::string command = dist + "/foodfind " + c.arguments + " >out.txt 2>err.txt";
    // `system` gives a wait status, not the exit status: on Linux an exit with 1 arrives as 256.
    // WEXITSTATUS means something only once WIFEXITED holds. A program the shell cannot find shows
    // up as 127 and fails the comparison.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), c.status) << command;
    EXPECT_TRUE(std::regex_search(dir.Read("out.txt"), std::regex(c.outPattern))) << command << ": " << dir.Read("out.txt");
    EXPECT_TRUE(std::regex_search(dir.Read("err.txt"), std::regex(c.errPattern))) << command << ": " << dir.Read("err.txt");
  }
}

}  // namespace
