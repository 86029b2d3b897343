/*
 * Checks that ScopedFailingAllocation refuses exactly the nth request made during its lifetime,
 * and counts requests.
 */
#include "core/memory.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(MemoryTest, AFailingAllocationRefusesOnlyTheNthRequestWhileItLives) {
  void* kept = memory::Allocate(8);  // made before: not counted
  {
    memory::ScopedFailingAllocation failing(3);
    std::array<void*, 4> blocks{};
    // The fourth request shows that service resumes after the refusal.
    for (void*& block : blocks) block = memory::Allocate(16);
    EXPECT_NE(blocks[0], nullptr);
    EXPECT_NE(blocks[1], nullptr);
    EXPECT_EQ(blocks[2], nullptr);
    EXPECT_NE(blocks[3], nullptr);
    EXPECT_EQ(failing.Requests(), 4u);
    EXPECT_TRUE(failing.Failed());
    // Includes the null third block, so Release must accept null.
    for (void* block : blocks) memory::Release(block);
  }
  {
    // Set for the second request but only one comes, so nothing fails.
    memory::ScopedFailingAllocation failing(2);
    void* first = memory::Allocate(16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(failing.Requests(), 1u);
    EXPECT_FALSE(failing.Failed());
    memory::Release(first);
  }
  // Gone with its object: the next request is served.
  void* after = memory::Allocate(16);
  EXPECT_NE(after, nullptr);
  memory::Release(after);
  memory::Release(kept);
}

}  // namespace
