// Arbitrary bytes as ZELVORA.CFG. A record must read back the same after
// writing; read from the file, it is the defaults overlaid with the fields
// the bytes hold whole, and applied it gives settings in their ranges.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "scratch_directory.h"
#include "screen/user_settings.h"
#include "settings/config.h"

namespace {

using fuzzing::Check;

void CheckRecordRoundTrip(std::span<const uint8_t> bytes) {
  ConfigRecord record;
  ReadConfigRecord(bytes, record);
  std::array<uint8_t, kConfigRecordSize> written{};
  WriteConfigRecord(record, written);
  ConfigRecord again;
  Check(ReadConfigRecord(written, again) == kConfigRecordSize, "a written record does not read whole");
  Check(again == record, "a configuration read back is not the one written");
}

void CheckFileRead(std::span<const uint8_t> bytes) {
  fuzzing::WriteScratchFile("zelvora.cfg", bytes);
  const fuzzing::InScratchDirectory inScratch;
  const os::Result<StoredConfig> stored = ReadConfigFile();
  Check(stored.ok(), "a configuration file just written does not read");
  ConfigRecord expected = DefaultConfigRecord();
  const size_t held = ReadConfigRecord(bytes.first(std::min(bytes.size(), kConfigRecordSize)), expected);
  Check(stored->record == expected && stored->bytesHeld == held, "the file read is not the bytes it holds");

  ApplyConfiguration(*stored);
  Check(settings.printSelection <= 3, "a print selection out of range was applied");
  Check(settings.dataPath.size() <= kConfigPathCapacity && settings.dataPath == stored->record.DataPath(),
        "the data path applied is not the file's");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  CheckRecordRoundTrip(bytes);
  CheckFileRead(bytes);
  return 0;
}
