/*
 * Installs the delivered files into a directory the user names, on a text screen with a message
 * bar above a framed work area. RunInstaller asks for the directory until PrepareDirectory accepts
 * it or the user quits, then InstallFiles copies the files. When an older food file is there, the
 * user's own records are read from it first and added to the new file before that replaces the old
 * one, and the key builder is run on the result. PrepareDirectory makes the destination the
 * current directory, and the later steps rely on that. An empty path means quitting throughout.
 */
#include "install/installer.h"

#include <array>
#include <span>

#include "core/console.h"
#include "core/key_codes.h"
#include "core/os_permissions.h"
#include "screen/line_input.h"
#include "screen/screen.h"
#include "screen/window.h"

std::string distributionDirectory;
// The user's records on their way from the old food file to the new one: CollectUserRecords fills
// this, and AppendUserRecords has it written out, which renumbers the records in place.
std::vector<FoodRecord> keptRecords;
bool hadOld = false;
KeyBuilderRunner runKeyBuilder = RunKeyBuilderProgram;

namespace {

constexpr uint8_t kPlainAttr = 0x07;  // light grey on black
constexpr uint8_t kBarAttr = 0x70;    // black on light grey

// The bar spans columns 16 to 64, the same 49 as the box with its two border columns around 47
// inside. The work area, columns 18 to 63 and rows 10 to 14, lies within the border.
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

// One whole key as its character; an extended key gives 0.
uint8_t ReadKey() { return CodeChar(ReadKeyCode()); }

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
  // Entering the directory and asking for its name puts both paths in the same form, so another
  // spelling of the same directory is still recognised. When either is unknown the answer is no.
  if (os::ChangeDirectory(distributionDirectory) != os::kOk) return false;
  const std::string there = os::CurrentDirectory();
  os::IgnoreFailure(os::ChangeDirectory(here));  // it was current a moment ago
  return here == there;
}

}  // namespace

// The console is handed over while the builder runs and taken back even when it could not be
// started. Success needs both a start without error and exit status 0.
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
  // The whole bar is blanked first, or the end of a longer message would stay behind a shorter
  // one; an empty text therefore just clears it.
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
    switch (UpperKey(ReadKey())) {
      case 'Y':
        return AskHardDiskPath();
      case 'N':
        return AskDriveB();
      case key::kEsc:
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
  if (input.lastKey == key::kEsc) return {};
  return os::NormalizeSeparators(input.text.substr(0, kMaxDestinationLength));
}

// True means go on with the path, which may have been emptied to quit; false means ask again. A
// missing final slash is added for the caller: /home/user/diet becomes /home/user/diet/, while dir
// stays without it. A relative path is refused.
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
    const uint8_t pressed = ReadKey();
    if (pressed == key::kEsc) {
      // An empty path with true ends the loop in RunInstaller, whose later test of the path then
      // skips the installation. False would ask again.
      path.clear();
      return true;
    }
    if (pressed == key::kEnter) return false;
  }
}

// Copies one file. Without held it is committed here; with held it stays open and uncommitted, so
// that records can be added before it replaces the old file. The result names the step that
// failed, from which CopyDeliveredFile picks the message.
CopyOutcome CopyFileInto(std::string_view name, const std::string& directory, os::RecordFile* held) {
  os::RecordFile source;
  os::NameFile(source, distributionDirectory + "/" + std::string(name));
  uint64_t size = 0;
  if (os::Status error = os::OpenExisting(source, 1); !error.ok()) return {CopyStep::kReading, error};
  if (os::Status error = os::SizeInBytes(source, size); !error.ok()) return {CopyStep::kReading, error};
  // The new file stands beside the old one until the commit, so its full size must be free. The
  // dot is the destination, made current by PrepareDirectory.
  if (size > os::FreeDiskSpace(".")) return {CopyStep::kMakingRoom, os::kDiskFull};

  // A new file of our own is discarded, should it not be committed, when
  // it ends; a held one is the caller's to discard.
  os::RecordFile local;
  os::RecordFile& target = held != nullptr ? *held : local;
  os::NameFile(target, directory + std::string(name));
  // A held file is later addressed by record number, so it needs the record size; the others are
  // copied as plain bytes.
  const auto recordSize = static_cast<uint16_t>(held != nullptr ? kFoodRecordSize : 1);
  if (os::Status error = os::CreateSafely(target, recordSize); !error.ok()) return {CopyStep::kWriting, error};

  // Any failure leaves the file that was there before; the new one is
  // dropped.
  auto fail = [&](CopyStep step, os::Status error) {
    os::Discard(target);
    return CopyOutcome{step, error};
  };
  static std::array<uint8_t, kCopyBlockBytes> block;
  for (;;) {
    size_t done = 0;
    if (os::Status error = os::ReadBlock(source, block, done); !error.ok()) return fail(CopyStep::kReading, error);
    // A read of nothing is the end: a file of 10000 bytes comes as 8192, then 1808, then 0.
    if (done == 0) break;
    if (os::Status error = os::WriteBlock(target, std::span<const uint8_t>(block.data(), done)); !error.ok())
      return fail(CopyStep::kWriting, error);
  }
  // Done before the commit, so that the key builder, which is run from the destination, comes into
  // place already executable.
  if (os::Status error = os::KeepExecutePermission(source, target); !error.ok())
    return fail(CopyStep::kWriting, error);
  if (held == nullptr) {
    if (os::Status error = os::Commit(target); !error.ok()) return fail(CopyStep::kWriting, error);
  }
  return {CopyStep::kDone, os::kOk};
}

