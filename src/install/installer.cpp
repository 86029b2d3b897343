#include "install/installer.h"

#include <array>
#include <span>

#include "core/console.h"
#include "core/os_permissions.h"
#include "screen/line_input.h"
#include "screen/screen.h"

std::string distributionDirectory;
std::vector<FoodRecord> keptRecords;
bool hadOld = false;
KeyBuilderRunner runKeyBuilder = RunKeyBuilderProgram;

namespace {

constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint8_t kPlainAttr = 0x07;  // light grey on black
constexpr uint8_t kBarAttr = 0x70;    // black on light grey

constexpr int kBarRow = 8, kBarLeft = 16, kBarWidth = 49, kMessageColumn = 18;
constexpr int kBoxLeft = 16, kBoxTop = 9, kBoxBottom = 15, kBoxInside = 47;
constexpr int kTitleRow = 16;
constexpr int kAreaLeft = 18, kAreaTop = 10, kAreaRight = 63, kAreaBottom = 14;
constexpr int kCopiedColumn = 17;
constexpr size_t kCopyBlockBytes = 8192;

void UseWorkArea() { SetTextWindow(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom); }
void UseWholeScreen() { SetTextWindow(1, 1, console::kColumns, console::kRows); }

void UsePlainColours() {
  console::SetTextAttr(kPlainAttr);
  currentAttr = kPlainAttr;
}

// One key; an extended key's scan code is read with it and the key gives 0.
uint8_t ReadKey() {
  const uint8_t ch = console::ReadKeyByte();
  if (ch == 0) console::ReadKeyByte();
  return ch;
}

uint8_t UpperCase(uint8_t ch) { return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 'a' + 'A') : ch; }

// A failure the user has to see: the message, a key, and the bar cleared.
void ReportFailure(std::string_view text) {
  ShowInstallMessage(text);
  ReadKey();
  ShowInstallMessage("");
}

void ReportReadFailure(std::string_view name) { ReportFailure("Unable to read " + std::string(name) + ". Press any key"); }

void ReportWriteFailure(std::string_view name, os::Status error) {
  if (error == os::kDiskFull) {
    ReportFailure("Insufficient disk space. Press any key");
  } else {
    ReportFailure("Unable to write " + std::string(name) + ". Press any key");
  }
}

bool IsKeyFile(std::string_view name) { return name == "FOOD.IDX" || name == "FOOD.WRD"; }

// Installing into the directory the files come from would copy the food
// file onto itself and then add the user's records to it a second time.
bool IsDistributionDirectory() {
  const std::string here = os::CurrentDirectory();
  if (here.empty() || distributionDirectory.empty()) return false;
  if (os::ChangeDirectory(distributionDirectory) != os::kOk) return false;
  const std::string there = os::CurrentDirectory();
  os::IgnoreFailure(os::ChangeDirectory(here));  // it was current a moment ago
  return here == there;
}

}  // namespace

bool RunKeyBuilderProgram(const std::string& program) {
  int status = 0;
  console::Suspend();
  const os::Status error = os::RunProgram(program, {"INSTALL"}, status);
  console::Resume();
  return error == os::kOk && status == 0;
}

void ShowInstallMessage(std::string_view text) {
  const uint8_t saved = currentAttr;
  currentAttr = kBarAttr;
  PutText(kBarLeft, kBarRow, std::string(kBarWidth, ' '));
  // Kept inside the bar: a longer text would run on into the box.
  const size_t room = static_cast<size_t>(kBarLeft + kBarWidth - kMessageColumn);
  if (!text.empty()) PutText(kMessageColumn, kBarRow, text.substr(0, room));
  currentAttr = saved;
}

void DrawBanner() {
  const std::string border(kBoxInside, frame::kDoubleHorizontal);
  PutText(kBoxLeft, kBoxTop, frame::kDoubleTopLeft + border + frame::kDoubleTopRight);
  const std::string side = frame::kDoubleVertical + std::string(kBoxInside, ' ') + frame::kDoubleVertical;
  for (int row = kBoxTop + 1; row < kBoxBottom; ++row) PutText(kBoxLeft, row, side);
  PutText(kBoxLeft, kBoxBottom, frame::kDoubleBottomLeft + border + frame::kDoubleBottomRight);
  PutText(kBoxLeft, kTitleRow, "  Zelvora Installation Program");
  UseWorkArea();
}

