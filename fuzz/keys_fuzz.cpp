// Arbitrary bytes as a FOOD.WRD / FOOD.IDX pair: the reader must never
// crash, and a pair it accepts must come back the same after writing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "food/key_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  // Two bytes of record count, two bytes of key file length, then the files.
  const uint32_t recordCount = static_cast<uint32_t>(data[0] | (data[1] << 8)) + 1;
  const size_t keyLength = static_cast<size_t>(data[2] | (data[3] << 8));
  std::span<const uint8_t> rest(data + 4, size - 4);
  const size_t split = keyLength < rest.size() ? keyLength : rest.size();
  const std::span<const uint8_t> keyBytes = rest.first(split);
  const std::span<const uint8_t> indexBytes = rest.subspan(split);

  KeyTable table;
  if (!DecodeKeyFiles(keyBytes, indexBytes, recordCount, table)) return 0;
  const std::vector<uint8_t> keysAgain = EncodeKeyFile(table);
  const std::vector<uint8_t> indexAgain = EncodeIndexFile(table);
  if (keysAgain.size() != table.size() * kKeyEntrySize) std::abort();
  if (indexAgain.size() != CountPostings(table) * kIndexEntrySize) std::abort();
  KeyTable again;
  if (!DecodeKeyFiles(keysAgain, indexAgain, recordCount, again)) std::abort();
  if (again.size() != table.size()) std::abort();
  for (size_t k = 0; k < table.size(); ++k)
    if (!(again[k].keyword == table[k].keyword) || again[k].records != table[k].records) std::abort();
  return 0;
}
