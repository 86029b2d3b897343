// The food database of the main program: the food record file, open from
// start-up to shut-down, and the in-memory key list built from FOOD.WRD and
// FOOD.IDX (food_keys.h loads, changes and saves it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>

#include "core/os.h"
#include "food/key_files.h"

struct Posting {
  uint16_t recordNumber = 0;
  uint8_t mark = 0;  // used by a search only; meaningless between searches
  Posting* next = nullptr;
};

struct FoodKey {
  KeywordString keyword;
  Posting* postings = nullptr;  // never empty for a key the list hands out
  // A loaded chain is made on first use (KeyList): until then its record
  // numbers wait in the list's compact copy of the index file.
  uint32_t loadedFirst = 0;
  uint32_t loadedCount = 0;
};

// Postings in blocks from the allocator facade: a load has one block for
// the whole index file (its pages are touched only as chains are made), a
// later change a small block for what it adds; a posting removed is kept
// for the next one added.
class PostingStore {
 public:
  PostingStore() = default;
  ~PostingStore() { Clear(); }
  PostingStore(const PostingStore&) = delete;
  PostingStore& operator=(const PostingStore&) = delete;

  // Room for `count` more postings; false, with nothing changed, without
  // memory.
  [[nodiscard]] bool Reserve(size_t count);
  // A fresh posting; there must be room (Reserve). Inline: a load takes
  // one for every entry of the index file.
  Posting* Take() {
    if (unusedCount_ > 0) return TakeUnused();
    return ::new (&PostingsOf(blocks_)[blocks_->used++]) Posting{};
  }
  void Give(Posting* posting);
  void Clear();

 private:
  struct Block {
    Block* next = nullptr;
    size_t capacity = 0;
    size_t used = 0;
  };
  static Posting* PostingsOf(Block* block) {
    return reinterpret_cast<Posting*>(reinterpret_cast<unsigned char*>(block) + kBlockHeader);
  }
  Posting* TakeUnused();
  size_t Room() const;
  // The postings of a block start after its header, aligned for them.
  static constexpr size_t kBlockHeader = (sizeof(void*) * 3 + alignof(Posting) - 1) / alignof(Posting) * alignof(Posting);

  Block* blocks_ = nullptr;  // the newest first; postings are taken from it
  Posting* unused_ = nullptr;  // given back, linked through next
  size_t unusedCount_ = 0;
};

// The keys in one array, in list order (the key file's, then keys made
// later at the end), with their numbers ordered by keyword beside it for a
// binary search, and their postings. A load keeps the chains as a compact
// copy of the index file and makes a key's chain of postings when the key
// is first asked for, so a start touches little memory; the room for
// every posting is had at the load, so making a chain never fails. The
// arrays and the postings come from the allocator facade; a key's address
// holds until the list next changes.
class KeyList {
 public:
  KeyList() = default;
  ~KeyList() { Clear(); }
  KeyList(const KeyList&) = delete;
  KeyList& operator=(const KeyList&) = delete;

  // A walk over the keys sees every chain made.
  FoodKey* begin() {
    MakeAllChains();
    return keys_;
  }
  FoodKey* end() { return keys_ + count_; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  FoodKey& back() {
    MakeChain(keys_[count_ - 1]);
    return keys_[count_ - 1];
  }

  // For a load: room for the keys of the key file and for the postings of
  // the index file; false without memory.
  [[nodiscard]] bool ReserveLoadedPostings(size_t postings);
  // The next entry of the index file, for key number `key`; the chains
  // come in file order. There must be room (ReserveLoadedPostings).
  void AddLoadedPosting(size_t key, uint16_t recordNumber) {
    FoodKey& owner = keys_[key];
    if (owner.loadedCount == 0) owner.loadedFirst = static_cast<uint32_t>(loadedUsed_);
    loaded_[loadedUsed_++] = recordNumber;
    ++owner.loadedCount;
  }
  // Before a change of chains: every chain is made, so the posting room
  // left is the change's own.
  void MakeAllChains();
  PostingStore& Postings() { return postings_; }

  // Room for `more` keys beyond those held; false, with nothing changed,
  // without memory.
  [[nodiscard]] bool Reserve(size_t more);
  // At the end of the list; there must be room (Reserve).
  FoodKey& Append(const KeywordString& keyword);
  // For a load of many keys: they are ordered by keyword once, at the
  // next Find or by OrderByKeyword.
  FoodKey& AppendUnordered(const KeywordString& keyword);
  void OrderByKeyword();
  // The first key in list order with that keyword, its chain made, or
  // nullptr.
  FoodKey* Find(std::string_view keyword);
  // Takes the key out of the list (its postings are the caller's).
  void Remove(FoodKey& key);
  void Clear();

 private:
  // Where `keyword` would go among the ordered numbers: after the keys of
  // the same keyword with `after`, before them without.
  size_t OrderedPosition(std::string_view keyword, bool after) const;
  void MakeChain(FoodKey& key);

  FoodKey* keys_ = nullptr;
  uint32_t* byKeyword_ = nullptr;  // key numbers, ordered by keyword, then by list order
  size_t count_ = 0;
  size_t capacity_ = 0;
  bool ordered_ = true;
  uint16_t* loaded_ = nullptr;  // the loaded chains, chain after chain
  size_t loadedUsed_ = 0;
  bool chainsWaiting_ = false;
  PostingStore postings_;
};

struct FoodDatabase {
  FoodDatabase() = default;
  FoodDatabase(const FoodDatabase&) = delete;
  FoodDatabase& operator=(const FoodDatabase&) = delete;

  os::RecordFile records;
  KeyList keys;
};

// The one instance.
extern FoodDatabase foodDatabase;
