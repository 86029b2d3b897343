#include "food/food_keys.h"

#include <algorithm>
#include <array>

#include "core/memory.h"
#include "core/os.h"
#include "screen/fatal_error.h"
#include "screen/message_box.h"

FoodKey keyList{&keyList, &keyList, {}, nullptr};

namespace {

constexpr std::string_view kCannotOpen = "Can't open key files";
constexpr std::string_view kKeyFileError = "Key file error. Run idxbld";
constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kNoPieceBuffer = "Insufficient RAM to make tables. Exit and run idxbld";
constexpr std::string_view kKeyPieceError = "Error writing to Key file. Exit program and run idxbld";
constexpr std::string_view kKeyFileSaveError = "Error saving keys. Exit program and run idxbld";
constexpr std::string_view kIndexSaveError = "Error saving Index file. Exit program and run idxbld";

// Blocks of the index file read when memory is short.
constexpr size_t kIndexBlockBytes = kIndexPieceEntries * kIndexEntrySize;
constexpr size_t kKeyPieceBytes = kKeyPieceEntries * kKeyEntrySize;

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

void Report(std::string_view message) {
  ShowMessage(message);
  WaitAndCloseMessage();
}

void LinkKeyAtEnd(FoodKey* key) {
  key->next = &keyList;
  key->prev = keyList.prev;
  keyList.prev->next = key;
  keyList.prev = key;
}

void UnlinkKey(FoodKey* key) {
  key->prev->next = key->next;
  key->next->prev = key->prev;
}

void FreeChain(Posting* posting) {
  while (posting != nullptr) {
    Posting* next = posting->next;
    memory::Delete(posting);
    posting = next;
  }
}

void AppendPosting(FoodKey& key, Posting* posting) {
  Posting** link = &key.postings;
  while (*link != nullptr) link = &(*link)->next;
  *link = posting;
}

// --- Loading -------------------------------------------------------------

struct KeyFilePair {
  os::RecordFile keys;
  os::RecordFile index;
};

// Why a load stopped; each ends the program with its message.
enum LoadOutcome { kLoaded, kCannotOpenFiles, kDamagedFiles, kNoMemory };

// Called only once every buffer is given back.
[[noreturn]] void StopLoading(KeyFilePair& files, LoadOutcome outcome) {
  FreeKeys();
  os::Close(files.keys);
  os::Close(files.index);
  switch (outcome) {
    case kCannotOpenFiles: FatalError(kCannotOpen);
    case kNoMemory: FatalErrorWithStatus(kOutOfMemory, 1);
    case kLoaded:
    case kDamagedFiles: break;
  }
  FatalError(kKeyFileError);
}

// Bytes read into `buffer`; a read stops early at the end of the file.
bool ReadBytes(os::RecordFile& file, std::span<uint8_t> buffer, size_t& got) {
  got = 0;
  if (buffer.empty()) return true;
  return os::ReadBlock(file, buffer, got) == os::kOk;
}

// The keys of one part of the key file; a partial entry at its end is
// left out.
bool AppendKeys(std::span<const uint8_t> bytes) {
  for (size_t entry = 0; entry < bytes.size() / kKeyEntrySize; ++entry) {
    FoodKey* key = memory::New<FoodKey>();
    if (key == nullptr) return false;
    key->keyword = DecodeKeyEntry(KeyEntryAt(bytes, entry));
    LinkKeyAtEnd(key);
  }
  return true;
}

LoadOutcome LoadKeyEntries(os::RecordFile& file, uint64_t fileBytes) {
  const size_t bytes = static_cast<size_t>(fileBytes);
  // One buffer when the nodes still find room beside it, else two halves.
  const bool onePiece = memory::FreeMemory() / 2 >= bytes;
  if (!onePiece && memory::LargestBlock() <= bytes) return kNoMemory;
  const size_t firstPart = onePiece ? bytes : bytes / 2 / kKeyEntrySize * kKeyEntrySize;
  const size_t secondPart = bytes - firstPart;
  Buffer buffer(std::max(firstPart, secondPart));
  if (!buffer.Ok()) return kNoMemory;
  for (size_t part : {firstPart, secondPart}) {
    size_t got = 0;
    if (!ReadBytes(file, buffer.First(part), got)) return kDamagedFiles;
    if (!AppendKeys(buffer.First(got))) return kNoMemory;
  }
  return kLoaded;
}

// Follows the chains in file order, the current key moving on after each
// flagged entry.
class PostingLoader {
 public:
  explicit PostingLoader(uint32_t recordCount) : tracker_(KeyCount(), recordCount), current_(keyList.next) {}

