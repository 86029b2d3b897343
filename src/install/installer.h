// The installer: copies the delivered files from the distribution
// directory into a directory the user names, carries the food records the
// user made in an earlier installation over into the new food file, and has
// the key files rebuilt for the combined file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/os.h"
#include "food/food_record.h"

// Where the delivered files are copied from: the directory of the install
// program itself. Set before RunInstaller.
extern std::string distributionDirectory;

// The delivered files, in the order they are copied.
inline constexpr std::array<std::string_view, 6> kDeliveredFiles = {"zelvora",      "FOOD.NTX", "idxbld",
                                                                    "HANDBOOK.DOC", "FOOD.IDX", "FOOD.WRD"};
inline constexpr std::string_view kInstalledFoodFile = "FOOD.NTX";
inline constexpr std::string_view kKeyBuilderName = "idxbld";
// The longest destination that can be typed.
inline constexpr size_t kMaxDestinationLength = 45;

// The User records of the earlier food file, in file order, from
// CollectUserRecords until the installer ends.
extern std::vector<FoodRecord> keptRecords;
// The destination held a food file before the copy.
extern bool hadOld;

// Runs the key-building tool at `program` (a full path) with the argument
// INSTALL in the current directory; true when it ran and succeeded.
using KeyBuilderRunner = bool (*)(const std::string& program);
bool RunKeyBuilderProgram(const std::string& program);
// The runner InstallFiles uses; RunKeyBuilderProgram unless a test
// replaces it.
extern KeyBuilderRunner runKeyBuilder;

// The message bar on row 8; an empty text leaves the bar empty.
void ShowInstallMessage(std::string_view text);
// The box, the title line, and the work area inside the box as the text
// window.
void DrawBanner();

// The destination the user chose, or empty when the user quits.
std::string AskDestination();
std::string AskDriveB();
std::string AskHardDiskPath();

// Makes the destination (ending in "/" afterwards) the current directory,
// creating its last level when it is missing. False for a path that is
// not absolute, for the distribution directory itself, and when the user
// asks to try again; true with an emptied path when the user quits.
bool PrepareDirectory(std::string& path);

// Installs into the destination, which is the current directory: keeps
// the user's records, copies the delivered files, appends the kept
// records and rebuilds the keys. False when a step failed (the user was
// told); an earlier food file with User records stays whole unless the
// new one holding them took its place.
bool InstallFiles(const std::string& path);

// The file work of the installer, which shows nothing: the commands below
// tell the user how it went.

// Where a copy stopped, and the error there.
enum class CopyStep : uint8_t { kDone, kReading, kMakingRoom, kWriting };
struct [[nodiscard]] CopyOutcome {
  CopyStep step = CopyStep::kDone;
  os::Status status;
  bool ok() const { return step == CopyStep::kDone; }
};
// Copies one delivered file into `directory` as CopyDeliveredFile does;
// a failed copy changes nothing in the destination.
CopyOutcome CopyFileInto(std::string_view name, const std::string& directory, os::RecordFile* held);
// The User records of the food file at `path`, in file order.
os::Result<std::vector<FoodRecord>> ReadUserRecords(std::string_view path);
// Writes `records` numbered on from `firstNumber` into the uncommitted
// new food file and commits it; `beforeEach` runs before each write. On a
// failure the new file is discarded.
os::Status WriteUserRecords(os::RecordFile& newFoods, uint32_t firstNumber, std::vector<FoodRecord>& records,
                            const std::function<void(const FoodRecord&)>& beforeEach);

// Copies one delivered file into `directory` (ending in "/"); a program
// stays runnable. With `held`, the copy stays uncommitted in it, with
// 88-byte records, for the caller to complete and commit. False, after a
// message and a key, when it could not be copied; nothing is then changed
// in the destination.
bool CopyDeliveredFile(std::string_view name, const std::string& directory, os::RecordFile* held = nullptr);

// Reads FOOD.NTX of the current directory into keptRecords. False, after
// a message and a key, when the file cannot be read whole.
bool CollectUserRecords();
// Writes keptRecords, numbered on from the delivered records, at the end of
// the new food file, then commits it. False, after a message and a key,
// when that fails; the new file is then discarded.
bool AppendUserRecords(os::RecordFile& newFoods);

// The whole program; gives its exit status.
int RunInstaller();
