#include "food/food_keys.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/memory.h"
#include "core/os.h"
#include "food/key_commit.h"

namespace {

// Blocks of the index file read when memory is short.
constexpr size_t kIndexBlockBytes = kIndexPieceEntries * kIndexEntrySize;
constexpr size_t kKeyPieceBytes = kKeyPieceEntries * kKeyEntrySize;
// The largest blocks of the key and index files a load reads.
constexpr size_t kKeyReadBytes = 256 * kKeyEntrySize;
constexpr size_t kIndexReadBytes = 1024 * kIndexEntrySize;

// A facade block that goes back when the scope ends.
class Buffer {
 public:
  explicit Buffer(size_t bytes) : bytes_(bytes), data_(static_cast<uint8_t*>(memory::Allocate(bytes))) {}
  ~Buffer() { memory::Release(data_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  bool Ok() const { return data_ != nullptr; }
  std::span<uint8_t> Span() { return {data_, bytes_}; }
  std::span<uint8_t> First(size_t bytes) { return {data_, bytes}; }

 private:
  size_t bytes_;
  uint8_t* data_;
};

std::span<const uint8_t, kKeyEntrySize> KeyEntryAt(std::span<const uint8_t> bytes, size_t entry) {
  return bytes.subspan(entry * kKeyEntrySize).first<kKeyEntrySize>();
}

std::span<const uint8_t, kIndexEntrySize> IndexEntryAt(std::span<const uint8_t> bytes, size_t entry) {
  return bytes.subspan(entry * kIndexEntrySize).first<kIndexEntrySize>();
}

// --- Loading -------------------------------------------------------------

struct KeyFilePair {
  os::RecordFile keys;
  os::RecordFile index;
};

using enum KeyLoadResult;

// The count of bytes read into `buffer`; a read stops early at the end of
// the file.
os::Result<size_t> ReadBytes(os::RecordFile& file, std::span<uint8_t> buffer) {
  size_t got = 0;
  if (buffer.empty()) return got;
  if (os::Status error = os::ReadBlock(file, buffer, got); !error.ok()) return error;
  return got;
}

// The keys of one part of the key file; a partial entry at its end is
// left out. The room for them was had before.
void AppendKeys(std::span<const uint8_t> bytes) {
  for (size_t entry = 0; entry < bytes.size() / kKeyEntrySize; ++entry)
    foodDatabase.keys.AppendUnordered(DecodeKeyEntry(KeyEntryAt(bytes, entry)));
}

KeyLoadResult LoadKeyEntries(os::RecordFile& file, uint64_t fileBytes) {
  const size_t bytes = static_cast<size_t>(fileBytes);
  // One buffer when the nodes still find room beside it, else two halves.
  const bool onePiece = memory::FreeMemory() / 2 >= bytes;
  if (!onePiece && memory::LargestBlock() <= bytes) return kOutOfMemory;
  const size_t firstPart = onePiece ? bytes : bytes / 2 / kKeyEntrySize * kKeyEntrySize;
  const size_t secondPart = bytes - firstPart;
  // The keys are copied into their array as they come, so a few blocks of
  // the file at a time are all the buffer needs.
  Buffer buffer(std::min(std::max(firstPart, secondPart), kKeyReadBytes));
  if (!buffer.Ok()) return kOutOfMemory;
  // One array for every key of the file.
  if (!foodDatabase.keys.Reserve(bytes / kKeyEntrySize)) return kOutOfMemory;
  // No more than the size taken is read: the array holds that many keys.
  for (size_t left = bytes; left > 0;) {
    const os::Result<size_t> got = ReadBytes(file, buffer.First(std::min(left, buffer.Span().size())));
    if (!got.ok()) return kDamaged;
    AppendKeys(buffer.First(*got));
    if (*got < std::min(left, buffer.Span().size()) || *got == 0) break;
    left -= *got;
  }
  // The keys are ordered by keyword at the first look-up, after the first
  // screen.
  return kLoaded;
}

// Follows the chains in file order, the current key moving on after each
// flagged entry. The room for every entry was had before.
class PostingLoader {
 public:
  explicit PostingLoader(uint32_t recordCount) : tracker_(KeyCount(), recordCount) {}

  KeyLoadResult Take(std::span<const uint8_t> bytes) {
    for (size_t entry = 0; entry < bytes.size() / kIndexEntrySize; ++entry) {
      const IndexEntry read = DecodeIndexEntry(IndexEntryAt(bytes, entry));
      const std::optional<size_t> keyIndex = tracker_.Take(read);
      if (!keyIndex) return kDamaged;
      foodDatabase.keys.AddLoadedPosting(*keyIndex, read.recordNumber);
    }
    return kLoaded;
  }
  bool Complete() const { return tracker_.AllKeysFilled(); }

 private:
  ChainTracker tracker_;
};

KeyLoadResult LoadPostings(os::RecordFile& file, uint64_t fileBytes, uint32_t recordCount) {
  const size_t bytes = static_cast<size_t>(fileBytes);
  const bool onePiece = memory::FreeMemory() / 2 >= bytes;
  if (!onePiece && memory::LargestBlock() <= kIndexBlockBytes) return kOutOfMemory;
  // Even with room for the whole file it is read in blocks: its entries
  // are kept in a compact copy, and a buffer of the whole file would only
  // be one more copy.
  Buffer buffer(onePiece ? std::min(bytes, kIndexReadBytes) : kIndexBlockBytes);
  if (!buffer.Ok()) return kOutOfMemory;
  if (!foodDatabase.keys.ReserveLoadedPostings(bytes / kIndexEntrySize)) return kOutOfMemory;
  PostingLoader loader(recordCount);
  while (!buffer.Span().empty()) {
    const os::Result<size_t> got = ReadBytes(file, buffer.Span());
    if (!got.ok()) return kDamaged;
    const KeyLoadResult taken = loader.Take(buffer.First(*got));
    if (taken != kLoaded) return taken;
    if (*got < buffer.Span().size()) break;
  }
  return loader.Complete() ? kLoaded : kDamaged;
}

// Both files of the pair, read into the key list; the files close when it ends.
KeyLoadResult LoadPair(uint32_t recordCount) {
  KeyFilePair files;
  os::NameFile(files.keys, kKeyFileName);
  os::NameFile(files.index, kIndexFileName);
  if (!os::OpenExisting(files.keys, 1).ok()) return kCannotOpen;
  uint64_t keyBytes = 0;
  if (!os::SizeInBytes(files.keys, keyBytes).ok()) return kDamaged;
  // An empty key file holds no keys, whatever the index would hold.
  if (keyBytes == 0) return kLoaded;
  if (!os::OpenExisting(files.index, 1).ok()) return kCannotOpen;
  uint64_t indexBytes = 0;
  if (!os::SizeInBytes(files.index, indexBytes).ok()) return kDamaged;
  const KeyLoadResult keys = LoadKeyEntries(files.keys, keyBytes);
  if (keys != kLoaded) return keys;
  return LoadPostings(files.index, indexBytes, recordCount);
}

// --- Saving --------------------------------------------------------------

void EncodeKeyAt(const FoodKey& key, std::span<uint8_t> bytes, size_t entry) {
  EncodeKeyEntry(key.keyword, bytes.subspan(entry * kKeyEntrySize).first<kKeyEntrySize>());
}

KeyFileFailure WriteKeyFile(os::RecordFile& file, size_t keys) {
  if (keys == 0) return KeyFileFailure::kNone;
  {
    Buffer whole(keys * kKeyEntrySize);
    if (whole.Ok()) {
      size_t entry = 0;
      for (const FoodKey& key : foodDatabase.keys) EncodeKeyAt(key, whole.Span(), entry++);
      return os::WriteBlock(file, whole.Span()).ok() ? KeyFileFailure::kNone : KeyFileFailure::kNotSaved;
    }
  }
  Buffer piece(kKeyPieceBytes);
  if (!piece.Ok()) return KeyFileFailure::kNoPieceBuffer;
  const FoodKey* key = foodDatabase.keys.begin();
  while (key != foodDatabase.keys.end()) {
    size_t entries = 0;
    for (; key != foodDatabase.keys.end() && entries < kKeyPieceEntries; ++key) EncodeKeyAt(*key, piece.Span(), entries++);
    // Nothing after a failed piece would make the file usable.
    if (!os::WriteBlock(file, piece.First(entries * kKeyEntrySize)).ok()) return KeyFileFailure::kPieceNotWritten;
  }
  return KeyFileFailure::kNone;
}

// Walks the postings chain by chain in key order.
class PostingCursor {
 public:
  PostingCursor() : key_(foodDatabase.keys.begin()), posting_(AtEnd() ? nullptr : key_->postings) { SkipEmpty(); }
  bool AtEnd() const { return key_ == foodDatabase.keys.end(); }
  // Encodes the current posting with its end flag and moves on.
  void EncodeAndAdvance(std::span<uint8_t> bytes, size_t entry) {
    const IndexEntry written{posting_->recordNumber, posting_->next == nullptr};
    EncodeIndexEntry(written, bytes.subspan(entry * kIndexEntrySize).first<kIndexEntrySize>());
    posting_ = posting_->next;
    if (posting_ == nullptr) {
      ++key_;
      posting_ = AtEnd() ? nullptr : key_->postings;
      SkipEmpty();
    }
  }

 private:
  void SkipEmpty() {
    while (!AtEnd() && posting_ == nullptr) {
      ++key_;
      posting_ = AtEnd() ? nullptr : key_->postings;
    }
  }
  const FoodKey* key_;
  const Posting* posting_;
};

IndexFileFailure WriteIndexFile(os::RecordFile& file, size_t postings) {
  if (postings == 0) return IndexFileFailure::kNone;
  {
    Buffer whole(postings * kIndexEntrySize);
    if (whole.Ok()) {
      PostingCursor cursor;
      for (size_t entry = 0; !cursor.AtEnd(); ++entry) cursor.EncodeAndAdvance(whole.Span(), entry);
      return os::WriteBlock(file, whole.Span()).ok() ? IndexFileFailure::kNone : IndexFileFailure::kNotSaved;
    }
  }
  Buffer piece(kIndexBlockBytes);
  if (!piece.Ok()) return IndexFileFailure::kNoPieceBuffer;
  PostingCursor cursor;
  while (!cursor.AtEnd()) {
    size_t entries = 0;
    for (; !cursor.AtEnd() && entries < kIndexPieceEntries; ++entries) cursor.EncodeAndAdvance(piece.Span(), entries);
    if (!os::WriteBlock(file, piece.First(entries * kIndexEntrySize)).ok()) return IndexFileFailure::kNotSaved;
  }
  return IndexFileFailure::kNone;
}

KeySaveResult CommitPair(os::RecordFile& keys, os::RecordFile& index) {
  const PairCommit commit = CommitKeyPair(keys, index);
  switch (commit.stage) {
    case PairCommit::kDone: return {};
    case PairCommit::kIndexNotFlushed: return {KeyFileFailure::kNone, IndexFileFailure::kNotSaved};
    // The new pair may be only half in place until the next start finishes
    // it; until then the old keys count as not replaced.
    case PairCommit::kKeysNotFlushed:
    case PairCommit::kMarkerNotWritten:
    case PairCommit::kNotAllInPlace: break;
  }
  return {KeyFileFailure::kNotSaved, IndexFileFailure::kNone};
}

}  // namespace

KeyLoadResult LoadKeys() {
  uint32_t records = 0;
  if (!CountFoodRecords(foodDatabase.records, records).ok()) records = kMaxKeyedRecords;
  return LoadKeys(records);
}

KeyLoadResult LoadKeys(uint32_t recordCount) {
  FreeKeys();
  // A save that was cut short is completed first. Should that fail, the
  // pair on disk is loaded as it is and judged like any other.
  os::IgnoreFailure(FinishKeyCommit());
  const KeyLoadResult result = LoadPair(recordCount);
  // Half a list would find some foods and not others.
  if (result != kLoaded) FreeKeys();
  return result;
}

FoodKey* FindKey(std::string_view keyword) { return foodDatabase.keys.Find(keyword); }

os::Status AddRecordKeys(const FoodRecord& record) {
  foodDatabase.keys.MakeAllChains();
  const Keywords keywords = MakeKeywords(record.name);
  // The room for every posting and key is had before any is added, so a
  // failure changes nothing.
  size_t postings = 0, newKeys = 0;
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty()) continue;
    ++postings;
    const bool madeEarlier = std::find(keywords.begin(), keywords.begin() + i, keywords[i]) != keywords.begin() + i;
    if (!madeEarlier && FindKey(keywords[i]) == nullptr) ++newKeys;
  }
  if (!foodDatabase.keys.Reserve(newKeys) || !foodDatabase.keys.Postings().Reserve(postings)) return os::kNotEnoughMemory;
  for (const std::string& keyword : keywords) {
    if (keyword.empty()) continue;
    FoodKey* key = FindKey(keyword);
    if (key == nullptr) key = &foodDatabase.keys.Append(KeywordString::From(keyword));
    Posting* posting = foodDatabase.keys.Postings().Take();
    posting->recordNumber = record.filePos;
    // At the end of its chain; only the editor adds, a record at a time.
    Posting** link = &key->postings;
    while (*link != nullptr) link = &(*link)->next;
    *link = posting;
  }
  return os::kOk;
}

