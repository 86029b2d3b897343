// The configuration file zelvora.cfg: one 94-byte record with the ten
// screen colours, the print options and the directory of the data files.
// It is read once at start-up and rewritten whole by the two save commands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/result.h"

inline constexpr size_t kConfigRecordSize = 94;
inline constexpr size_t kConfigPathCapacity = 79;
inline constexpr std::string_view kConfigFileName = "zelvora.cfg";

// The fields in file order; the colours are not in the colour dialog's order.
struct ConfigRecord {
  uint8_t optionsSaved = 0;  // 1 once "Save options" has written the record
  uint8_t background = 0;
  uint8_t titles = 0;
  uint8_t lists = 0;
  uint8_t messages = 0;
  uint8_t shadows = 0;
  uint8_t hotLetter = 0;
  uint8_t scrollBar = 0;
  uint8_t menuHighlight = 0;
  uint8_t menus = 0;
  uint8_t editor = 0;
  uint8_t reserved = 0;  // kept as loaded
  uint8_t printDestination = 0;
  uint8_t printSelection = 0;
  uint8_t dataPathLength = 0;
  std::array<char, kConfigPathCapacity> dataPath{};

  std::string_view DataPath() const { return {dataPath.data(), dataPathLength}; }
  friend bool operator==(const ConfigRecord&, const ConfigRecord&) = default;
};

namespace config_offset {
inline constexpr size_t kOptionsSaved = 0, kBackground = 1, kTitles = 2, kLists = 3, kMessages = 4, kShadows = 5,
                        kHotLetter = 6, kScrollBar = 7, kMenuHighlight = 8, kMenus = 9, kEditor = 10,
                        kReserved = 11, kPrintDestination = 12, kPrintSelection = 13, kDataPath = 14;
}  // namespace config_offset
static_assert(config_offset::kDataPath + 1 + kConfigPathCapacity == kConfigRecordSize);

// The record as last read or written; all zero until the configuration is
// loaded. The print command takes its saved options from here.
extern ConfigRecord configRecord;

// Reads the fields that lie whole within the bytes (at most the first 94);
// the others keep the values they had. A path whose text runs past the
// bytes is not read; a length byte above 79 is read as 79. Gives the
// number of bytes looked at.
size_t ReadConfigRecord(std::span<const uint8_t> bytes, ConfigRecord& record);
// The bytes after the path's text are written as 0.
void WriteConfigRecord(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> bytes);

// A print selection outside 0 to 3 (80h to FFh count as negative) is 0.
uint8_t GuardPrintSelection(uint8_t selection);

// What zelvora.cfg gave: the record, over the defaults for what the file
// does not hold, and how many of its bytes the file held.
struct StoredConfig {
  ConfigRecord record;
  size_t bytesHeld = 0;
};

// A new record with the default colours: a monochrome display writes the
// colour bytes back and must not store black on black.
ConfigRecord DefaultConfigRecord();

// Reads zelvora.cfg in the current directory (found whatever the case of
// its name) over the default record. A file that cannot be opened or read
// gives its error code.
os::Result<StoredConfig> ReadConfigFile();

// Sets monoDisplay, the colours, the print options and dataPath from what
// the file gave, and keeps the record in configRecord. On a monochrome
// display the colours are the monochrome ones and the file's colour bytes
// are only kept, to be written back unchanged.
void ApplyConfiguration(const StoredConfig& stored);

// Reads the file and applies it; without a readable file the defaults are
// applied and the read's error code comes back. Nothing is shown.
os::Status LoadConfiguration();

// Writes the record whole through a temporary file and a rename, so a
// failed write leaves the old file as it was. Nothing is shown.
os::Status WriteConfigFile(const ConfigRecord& record);

// The colours go into the record; its other bytes stay as last loaded or
// saved.
ConfigRecord WithCurrentColors(ConfigRecord record);
// Marks the options saved and stores the print options, the data path and
// (on a colour display) the colours.
ConfigRecord WithCurrentOptions(ConfigRecord record);

// The record with the current colours, or options, written to the file;
// configRecord takes it only once it is written. Nothing is shown.
os::Status StoreColors();
os::Status StoreOptions();
