// The allocator facade: every dynamic block of the program comes from here.
// A request that cannot be met gives no block instead of ending the
// program; tests set a budget to reach the out-of-memory paths.
#pragma once

#include <cstddef>
#include <new>
#include <optional>
#include <utility>

namespace memory {

// A block of at least `bytes` bytes, or nullptr when memory is exhausted.
void* Allocate(std::size_t bytes);
// Gives a block back; nullptr is ignored.
void Release(void* block);

// Bytes that can still be allocated, and the largest single block.
std::size_t FreeMemory();
std::size_t LargestBlock();
std::size_t BytesInUse();

// Limits the bytes in use to `budget` (nullopt: no limit but the machine's).
void SetBudget(std::optional<std::size_t> budget);

// Constructs a T in a facade block; nullptr on exhaustion.
template <class T, class... Args>
T* New(Args&&... args) {
  void* block = Allocate(sizeof(T));
  if (block == nullptr) return nullptr;
  return ::new (block) T(std::forward<Args>(args)...);
}

template <class T>
void Delete(T* object) {
  if (object == nullptr) return;
  object->~T();
  Release(object);
}

// Sets a budget for the life of the object (tests).
class ScopedBudget {
 public:
  explicit ScopedBudget(std::size_t bytes);
  ~ScopedBudget();
  ScopedBudget(const ScopedBudget&) = delete;
  ScopedBudget& operator=(const ScopedBudget&) = delete;

 private:
  std::optional<std::size_t> previous_;
};

// Fails one allocation for the life of the object (tests): the n-th
// request from its construction on (1 for the next one) gives no block;
// every other request is served as usual.
class ScopedFailingAllocation {
 public:
  explicit ScopedFailingAllocation(std::size_t nth);
  ~ScopedFailingAllocation();
  ScopedFailingAllocation(const ScopedFailingAllocation&) = delete;
  ScopedFailingAllocation& operator=(const ScopedFailingAllocation&) = delete;

  // Requests made since construction, the failed one included.
  std::size_t Requests() const;
  // Whether the n-th request came (and was refused).
  bool Failed() const;

 private:
  std::size_t start_;
  std::size_t nth_;
};

}  // namespace memory
