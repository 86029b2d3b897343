#include "settings/config.h"

#include <algorithm>
#include <string>

#include "core/console.h"
#include "core/os.h"
#include "screen/user_settings.h"
#include "screen/message_box.h"
#include "screen/screen.h"

ConfigRecord configRecord;

namespace {

namespace at = config_offset;

// Each colour setting with its byte in the record.
struct ColorSlot {
  uint8_t* setting;
  uint8_t ConfigRecord::*field;
};
const std::array<ColorSlot, 10> kColorSlots = {{
    {&settings.colors.background, &ConfigRecord::background},
    {&settings.colors.titles, &ConfigRecord::titles},
    {&settings.colors.lists, &ConfigRecord::lists},
    {&settings.colors.messages, &ConfigRecord::messages},
    {&settings.colors.shadows, &ConfigRecord::shadows},
    {&settings.colors.hotLetter, &ConfigRecord::hotLetter},
    {&settings.colors.scrollBar, &ConfigRecord::scrollBar},
    {&settings.colors.menuHighlight, &ConfigRecord::menuHighlight},
    {&settings.colors.menus, &ConfigRecord::menus},
    {&settings.colors.editor, &ConfigRecord::editor},
}};

void StoreColors(ConfigRecord& record) {
  for (const ColorSlot& slot : kColorSlots) record.*slot.field = *slot.setting;
}

void TakeColors(const ConfigRecord& record) {
  for (const ColorSlot& slot : kColorSlots) *slot.setting = record.*slot.field;
}

os::Status WriteConfigFile(const ConfigRecord& record) {
  std::array<uint8_t, kConfigRecordSize> bytes{};
  WriteConfigRecord(record, bytes);
  os::RecordFile file;
  os::NameFile(file, kConfigFileName);
  os::Status code = os::CreateSafely(file, static_cast<uint16_t>(kConfigRecordSize));
  if (code == os::kOk) code = os::WriteRecord(file, bytes);
  if (code == os::kOk) code = os::Commit(file);
  os::Close(file);  // drops the temporary file when something failed
  return code;
}

// A failed save must not pass for a saved one.
void ReportSaveFailure() {
  SetMessage("Disk file error");
  WaitAndCloseMessage();
}

}  // namespace

size_t ReadConfigRecord(std::span<const uint8_t> bytes, ConfigRecord& record) {
  const size_t have = std::min(bytes.size(), kConfigRecordSize);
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
    if (at::kDataPath + 1 + length <= have) {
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
  const size_t length = std::min<size_t>(record.dataPathLength, kConfigPathCapacity);
  bytes[at::kDataPath] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) bytes[at::kDataPath + 1 + i] = static_cast<uint8_t>(record.dataPath[i]);
}

uint8_t GuardPrintSelection(uint8_t selection) { return selection <= 3 ? selection : uint8_t{0}; }

void LoadConfiguration() {
  settings.monoDisplay = IsMonochrome();

  // What the file does not hold keeps the values of a new record, except
  // the colour bytes, which get the defaults: a monochrome display writes
  // them back and must not store black on black.
  ConfigRecord record;
  settings.colors = Palette{};
  StoreColors(record);

  size_t have = 0;
  os::RecordFile file;
  os::NameFile(file, kConfigFileName);
  if (os::OpenExisting(file, 1) == os::kOk) {
    std::array<uint8_t, kConfigRecordSize> bytes{};
    size_t done = 0;
    if (os::ReadBlock(file, bytes, done) != os::kOk) done = 0;
    os::Close(file);
    have = ReadConfigRecord(std::span<const uint8_t>(bytes).first(done), record);
  }
  configRecord = record;

  if (settings.monoDisplay) {
    settings.colors = Palette::Monochrome();
  } else {
    TakeColors(record);
  }
  const bool hasDestination = have > at::kPrintDestination;
  settings.printDestination = hasDestination ? record.printDestination : static_cast<uint8_t>(settings.monoDisplay ? 0 : 1);
  settings.printSelection = GuardPrintSelection(record.printSelection);
  settings.dataPath = std::string(record.DataPath());
}

os::Status SaveColors() {
  ShowMessage("Saving colors in file ZELVORA.CFG");
  ConfigRecord next = configRecord;
  StoreColors(next);
  const os::Status code = WriteConfigFile(next);
  if (code != os::kOk) {
    ReportSaveFailure();
    return code;
  }
  configRecord = next;
  CloseMessage();
  return code;
}

os::Status SaveOptions() {
  ShowMessage("Saving options...");
  ConfigRecord next = configRecord;
  next.optionsSaved = 1;
  next.printSelection = settings.printSelection;
  next.printDestination = settings.printDestination;
  // A monochrome display keeps the colours the file holds for a colour one.
  if (!settings.monoDisplay) StoreColors(next);
  // A path too long for the record is never stored cut to another path.
  if (settings.dataPath.size() <= kConfigPathCapacity) {
    next.dataPath = {};
    next.dataPathLength = static_cast<uint8_t>(settings.dataPath.size());
    std::copy(settings.dataPath.begin(), settings.dataPath.end(), next.dataPath.begin());
  }
  const os::Status code = WriteConfigFile(next);
  if (code != os::kOk) {
    ReportSaveFailure();
    return code;
  }
  configRecord = next;
  console::Wait(100);
  CloseMessage();
  return code;
}
