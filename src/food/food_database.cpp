/*
 * Keeps the keyword list that leads from a food word to its record numbers, and the storage for
 * those numbers. Keys stay in the order they were appended, while byKeyword_ holds their numbers
 * in keyword order for a binary search. Loaded record numbers wait in loaded_ until Find, back or
 * a walk over the list turns them into Posting chains taken from postings_. Callers must reserve
 * room first, since Append and Take do not check for it, and growth or removal can move keys and
 * so end pointers to them.
 */
#include "food/food_database.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/memory.h"

FoodDatabase foodDatabase;

// --- KeyList -----------------------------------------------------------------

bool KeyList::Reserve(size_t more) {
  if (count_ + more <= capacity_) return true;
  // Exactly what is asked: the load asks once for all its keys, and the
  // editor adds a few at a time.
  const size_t capacity = count_ + more;
  auto* keys = static_cast<FoodKey*>(memory::Allocate(capacity * sizeof(FoodKey)));
  auto* order = static_cast<uint32_t*>(memory::Allocate(capacity * sizeof(uint32_t)));
  if (keys == nullptr || order == nullptr) {
    memory::Release(keys);
    memory::Release(order);
    return false;
  }
  // Each copied key keeps its pointer to the head of its chain; the postings belong to postings_
  // and do not move. The order array holds numbers, not addresses, so it is copied as it is.
  for (size_t i = 0; i < count_; ++i) ::new (&keys[i]) FoodKey(keys_[i]);
  if (count_ > 0) std::memcpy(order, byKeyword_, count_ * sizeof(uint32_t));
  memory::Release(keys_);
  memory::Release(byKeyword_);
  keys_ = keys;
  byKeyword_ = order;
  capacity_ = capacity;
  return true;
}

// The result is only right while byKeyword_ is in order, so callers test ordered_ or sort first.
size_t KeyList::OrderedPosition(std::string_view keyword, bool after) const {
  const uint32_t* found =
      after ? std::upper_bound(byKeyword_, byKeyword_ + count_, keyword,
                               [this](std::string_view word, uint32_t key) { return word < keys_[key].keyword.View(); })
            : std::lower_bound(byKeyword_, byKeyword_ + count_, keyword,
                               [this](uint32_t key, std::string_view word) { return keys_[key].keyword.View() < word; });
  return static_cast<size_t>(found - byKeyword_);
}

FoodKey& KeyList::AppendUnordered(const KeywordString& keyword) {
  ordered_ = false;
  return Append(keyword);
}

FoodKey& KeyList::Append(const KeywordString& keyword) {
  FoodKey* key = ::new (&keys_[count_]) FoodKey{keyword, nullptr, 0, 0};
  if (ordered_) {
    // The new key has the highest number, so going after its equals keeps list order among them.
    // With words B, D, D held, a new D lands at 3 and a new C at 1, moving two numbers up.
    const size_t at = OrderedPosition(keyword.View(), true);
    std::memmove(byKeyword_ + at + 1, byKeyword_ + at, (count_ - at) * sizeof(uint32_t));
    byKeyword_[at] = static_cast<uint32_t>(count_);
  } else {
    byKeyword_[count_] = static_cast<uint32_t>(count_);
  }
  ++count_;
  return *key;
}

namespace {

// A keyword as a number that orders as its text does: the five character
// bytes, unsigned, the unused ones 0, then the length (a prefix comes first).
uint64_t KeywordOrder(const KeywordString& keyword) {
  uint64_t order = 0;
  for (size_t i = 0; i < kKeywordLength; ++i)
    order = order << 8 | (i < keyword.length ? static_cast<unsigned char>(keyword.chars[i]) : 0u);
  // Five bytes take 40 bits and the length 3, so the result fits in 43; with the 21 bits of a key
  // number below it, a sort value fills exactly 64.
  return order << 3 | keyword.length;
}

// Keys beyond this many are ordered by comparing their texts.
constexpr unsigned kKeyNumberBits = 21;

}  // namespace

void KeyList::OrderByKeyword() {
  ordered_ = true;
  if (count_ < (size_t{1} << kKeyNumberBits)) {
    // Sorting plain numbers, each the keyword's order above the key's
    // number, keeps keys of one keyword in list order.
    std::vector<uint64_t> orders(count_);
    for (size_t i = 0; i < count_; ++i) orders[i] = KeywordOrder(keys_[i].keyword) << kKeyNumberBits | i;
    std::sort(orders.begin(), orders.end());
    for (size_t i = 0; i < count_; ++i) byKeyword_[i] = static_cast<uint32_t>(orders[i] & ((uint64_t{1} << kKeyNumberBits) - 1));
    return;
  }
  for (size_t i = 0; i < count_; ++i) byKeyword_[i] = static_cast<uint32_t>(i);
  std::stable_sort(byKeyword_, byKeyword_ + count_,
                   [this](uint32_t a, uint32_t b) { return keys_[a].keyword.View() < keys_[b].keyword.View(); });
}

