/*
 * Moves the program's settings between the live settings object, a ConfigRecord in memory and the
 * fixed byte layout of zelvora.cfg. Loading decodes the bytes over a default record and then
 * applies it to the settings, so a short file still gives a complete configuration. Saving goes
 * the other way: a copy of configRecord is overlaid with the current settings, encoded and
 * written, and only a successful write replaces configRecord. The overlay starts from the last
 * loaded record, so LoadConfiguration has to run before a save, or the untouched fields would be
 * written as zeros.
 */
#include "settings/config.h"

#include <algorithm>
#include <string>

#include "core/os.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

ConfigRecord configRecord;

namespace {

namespace at = config_offset;

// Each colour role with its byte in the record.
struct ColorSlot {
  uint8_t Palette::*color;
  uint8_t ConfigRecord::*field;
};
// PutColors and TakeColors both walk this table, so the two directions can't disagree. A new
// colour needs a row here and also its own line in ReadConfigRecord and WriteConfigRecord, which
// don't use the table.
constexpr std::array<ColorSlot, 10> kColorSlots = {{
    {&Palette::background, &ConfigRecord::background},
    {&Palette::titles, &ConfigRecord::titles},
    {&Palette::lists, &ConfigRecord::lists},
    {&Palette::messages, &ConfigRecord::messages},
    {&Palette::shadows, &ConfigRecord::shadows},
    {&Palette::hotLetter, &ConfigRecord::hotLetter},
    {&Palette::scrollBar, &ConfigRecord::scrollBar},
    {&Palette::menuHighlight, &ConfigRecord::menuHighlight},
    {&Palette::menus, &ConfigRecord::menus},
    {&Palette::editor, &ConfigRecord::editor},
}};

void PutColors(const Palette& colors, ConfigRecord& record) {
  for (const ColorSlot& slot : kColorSlots) record.*slot.field = colors.*slot.color;
}

void TakeColors(const ConfigRecord& record, Palette& colors) {
  for (const ColorSlot& slot : kColorSlots) colors.*slot.color = record.*slot.field;
}

// configRecord takes the record once it is in the file.
os::Status WriteAndKeep(const ConfigRecord& record) {
  const os::Status status = WriteConfigFile(record);
  if (status.ok()) configRecord = record;
  return status;
}

}  // namespace

size_t ReadConfigRecord(std::span<const uint8_t> bytes, ConfigRecord& record) {
  const size_t have = std::min(bytes.size(), kConfigRecordSize);
  // Each field is tested on its own, so a file cut short fills just its leading fields. With 5
  // bytes, offsets 0 to 4 are read, up to messages, and shadows onward keep what the caller put
  // there.
  auto byteAt = [&](size_t offset, uint8_t& field) {
    if (offset < have) field = bytes[offset];
  };
  byteAt(at::kOptionsSaved, record.optionsSaved);
  byteAt(at::kBackground, record.background);
  byteAt(at::kTitles, record.titles);
  byteAt(at::kLists, record.lists);
  byteAt(at::kMessages, record.messages);
  byteAt(at::kShadows, record.shadows);
  byteAt(at::kHotLetter, record.hotLetter);
  byteAt(at::kScrollBar, record.scrollBar);
  byteAt(at::kMenuHighlight, record.menuHighlight);
  byteAt(at::kMenus, record.menus);
  byteAt(at::kEditor, record.editor);
  byteAt(at::kReserved, record.reserved);
  byteAt(at::kPrintDestination, record.printDestination);
  byteAt(at::kPrintSelection, record.printSelection);
  if (at::kDataPath < have) {
    const size_t length = std::min<size_t>(bytes[at::kDataPath], kConfigPathCapacity);
    // The length byte and the whole text must be present. With 20 bytes and a length of 10 the
    // text would end at 14 + 1 + 10 = 25, so the earlier path stays.
    if (at::kDataPath + 1 + length <= have) {
      // Cleared first because record equality compares the whole array, including characters past
      // the length.
      record.dataPath = {};
      record.dataPathLength = static_cast<uint8_t>(length);
      for (size_t i = 0; i < length; ++i) record.dataPath[i] = static_cast<char>(bytes[at::kDataPath + 1 + i]);
    }
  }
  return have;
}

