#include "core/memory.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace memory {
namespace {

// Each block carries its size in front, so a budget can be kept.
constexpr std::size_t kHeader = alignof(std::max_align_t);
// What the program may use when no budget is set.
constexpr std::size_t kDefaultLimit = std::size_t{1} << 32;

std::size_t bytesInUse = 0;
std::optional<std::size_t> budget;
// Every request counts, served or not; failingRequest is the number of the
// one to refuse (0: none).
std::size_t requests = 0;
std::size_t failingRequest = 0;

std::size_t Limit() { return budget.value_or(kDefaultLimit); }

}  // namespace

void* Allocate(std::size_t bytes) {
  if (++requests == failingRequest) return nullptr;
  if (bytes > Limit() || bytesInUse > Limit() - bytes) return nullptr;
  if (bytes > std::numeric_limits<std::size_t>::max() - kHeader) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
  if (raw == nullptr) return nullptr;
  std::memcpy(raw, &bytes, sizeof bytes);
  bytesInUse += bytes;
  return raw + kHeader;
}

void Release(void* block) {
  if (block == nullptr) return;
  auto* raw = static_cast<unsigned char*>(block) - kHeader;
  std::size_t bytes = 0;
  std::memcpy(&bytes, raw, sizeof bytes);
  bytesInUse -= bytes;
  std::free(raw);
}

std::size_t FreeMemory() { return Limit() > bytesInUse ? Limit() - bytesInUse : 0; }
std::size_t LargestBlock() { return FreeMemory(); }
std::size_t BytesInUse() { return bytesInUse; }

void SetBudget(std::optional<std::size_t> newBudget) { budget = newBudget; }

ScopedBudget::ScopedBudget(std::size_t bytes) : previous_(budget) { budget = BytesInUse() + bytes; }
ScopedBudget::~ScopedBudget() { budget = previous_; }

ScopedFailingAllocation::ScopedFailingAllocation(std::size_t nth) : start_(requests), nth_(nth) {
  failingRequest = nth == 0 ? 0 : start_ + nth;
}
ScopedFailingAllocation::~ScopedFailingAllocation() { failingRequest = 0; }

std::size_t ScopedFailingAllocation::Requests() const { return requests - start_; }
bool ScopedFailingAllocation::Failed() const { return nth_ != 0 && Requests() >= nth_; }

}  // namespace memory