FoodKey* KeyList::Find(std::string_view keyword) {
  if (!ordered_) OrderByKeyword();
  const size_t at = OrderedPosition(keyword, false);
  if (at == count_ || keys_[byKeyword_[at]].keyword.View() != keyword) return nullptr;
  FoodKey& key = keys_[byKeyword_[at]];
  MakeChain(key);
  return &key;
}

bool KeyList::ReserveLoadedPostings(size_t postings) {
  if (postings == 0) return true;
  auto* loaded = static_cast<uint16_t*>(memory::Allocate(postings * sizeof(uint16_t)));
  if (loaded == nullptr || !postings_.Reserve(postings)) {
    memory::Release(loaded);
    return false;
  }
  memory::Release(loaded_);
  loaded_ = loaded;
  loadedUsed_ = 0;
  chainsWaiting_ = true;
  return true;
}

// Appends through a pointer to the last link, which keeps file order and needs no special case for
// the first posting. With loadedCount 0 an existing chain is left alone, so a second call does
// nothing.
void KeyList::MakeChain(FoodKey& key) {
  Posting** link = &key.postings;
  for (uint32_t i = 0; i < key.loadedCount; ++i) {
    Posting* posting = postings_.Take();
    posting->recordNumber = loaded_[key.loadedFirst + i];
    *link = posting;
    link = &posting->next;
  }
  key.loadedCount = 0;
}

void KeyList::MakeAllChains() {
  if (!chainsWaiting_) return;
  for (size_t i = 0; i < count_; ++i) MakeChain(keys_[i]);
  // The compact copy is done with.
  memory::Release(loaded_);
  loaded_ = nullptr;
  loadedUsed_ = 0;
  chainsWaiting_ = false;
}

void KeyList::Remove(FoodKey& key) {
  const auto number = static_cast<uint32_t>(&key - keys_);
  if (!ordered_) OrderByKeyword();
  // Its place among the ordered numbers, then every later key moves down one.
  size_t at = OrderedPosition(key.keyword.View(), false);
  while (at < count_ && byKeyword_[at] != number) ++at;
  std::memmove(byKeyword_ + at, byKeyword_ + at + 1, (count_ - at - 1) * sizeof(uint32_t));
  --count_;
  for (size_t i = 0; i < count_; ++i)
    if (byKeyword_[i] > number) --byKeyword_[i];
  // count_ is already one lower, so count_ - number is how many keys stood behind the removed one:
  // of 5 keys, removing number 2 moves 4 - 2 = 2. Afterwards the caller's reference names another
  // key or none, so its postings must be taken before the call.
  std::memmove(static_cast<void*>(keys_ + number), keys_ + number + 1, (count_ - number) * sizeof(FoodKey));
}

void KeyList::Clear() {
  memory::Release(keys_);
  memory::Release(byKeyword_);
  memory::Release(loaded_);
  keys_ = nullptr;
  byKeyword_ = nullptr;
  loaded_ = nullptr;
  count_ = capacity_ = loadedUsed_ = 0;
  ordered_ = true;
  chainsWaiting_ = false;
  postings_.Clear();
}

// --- PostingStore ------------------------------------------------------------

size_t PostingStore::Room() const { return unusedCount_ + (blocks_ != nullptr ? blocks_->capacity - blocks_->used : 0); }

bool PostingStore::Reserve(size_t count) {
  static_assert(sizeof(Block) <= kBlockHeader);
  const size_t room = Room();
  if (room >= count) return true;
  // Only the shortfall is allocated. With 3 unused postings and 2 left in the block, a request for
  // 10 makes a block of 5; the 2 leftovers join the unused list, giving 5 + 5.
  void* raw = memory::Allocate(kBlockHeader + (count - room) * sizeof(Posting));
  if (raw == nullptr) return false;
  // Postings are taken from the newest block only: what the old one still
  // holds joins the unused ones.
  if (blocks_ != nullptr) {
    while (blocks_->used < blocks_->capacity) Give(::new (&PostingsOf(blocks_)[blocks_->used++]) Posting{});
  }
  blocks_ = ::new (raw) Block{blocks_, count - room, 0};
  return true;
}

Posting* PostingStore::TakeUnused() {
  Posting* posting = unused_;
  unused_ = posting->next;
  --unusedCount_;
  *posting = Posting{};
  return posting;
}

// Overwrites next, so a caller walking a chain has to read the following posting first.
void PostingStore::Give(Posting* posting) {
  posting->next = unused_;
  unused_ = posting;
  ++unusedCount_;
}

void PostingStore::Clear() {
  while (blocks_ != nullptr) {
    Block* next = blocks_->next;
    memory::Release(blocks_);
    blocks_ = next;
  }
  unused_ = nullptr;
  unusedCount_ = 0;
}
