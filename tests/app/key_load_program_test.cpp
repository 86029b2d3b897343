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
#include "food/food_keys.h"
#include "screen/message_box.h"
#include "support/food_files.h"
#include "support/headless_screen.h"
#include "support/temp_dir.h"

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class KeyLoadProgramDeathTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    ASSERT_TRUE(os::SetDate({2026, 12, 30}));
  }
  testing_support::TempDir dir_;
};

TEST_F(KeyLoadProgramDeathTest, KeyLoadFailuresEndTheProgram) {
  // Each cause of a failed load ends the program with its message and status.
  struct Ending {
    int status;
    const char* message;
  };
  auto endingOf = [](KeyLoadResult result) {
    switch (result) {
      case KeyLoadResult::kCannotOpen: return Ending{0, R"(\[Can't open key files\])"};
      case KeyLoadResult::kOutOfMemory: return Ending{1, R"(\[Out of memory\])"};
      case KeyLoadResult::kDamaged: return Ending{0, R"(\[Key file error\. Run idxbld\])"};
      case KeyLoadResult::kLoaded: break;
    }
    return Ending{3, "a pair that loads is no failure"};  // matches no ending
  };
  for (const DamagedKeyPair& c : DamagedKeyPairs()) {
    SCOPED_TRACE(c.what);
    const Ending ending = endingOf(c.result);
    std::remove(dir_.File("food.wrd").c_str());
    std::remove(dir_.File("food.idx").c_str());
    dir_.Write("food.ntx", std::string(c.recordCount * kFoodRecordSize, '\0'));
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
        ::testing::ExitedWithCode(ending.status), ending.message);
  }
}

}  // namespace