  LoadOutcome Take(std::span<const uint8_t> bytes) {
    for (size_t entry = 0; entry < bytes.size() / kIndexEntrySize; ++entry) {
      const IndexEntry read = DecodeIndexEntry(IndexEntryAt(bytes, entry));
      size_t keyIndex = 0;
      if (!tracker_.Take(read, keyIndex)) return kDamagedFiles;
      if (keyIndex != currentIndex_) {
        current_ = current_->next;
        currentIndex_ = keyIndex;
        tail_ = nullptr;
      }
      Posting* posting = memory::New<Posting>();
      if (posting == nullptr) return kNoMemory;
      posting->recordNumber = read.recordNumber;
      if (tail_ == nullptr)
        current_->postings = posting;
      else
        tail_->next = posting;
      tail_ = posting;
    }
    return kLoaded;
  }
  bool Complete() const { return tracker_.AllKeysFilled(); }

 private:
  ChainTracker tracker_;
  FoodKey* current_;
  size_t currentIndex_ = 0;
  Posting* tail_ = nullptr;
};

LoadOutcome LoadPostings(os::RecordFile& file, uint64_t fileBytes, uint32_t recordCount) {
  const size_t bytes = static_cast<size_t>(fileBytes);
  const bool onePiece = memory::FreeMemory() / 2 >= bytes;
  if (!onePiece && memory::LargestBlock() <= kIndexBlockBytes) return kNoMemory;
  Buffer buffer(onePiece ? bytes : kIndexBlockBytes);
  if (!buffer.Ok()) return kNoMemory;
  PostingLoader loader(recordCount);
  for (;;) {
    size_t got = 0;
    if (!ReadBytes(file, buffer.Span(), got)) return kDamagedFiles;
    const LoadOutcome taken = loader.Take(buffer.First(got));
    if (taken != kLoaded) return taken;
    if (onePiece || got < buffer.Span().size()) break;
  }
  return loader.Complete() ? kLoaded : kDamagedFiles;
}

// --- Saving --------------------------------------------------------------

void EncodeKeyAt(const FoodKey& key, std::span<uint8_t> bytes, size_t entry) {
  EncodeKeyEntry(key.keyword, bytes.subspan(entry * kKeyEntrySize).first<kKeyEntrySize>());
}

bool WriteKeyFile(os::RecordFile& file, size_t keys) {
  if (keys == 0) return true;
  {
    Buffer whole(keys * kKeyEntrySize);
    if (whole.Ok()) {
      size_t entry = 0;
      for (FoodKey* key = keyList.next; key != &keyList; key = key->next) EncodeKeyAt(*key, whole.Span(), entry++);
      if (os::WriteBlock(file, whole.Span()) == os::kOk) return true;
      Report(kKeyFileSaveError);
      return false;
    }
  }
  Buffer piece(kKeyPieceBytes);
  if (!piece.Ok()) {
    Report(kNoPieceBuffer);
    return false;
  }
  FoodKey* key = keyList.next;
  while (key != &keyList) {
    size_t entries = 0;
    for (; key != &keyList && entries < kKeyPieceEntries; key = key->next) EncodeKeyAt(*key, piece.Span(), entries++);
    if (os::WriteBlock(file, piece.First(entries * kKeyEntrySize)) != os::kOk) {
      // Nothing after a failed piece would make the file usable.
      Report(kKeyPieceError);
      return false;
    }
  }
  return true;
}

// Walks the postings chain by chain in key order.
class PostingCursor {
 public:
  PostingCursor() : key_(keyList.next), posting_(key_ != &keyList ? key_->postings : nullptr) { SkipEmpty(); }
  bool AtEnd() const { return key_ == &keyList; }
  // Encodes the current posting with its end flag and moves on.
  void EncodeAndAdvance(std::span<uint8_t> bytes, size_t entry) {
    const IndexEntry written{posting_->recordNumber, posting_->next == nullptr};
    EncodeIndexEntry(written, bytes.subspan(entry * kIndexEntrySize).first<kIndexEntrySize>());
    posting_ = posting_->next;
    if (posting_ == nullptr) {
      key_ = key_->next;
      posting_ = AtEnd() ? nullptr : key_->postings;
      SkipEmpty();
    }
  }