bool CopyDeliveredFile(std::string_view name, const std::string& directory, os::RecordFile* held) {
  const CopyOutcome copied = CopyFileInto(name, directory, held);
  switch (copied.step) {
    case CopyStep::kDone: break;
    case CopyStep::kReading: ReportReadFailure(name); return false;
    case CopyStep::kMakingRoom: ReportFailure("Insufficient disk space. Press any key"); return false;
    case CopyStep::kWriting: ReportWriteFailure(name, copied.status); return false;
  }
  console::WriteText(name);
  console::GotoXY(kCopiedColumn, console::WhereY());
  console::WriteText("  copied");
  console::WriteLineEnd();
  return true;
}

// Keeps the records whose origin is User, in file order. Their filePos is left as read;
// WriteUserRecords sets the new one.
os::Result<std::vector<FoodRecord>> ReadUserRecords(std::string_view path) {
  os::RecordFile old;
  if (os::Status error = OpenFoodFile(old, path); !error.ok()) return error;
  std::vector<FoodRecord> kept;
  FoodRecord record;
  for (;;) {
    const os::Status error = ReadNextFoodRecord(old, record);
    if (error == os::kReadPastEnd) break;
    // Going on would install a food file without the records not read.
    if (!error.ok()) return error;
    if (record.origin == User) kept.push_back(record);
  }
  return kept;
}

bool CollectUserRecords() {
  ShowInstallMessage("Searching database...");
  keptRecords.clear();
  os::Result<std::vector<FoodRecord>> kept = ReadUserRecords(kInstalledFoodFile);
  if (!kept.ok()) {
    ReportReadFailure(kInstalledFoodFile);
    return false;
  }
  keptRecords = std::move(*kept);
  if (!keptRecords.empty()) {
    ShowInstallMessage(std::to_string(keptRecords.size()) + " user-created records saved");
  } else {
    ShowInstallMessage("No user-created records were found");
  }
  console::Wait(1200);
  return true;
}

// Appends at consecutive numbers: with 500 records in the new file, three kept ones get 500, 501
// and 502. The commit at the end puts the file in the old one's place; a write error discards it
// and the old file stays.
os::Status WriteUserRecords(os::RecordFile& newFoods, uint32_t firstNumber, std::vector<FoodRecord>& records,
                            const std::function<void(const FoodRecord&)>& beforeEach) {
  uint32_t n = firstNumber;
  for (FoodRecord& record : records) {
    if (beforeEach) beforeEach(record);
    record.filePos = static_cast<uint16_t>(n);
    // WriteFoodRecord refuses numbers past 16 bits, so the cast above never
    // leaves a wrong number in the file.
    if (os::Status error = WriteFoodRecord(newFoods, n, record); !error.ok()) {
      os::Discard(newFoods);
      return error;
    }
    ++n;
  }
  return os::Commit(newFoods);
}

bool AppendUserRecords(os::RecordFile& newFoods) {
  console::ClearWindow();
  uint32_t n = 0;
  // Numbers start at 0, so the count of delivered records is also the first free number.
  if (os::Status error = CountFoodRecords(newFoods, n); !error.ok()) {
    os::Discard(newFoods);
    ReportWriteFailure(kInstalledFoodFile, error);
    return false;
  }
  ShowInstallMessage("Saving user-created food records...");
  int row = kAreaTop;
  // Each record is shown as it is written.
  const os::Status written = WriteUserRecords(newFoods, n, keptRecords, [&row](const FoodRecord& record) {
    PutText(kAreaLeft, row, "Adding:    " + record.name);
    console::Wait(250);
    console::WriteLineEnd();
    // The first five names go to rows 10 to 14; later ones are all put on row 14.
    if (row < kAreaBottom) ++row;
  });
  if (!written.ok()) {
    ReportWriteFailure(kInstalledFoodFile, written);
    return false;
  }
  // Closed before the key builder reads it.
  os::Close(newFoods);
  return true;
}

bool InstallFiles(const std::string& path) {
  console::ClearWindow();
  hadOld = false;
  keptRecords.clear();
  if (os::FileExists(kInstalledFoodFile)) {
    hadOld = true;
    // Comes before the first copy, because the delivered food file replaces the old one. A read
    // failure stops here with no file changed.
    if (!CollectUserRecords()) return false;
  }
  ShowInstallMessage("Installing files...");

  // With records to carry over, the new food file takes the old one's place
  // only once it holds them, so a failure on the way never loses them (an
  // uncommitted newFoods is discarded when it ends).
  const bool carryOver = hadOld && !keptRecords.empty();
  os::RecordFile newFoods;
  for (std::string_view name : kDeliveredFiles) {
    // The delivered key files cover only the delivered records, so when others are added the pair
    // is left out and built anew below.
    if (carryOver && IsKeyFile(name)) continue;
    const bool hold = carryOver && name == kInstalledFoodFile;
    if (!CopyDeliveredFile(name, path, hold ? &newFoods : nullptr)) return false;
  }
  // Without added records the delivered key files go with the delivered food file, so there is
  // nothing to build.
  if (!carryOver) return true;
  if (!AppendUserRecords(newFoods)) return false;

  console::ClearWindow();
  CopyImage(Screen(), savedImage);
  ShowInstallMessage("Executing idxbld...");
  // The builder works on the food file of the current directory, which is the destination, so it
  // must run after AppendUserRecords has put the new one there.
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
