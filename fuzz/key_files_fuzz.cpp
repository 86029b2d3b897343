// Arbitrary bytes as a pair of key files, FOOD.WRD and FOOD.IDX. A pair
// the decoder accepts must come back the same after writing; loaded from
// the files at start-up, the same pair gives the same key list, and a pair
// the decoder refuses loads as nothing.
//
// The input: two bytes of record count (less one), two bytes of key file
// length, then the key file and the index file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "food/food_database.h"
#include "food/food_keys.h"
#include "food/key_files.h"
#include "scratch_directory.h"

namespace {

using fuzzing::Check;

bool SameTables(const KeyTable& a, const KeyTable& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!(a[k].keyword == b[k].keyword) || a[k].records != b[k].records) return false;
  return true;
}

void CheckRoundTrip(const KeyTable& table, uint32_t recordCount) {
  const std::vector<uint8_t> keysAgain = EncodeKeyFile(table);
  const std::vector<uint8_t> indexAgain = EncodeIndexFile(table);
  Check(keysAgain.size() == table.size() * kKeyEntrySize, "the key file is not one entry per key");
  Check(indexAgain.size() == CountPostings(table) * kIndexEntrySize, "the index is not one entry per posting");
  KeyTable again;
  Check(DecodeKeyFiles(keysAgain, indexAgain, recordCount, again), "a written pair does not read");
  Check(SameTables(again, table), "a pair read back is not the pair written");
}

// The key list that LoadKeys built, as a table.
KeyTable LoadedTable() {
  KeyTable table;
  for (const FoodKey& key : foodDatabase.keys) {
    Check(table.size() <= KeyCount(), "the key list runs on past its count");
    Check(FindKey(key.keyword.View()) != nullptr, "a loaded key is not found");
    KeyChain chain{key.keyword, {}};
    for (const Posting* posting = key.postings; posting != nullptr; posting = posting->next)
      chain.records.push_back(posting->recordNumber);
    table.push_back(std::move(chain));
  }
  return table;
}

void CheckLoad(std::span<const uint8_t> keyBytes, std::span<const uint8_t> indexBytes, uint32_t recordCount,
               bool decoded, const KeyTable& table) {
  fuzzing::WriteScratchFile(kKeyFileName, keyBytes);
  fuzzing::WriteScratchFile(kIndexFileName, indexBytes);
  KeyLoadResult result;
  {
    const fuzzing::InScratchDirectory inScratch;
    result = LoadKeys(recordCount);
  }
  if (result == KeyLoadResult::kLoaded) {
    Check(decoded, "a pair the decoder refuses was loaded");
    Check(SameTables(LoadedTable(), table), "the loaded key list is not the decoded pair");
    Check(PostingCount() == CountPostings(table), "the posting count is not the pair's");
  } else {
    Check(result != KeyLoadResult::kCannotOpen, "a pair just written cannot be opened");
    Check(KeyCount() == 0, "a failed load left keys");
  }
  FreeKeys();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t recordCount = static_cast<uint32_t>(data[0] | (data[1] << 8)) + 1;
  const size_t keyLength = static_cast<size_t>(data[2] | (data[3] << 8));
  const std::span<const uint8_t> rest(data + 4, size - 4);
  const size_t split = keyLength < rest.size() ? keyLength : rest.size();
  const std::span<const uint8_t> keyBytes = rest.first(split);
  const std::span<const uint8_t> indexBytes = rest.subspan(split);

  KeyTable table;
  const bool decoded = DecodeKeyFiles(keyBytes, indexBytes, recordCount, table);
  if (decoded) CheckRoundTrip(table, recordCount);
  CheckLoad(keyBytes, indexBytes, recordCount, decoded, table);
  return 0;
}