 private:
  void SkipEmpty() {
    while (!AtEnd() && posting_ == nullptr) {
      key_ = key_->next;
      posting_ = AtEnd() ? nullptr : key_->postings;
    }
  }
  FoodKey* key_;
  Posting* posting_;
};

bool WriteIndexFile(os::RecordFile& file, size_t postings) {
  if (postings == 0) return true;
  {
    Buffer whole(postings * kIndexEntrySize);
    if (whole.Ok()) {
      PostingCursor cursor;
      for (size_t entry = 0; !cursor.AtEnd(); ++entry) cursor.EncodeAndAdvance(whole.Span(), entry);
      if (os::WriteBlock(file, whole.Span()) == os::kOk) return true;
      Report(kIndexSaveError);
      return false;
    }
  }
  Buffer piece(kIndexBlockBytes);
  if (!piece.Ok()) {
    Report(kOutOfMemory);
    return false;
  }
  PostingCursor cursor;
  while (!cursor.AtEnd()) {
    size_t entries = 0;
    for (; !cursor.AtEnd() && entries < kIndexPieceEntries; ++entries) cursor.EncodeAndAdvance(piece.Span(), entries);
    if (os::WriteBlock(file, piece.First(entries * kIndexEntrySize)) != os::kOk) {
      Report(kIndexSaveError);
      return false;
    }
  }
  return true;
}

// Puts both new files in place. Should the second rename fail, the first
// new file is removed again: a missing pair is reported at the next start,
// a mismatched one could go unnoticed.
bool CommitPair(os::RecordFile& keys, os::RecordFile& index) {
  if (os::Commit(index) != os::kOk) {
    os::Discard(keys);
    Report(kIndexSaveError);
    return false;
  }
  if (os::Commit(keys) != os::kOk) {
    os::Close(index);
    os::IgnoreFailure(os::Erase(index));
    Report(kKeyFileSaveError);
    return false;
  }
  return true;
}

}  // namespace

void LoadKeys() {
  uint32_t records = 0;
  if (CountFoodRecords(foodFile, records) != os::kOk) records = kMaxKeyedRecords;
  LoadKeys(records);
}

void LoadKeys(uint32_t recordCount) {
  FreeKeys();
  KeyFilePair files;
  os::NameFile(files.keys, kKeyFileName);
  os::NameFile(files.index, kIndexFileName);
  if (os::OpenExisting(files.keys, 1) != os::kOk) StopLoading(files, kCannotOpenFiles);
  uint64_t keyBytes = 0;
  if (os::SizeInBytes(files.keys, keyBytes) != os::kOk) StopLoading(files, kDamagedFiles);
  if (keyBytes != 0) {
    if (os::OpenExisting(files.index, 1) != os::kOk) StopLoading(files, kCannotOpenFiles);
    uint64_t indexBytes = 0;
    if (os::SizeInBytes(files.index, indexBytes) != os::kOk) StopLoading(files, kDamagedFiles);
    LoadOutcome outcome = LoadKeyEntries(files.keys, keyBytes);
    if (outcome == kLoaded) outcome = LoadPostings(files.index, indexBytes, recordCount);
    if (outcome != kLoaded) StopLoading(files, outcome);
  }
  os::Close(files.keys);
  os::Close(files.index);
}

FoodKey* FindKey(std::string_view keyword) {
  for (FoodKey* key = keyList.next; key != &keyList; key = key->next)
    if (key->keyword.View() == keyword) return key;
  return nullptr;
}