std::string AskDestination() {
  console::GotoXY(1, 1);
  console::WriteText("Are you installing on a hard drive?  Y/N  ");
  for (;;) {
    switch (UpperCase(ReadKey())) {
      case 'Y':
        return AskHardDiskPath();
      case 'N':
        return AskDriveB();
      case kEsc:
        return {};
      default:
        break;
    }
  }
}

// The machine has one diskette drive, so there is no drive B to install on.
std::string AskDriveB() {
  console::ClearWindow();
  ShowInstallMessage("B Drive is not available. Unable to install");
  console::Wait(2000);
  ShowInstallMessage("Press any key to quit INSTALL");
  ReadKey();
  return {};
}

std::string AskHardDiskPath() {
  console::ClearWindow();
  UseWholeScreen();
  PutText(18, 10, "Enter the complete drive path where you want");
  PutText(18, 11, "to install Zelvora:  ");
  PutText(18, 13, "Example: /home/user/diet");
  SetTextWindow(kAreaLeft, kAreaBottom, kAreaRight, kAreaBottom);
  const LineInputResult input = LineInput("");
  UseWorkArea();
  if (input.lastKey == kEsc) return {};
  return os::NormalizeSeparators(input.text.substr(0, kMaxDestinationLength));
}

bool PrepareDirectory(std::string& path) {
  if (path.empty()) return false;
  if (path.back() != '/') path += '/';
  std::string dir = path.substr(0, path.size() - 1);
  if (dir.empty()) dir = "/";
  if (dir.front() != '/') return false;

  const os::Status changed = os::ChangeDirectory(dir);
  console::ClearWindow();
  if (changed == os::kOk) return !IsDistributionDirectory();

  if (os::MakeDirectory(dir) == os::kOk && os::ChangeDirectory(dir) == os::kOk) {
    console::WriteText("Making directory " + dir);
    return true;
  }
  console::WriteText("Unable to create directory " + dir);
  console::WriteLineEnd();
  console::WriteText("Press Escape to exit INSTALL, Enter to try again");
  for (;;) {
    const uint8_t key = ReadKey();
    if (key == kEsc) {
      path.clear();
      return true;
    }
    if (key == kEnter) return false;
  }
}

bool CopyDeliveredFile(std::string_view name, const std::string& directory, os::RecordFile* held) {
  os::RecordFile source;
  os::NameFile(source, distributionDirectory + "/" + std::string(name));
  uint64_t size = 0;
  if (os::OpenExisting(source, 1) != os::kOk || os::SizeInBytes(source, size) != os::kOk) {
    os::Close(source);
    ReportReadFailure(name);
    return false;
  }
  if (size > os::FreeDiskSpace(".")) {
    os::Close(source);
    ShowInstallMessage("Insufficient disk space. Press any key");
    ReadKey();
    ShowInstallMessage("");
    return false;
  }

  os::RecordFile local;
  os::RecordFile& target = held != nullptr ? *held : local;
  os::NameFile(target, directory + std::string(name));
  const auto recordSize = static_cast<uint16_t>(held != nullptr ? kFoodRecordSize : 1);
  if (os::Status error = os::CreateSafely(target, recordSize); error != os::kOk) {
    os::Close(source);
    ReportWriteFailure(name, error);
    return false;
  }

  // Any failure leaves the file that was there before; the new one is
  // dropped.
  auto fail = [&](os::Status error, bool reading) {
    os::Close(source);
    os::Discard(target);
    if (reading) {
      ReportReadFailure(name);
    } else {
      ReportWriteFailure(name, error);
    }
    return false;
  };
  static std::array<uint8_t, kCopyBlockBytes> block;
  for (;;) {
    size_t done = 0;
    if (os::Status error = os::ReadBlock(source, block, done); error != os::kOk) return fail(error, true);
    if (done == 0) break;
    if (os::Status error = os::WriteBlock(target, std::span<const uint8_t>(block.data(), done)); error != os::kOk) {
      return fail(error, false);
    }
  }
  if (os::Status error = os::KeepExecutePermission(source, target); error != os::kOk) return fail(error, false);
  if (held == nullptr) {
    if (os::Status error = os::Commit(target); error != os::kOk) return fail(error, false);
    os::Close(target);
  }
  os::Close(source);

  console::WriteText(name);
  console::GotoXY(kCopiedColumn, console::WhereY());
  console::WriteText("  copied");
  console::WriteLineEnd();
  return true;
}