void RemoveRecordKeys(const Keywords& keywords, uint16_t recordNumber) {
  foodDatabase.keys.MakeAllChains();
  for (const std::string& keyword : keywords) {
    if (keyword.empty()) continue;
    FoodKey* key = FindKey(keyword);
    if (key == nullptr) continue;
    Posting* before = nullptr;
    for (Posting* posting = key->postings; posting != nullptr; before = posting, posting = posting->next) {
      if (posting->recordNumber != recordNumber) continue;
      (before == nullptr ? key->postings : before->next) = posting->next;
      foodDatabase.keys.Postings().Give(posting);
      break;
    }
    if (key->postings == nullptr) foodDatabase.keys.Remove(*key);
  }
}

KeySaveResult SaveKeys() {
  for (FoodKey& key : foodDatabase.keys) ClearMarks(key);
  const size_t keys = KeyCount();
  const size_t postings = PostingCount();
  os::RecordFile keyFile;
  os::RecordFile indexFile;
  os::NameFile(keyFile, kKeyFileName);
  os::NameFile(indexFile, kIndexFileName);

  // A pair an earlier save left half in place is completed first, so that
  // its files are not taken for leftovers; should that fail, this save
  // replaces it anyway.
  os::IgnoreFailure(FinishKeyCommit());
  KeySaveResult written;
  written.keyFile = os::CreateSafely(keyFile, 1).ok() ? WriteKeyFile(keyFile, keys) : KeyFileFailure::kNotSaved;
  // The index is written even after a key failure, as what went wrong with
  // it is part of what the user is told.
  written.indexFile =
      os::CreateSafely(indexFile, 1).ok() ? WriteIndexFile(indexFile, postings) : IndexFileFailure::kNotSaved;
  // Uncommitted rewrites are discarded when the files end.
  if (!written.ok()) return written;
  return CommitPair(keyFile, indexFile);
}

void ClearMarks(FoodKey& key) {
  for (Posting* posting = key.postings; posting != nullptr; posting = posting->next) posting->mark = 0;
}

void FreeKeys() { foodDatabase.keys.Clear(); }

size_t KeyCount() { return foodDatabase.keys.size(); }

size_t PostingCount() {
  size_t count = 0;
  for (const FoodKey& key : foodDatabase.keys)
    for (const Posting* posting = key.postings; posting != nullptr; posting = posting->next) ++count;
  return count;
}