bool AddRecordKeys(const FoodRecord& record) {
  const Keywords keywords = MakeKeywords(record.name);
  // Every node is had before any is linked, so a failure changes nothing.
  std::array<Posting*, 3> postings{};
  std::array<FoodKey*, 3> newKeys{};
  bool haveAll = true;
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty()) continue;
    postings[i] = memory::New<Posting>();
    haveAll = haveAll && postings[i] != nullptr;
    const bool madeEarlier = std::find(keywords.begin(), keywords.begin() + i, keywords[i]) != keywords.begin() + i;
    if (!madeEarlier && FindKey(keywords[i]) == nullptr) {
      newKeys[i] = memory::New<FoodKey>();
      haveAll = haveAll && newKeys[i] != nullptr;
    }
  }
  if (!haveAll) {
    for (Posting* posting : postings) memory::Delete(posting);
    for (FoodKey* key : newKeys) memory::Delete(key);
    Report(kOutOfMemory);
    return false;
  }
  for (size_t i = 0; i < keywords.size(); ++i) {
    if (keywords[i].empty()) continue;
    postings[i]->recordNumber = record.filePos;
    FoodKey* key = FindKey(keywords[i]);
    if (key == nullptr) {
      key = newKeys[i];
      key->keyword = KeywordString::From(keywords[i]);
      LinkKeyAtEnd(key);
    }
    AppendPosting(*key, postings[i]);
  }
  return true;
}

void RemoveRecordKeys(const Keywords& keywords, uint16_t recordNumber) {
  for (const std::string& keyword : keywords) {
    if (keyword.empty()) continue;
    FoodKey* key = FindKey(keyword);
    if (key == nullptr) continue;
    for (Posting** link = &key->postings; *link != nullptr; link = &(*link)->next) {
      if ((*link)->recordNumber != recordNumber) continue;
      Posting* found = *link;
      *link = found->next;
      memory::Delete(found);
      break;
    }
    if (key->postings == nullptr) {
      UnlinkKey(key);
      memory::Delete(key);
    }
  }
}

bool SaveKeys() {
  for (FoodKey* key = keyList.next; key != &keyList; key = key->next) ClearMarks(*key);
  const size_t keys = KeyCount();
  const size_t postings = PostingCount();
  os::RecordFile keyFile;
  os::RecordFile indexFile;
  os::NameFile(keyFile, kKeyFileName);
  os::NameFile(indexFile, kIndexFileName);

  bool keysWritten = os::CreateSafely(keyFile, 1) == os::kOk;
  if (keysWritten)
    keysWritten = WriteKeyFile(keyFile, keys);
  else
    Report(kKeyFileSaveError);
  // The index is written even after a key failure, as its messages are
  // part of telling the user what went wrong.
  bool indexWritten = os::CreateSafely(indexFile, 1) == os::kOk;
  if (indexWritten)
    indexWritten = WriteIndexFile(indexFile, postings);
  else
    Report(kIndexSaveError);

  bool saved = false;
  if (keysWritten && indexWritten) {
    saved = CommitPair(keyFile, indexFile);
  } else {
    os::Discard(keyFile);
    os::Discard(indexFile);
  }
  os::Close(keyFile);
  os::Close(indexFile);
  return saved;
}

void ClearMarks(FoodKey& key) {
  for (Posting* posting = key.postings; posting != nullptr; posting = posting->next) posting->mark = 0;
}

void FreeKeys() {
  FoodKey* key = keyList.next;
  while (key != &keyList) {
    FoodKey* next = key->next;
    FreeChain(key->postings);
    memory::Delete(key);
    key = next;
  }
  keyList.next = keyList.prev = &keyList;
}

size_t KeyCount() {
  size_t count = 0;
  for (FoodKey* key = keyList.next; key != &keyList; key = key->next) ++count;
  return count;
}

size_t PostingCount() {
  size_t count = 0;
  for (FoodKey* key = keyList.next; key != &keyList; key = key->next)
    for (Posting* posting = key->postings; posting != nullptr; posting = posting->next) ++count;
  return count;
}