bool CollectUserRecords() {
  ShowInstallMessage("Searching database...");
  keptRecords.clear();
  os::RecordFile old;
  if (OpenFoodFile(old, kInstalledFoodFile) != os::kOk) {
    CloseFoodFile(old);
    ReportReadFailure(kInstalledFoodFile);
    return false;
  }
  FoodRecord record;
  for (;;) {
    const os::Status error = ReadNextFoodRecord(old, record);
    if (error == os::kReadPastEnd) break;
    if (error != os::kOk) {
      // Going on would install a food file without the records not read.
      CloseFoodFile(old);
      keptRecords.clear();
      ReportReadFailure(kInstalledFoodFile);
      return false;
    }
    if (record.origin == User) keptRecords.push_back(record);
  }
  if (!keptRecords.empty()) {
    ShowInstallMessage(std::to_string(keptRecords.size()) + " user-created records saved");
  } else {
    ShowInstallMessage("No user-created records were found");
  }
  console::Wait(1200);
  CloseFoodFile(old);
  return true;
}

bool AppendUserRecords(os::RecordFile& newFoods) {
  console::ClearWindow();
  uint32_t n = 0;
  if (os::Status error = CountFoodRecords(newFoods, n); error != os::kOk) {
    os::Discard(newFoods);
    ReportWriteFailure(kInstalledFoodFile, error);
    return false;
  }
  ShowInstallMessage("Saving user-created food records...");
  int row = kAreaTop;
  for (FoodRecord& record : keptRecords) {
    PutText(kAreaLeft, row, "Adding:    " + record.name);
    console::Wait(250);
    console::WriteLineEnd();
    if (row < kAreaBottom) ++row;
    record.filePos = static_cast<uint16_t>(n);
    // WriteFoodRecord refuses numbers past 16 bits, so the cast above never
    // leaves a wrong number in the file.
    if (os::Status error = WriteFoodRecord(newFoods, n, record); error != os::kOk) {
      os::Discard(newFoods);
      ReportWriteFailure(kInstalledFoodFile, error);
      return false;
    }
    ++n;
  }
  if (os::Status error = os::Commit(newFoods); error != os::kOk) {
    ReportWriteFailure(kInstalledFoodFile, error);
    return false;
  }
  os::Close(newFoods);
  return true;
}

bool InstallFiles(const std::string& path) {
  console::ClearWindow();
  hadOld = false;
  keptRecords.clear();
  if (os::FileExists(kInstalledFoodFile)) {
    hadOld = true;
    if (!CollectUserRecords()) return false;
  }
  ShowInstallMessage("Installing files...");

  // With records to carry over, the new food file takes the old one's place
  // only once it holds them, so a failure on the way never loses them.
  const bool carryOver = hadOld && !keptRecords.empty();
  os::RecordFile newFoods;
  for (std::string_view name : kDeliveredFiles) {
    if (carryOver && IsKeyFile(name)) continue;
    const bool hold = carryOver && name == kInstalledFoodFile;
    if (!CopyDeliveredFile(name, path, hold ? &newFoods : nullptr)) {
      os::Close(newFoods);
      return false;
    }
  }
  if (!carryOver) return true;
  if (!AppendUserRecords(newFoods)) return false;

  console::ClearWindow();
  CopyImage(Screen(), savedImage);
  ShowInstallMessage("Executing idxbld...");
  const bool built = runKeyBuilder(os::ResolveCase(path + std::string(kKeyBuilderName)));
  CopyImage(savedImage, Screen());
  if (!built) {
    ReportFailure("Unable to build the key files. Press any key");
    return false;
  }
  return true;
}

int RunInstaller() {
  InitScreen();
  UseWholeScreen();
  UsePlainColours();
  CursorOn();
  console::ClearWindow();
  DrawBanner();

  std::string path;
  for (;;) {
    path = AskDestination();
    if (path.empty()) break;
    if (PrepareDirectory(path)) break;
    ErrorBeep();
    ShowInstallMessage("Invalid path name");
    console::ClearWindow();
  }

  bool installed = false;
  if (!path.empty()) installed = InstallFiles(path);
  console::ClearWindow();
  ShowInstallMessage("");
  if (!path.empty()) {
    UsePlainColours();
    ShowInstallMessage(installed ? "Installation is complete. Press any key"
                                 : "Installation is not complete. Press any key");
    ReadKey();
  }

  UseWholeScreen();
  console::ClearWindow();
  return 0;
}