void WriteConfigRecord(const ConfigRecord& record, std::span<uint8_t, kConfigRecordSize> bytes) {
  std::fill(bytes.begin(), bytes.end(), uint8_t{0});
  bytes[at::kOptionsSaved] = record.optionsSaved;
  bytes[at::kBackground] = record.background;
  bytes[at::kTitles] = record.titles;
  bytes[at::kLists] = record.lists;
  bytes[at::kMessages] = record.messages;
  bytes[at::kShadows] = record.shadows;
  bytes[at::kHotLetter] = record.hotLetter;
  bytes[at::kScrollBar] = record.scrollBar;
  bytes[at::kMenuHighlight] = record.menuHighlight;
  bytes[at::kMenus] = record.menus;
  bytes[at::kEditor] = record.editor;
  bytes[at::kReserved] = record.reserved;
  bytes[at::kPrintDestination] = record.printDestination;
  bytes[at::kPrintSelection] = record.printSelection;
  // The length field can hold up to 255, so it is capped here to keep the loop inside both arrays.
  const size_t length = std::min<size_t>(record.dataPathLength, kConfigPathCapacity);
  bytes[at::kDataPath] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) bytes[at::kDataPath + 1 + i] = static_cast<uint8_t>(record.dataPath[i]);
}

uint8_t GuardPrintSelection(uint8_t selection) { return selection <= 3 ? selection : uint8_t{0}; }

ConfigRecord DefaultConfigRecord() {
  ConfigRecord record;
  PutColors(Palette{}, record);
  return record;
}

os::Result<StoredConfig> ReadConfigFile() {
  os::RecordFile file;
  os::NameFile(file, kConfigFileName);
  if (const os::Status opened = os::OpenExisting(file, 1); !opened.ok()) return opened;
  std::array<uint8_t, kConfigRecordSize> bytes{};
  size_t done = 0;
  if (const os::Status read = os::ReadBlock(file, bytes, done); !read.ok()) return read;
  // A short read is no error: the defaults stand in for the rest, and bytesHeld tells
  // ApplyConfiguration where the file ended.
  StoredConfig stored{DefaultConfigRecord(), 0};
  stored.bytesHeld = ReadConfigRecord(std::span<const uint8_t>(bytes).first(done), stored.record);
  return stored;
}

void ApplyConfiguration(const StoredConfig& stored) {
  const ConfigRecord& record = stored.record;
  configRecord = record;
  // Set first, since the palette and the default print destination below both depend on it.
  settings.monoDisplay = IsMonochrome();
  if (settings.monoDisplay) {
    settings.colors = Palette::Monochrome();
  } else {
    TakeColors(record, settings.colors);
  }
  // An offset is held only if the count exceeds it: 12 bytes end at offset 11, so the destination
  // falls back to 0 on monochrome or 1 on colour; 13 bytes include it.
  const bool hasDestination = stored.bytesHeld > at::kPrintDestination;
  settings.printDestination = hasDestination ? record.printDestination : static_cast<uint8_t>(settings.monoDisplay ? 0 : 1);
  // Only the live setting is guarded; configRecord keeps the byte as loaded.
  settings.printSelection = GuardPrintSelection(record.printSelection);
  settings.dataPath = std::string(record.DataPath());
}

os::Status LoadConfiguration() {
  os::Result<StoredConfig> stored = ReadConfigFile();
  ApplyConfiguration(stored.ok() ? *stored : StoredConfig{DefaultConfigRecord(), 0});
  return stored.status();
}

os::Status WriteConfigFile(const ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  WriteConfigRecord(record, bytes);
  os::RecordFile file;  // an uncommitted rewrite is dropped when it closes
  os::NameFile(file, kConfigFileName);
  os::Status status = os::CreateSafely(file, static_cast<uint16_t>(kConfigRecordSize));
  // Each step runs only if the one before succeeded, so status carries the first failure and a
  // partial write is never committed.
  if (status.ok()) status = os::WriteRecord(file, bytes);
  if (status.ok()) status = os::Commit(file);
  return status;
}

ConfigRecord WithCurrentColors(ConfigRecord record) {
  PutColors(settings.colors, record);
  return record;
}

ConfigRecord WithCurrentOptions(ConfigRecord record) {
  record.optionsSaved = 1;
  record.printSelection = settings.printSelection;
  record.printDestination = settings.printDestination;
  // A monochrome display keeps the colours the file holds for a colour one.
  if (!settings.monoDisplay) PutColors(settings.colors, record);
  // A path too long for the record is never stored cut to another path.
  if (settings.dataPath.size() <= kConfigPathCapacity) {
    record.dataPath = {};
    // The size check above makes the narrowing cast and the copy below fit; when it fails, the
    // record keeps its previous path.
    record.dataPathLength = static_cast<uint8_t>(settings.dataPath.size());
    std::copy(settings.dataPath.begin(), settings.dataPath.end(), record.dataPath.begin());
  }
  return record;
}

os::Status StoreColors() { return WriteAndKeep(WithCurrentColors(configRecord)); }

os::Status StoreOptions() { return WriteAndKeep(WithCurrentOptions(configRecord)); }
