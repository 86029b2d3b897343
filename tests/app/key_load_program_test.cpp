// The start-up when the key files cannot be loaded: each cause ends the
// program with its own message and exit status, after a key.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/program.h"
#include "core/memory.h"
#include "core/os.h"
#include "food/food_record.h"
#include "food/key_files.h"
#include "screen/message_box.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct LoadFailure {
  const char* what;
  std::optional<std::string> keyBytes;    // nullopt: no key file
  std::optional<std::string> indexBytes;  // nullopt: no index file
  uint32_t foodRecords;
  std::optional<size_t> budget;
  int status;
  const char* message;
};

class KeyLoadProgramDeathTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 12, 30}));
  }
  testing_support::TempDir dir_;
};

TEST_F(KeyLoadProgramDeathTest, KeyLoadFailuresEndTheProgram) {
  const std::string oneKey = AsText(EncodeKeyFile(KeyTable(1, KeyChain{KeywordString::From("BEEF"), {1}})));
  const std::string twoKeys = AsText(EncodeKeyFile(
      KeyTable{KeyChain{KeywordString::From("BEEF"), {1}}, KeyChain{KeywordString::From("STEW"), {1}}}));
  const std::string end = Bytes({1, 0, 1, 0, 0, 0, 0});  // record 1, end of chain
  const std::string hundredKeys = AsText(EncodeKeyFile(KeyTable(100, KeyChain{KeywordString::From("AB"), {1}})));
  const std::string thousandPostings = AsText(EncodeIndexFile(KeyTable(1, KeyChain{KeywordString::From("AB"),
                                                                                   std::vector<uint16_t>(1000, 1)})));
  const char* cannotOpen = R"(\[Can't open key files\])";
  const char* damaged = R"(\[Key file error\. Run idxbld\])";
  const char* outOfMemory = R"(\[Out of memory\])";
  const LoadFailure cases[] = {
      {"no key file", std::nullopt, std::nullopt, 10, std::nullopt, 0, cannotOpen},
      {"no index file", oneKey, std::nullopt, 10, std::nullopt, 0, cannotOpen},
      {"empty index", oneKey, "", 10, std::nullopt, 0, damaged},
      {"more chains than keys", oneKey, end + end, 10, std::nullopt, 0, damaged},
      {"a key without postings", twoKeys, end, 10, std::nullopt, 0, damaged},
      {"record past the food file", oneKey, end, 1, std::nullopt, 0, damaged},
      {"no memory for the keys", hundredKeys, end, 10, 1000, 1, outOfMemory},
      {"no memory for the key nodes", hundredKeys, end, 10, 3000, 1, outOfMemory},
      {"no memory for the postings", oneKey, thousandPostings, 10, 2000, 1, outOfMemory},
  };
  for (const LoadFailure& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(dir_.File("food.wrd").c_str());
    std::remove(dir_.File("food.idx").c_str());
    dir_.Write("food.ntx", std::string(c.foodRecords * kFoodRecordSize, '\0'));
    if (c.keyBytes) dir_.Write("food.wrd", *c.keyBytes);
    if (c.indexBytes) dir_.Write("food.idx", *c.indexBytes);
    EXPECT_EXIT(
        {
          // The message goes to stderr while the program waits for the key.
          keys().OnBlock([] {
            if (messageBox.IsOpen()) std::fprintf(stderr, "[%s]\n", Trimmed(Text(19, 12, 77)).c_str());
          });
          std::optional<memory::ScopedBudget> budget;
          if (c.budget) budget.emplace(*c.budget);
          RunZelvora();
          std::_Exit(3);
        },
        ::testing::ExitedWithCode(c.status), c.message);
  }
}

}  // namespace
