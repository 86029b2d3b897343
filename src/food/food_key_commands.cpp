/*
 * Turns the results of the key list functions into message boxes and hands back plain success or
 * failure. The two report helpers stay silent on kNone, so a save can pass both results through
 * them unconditionally.
 */
#include "food/food_key_commands.h"

#include <string_view>

#include "screen/message_box.h"

namespace {

constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kKeyFileNotSaved = "Error saving keys. Exit program and run idxbld";
constexpr std::string_view kNoKeyPieceBuffer = "Insufficient RAM to make tables. Exit and run idxbld";
constexpr std::string_view kKeyPieceNotWritten = "Error writing to Key file. Exit program and run idxbld";
constexpr std::string_view kIndexNotSaved = "Error saving Index file. Exit program and run idxbld";

void ReportKeyFile(KeyFileFailure failure) {
  switch (failure) {
    case KeyFileFailure::kNone: return;
    case KeyFileFailure::kNotSaved: ShowMessageAndWait(kKeyFileNotSaved); return;
    case KeyFileFailure::kNoPieceBuffer: ShowMessageAndWait(kNoKeyPieceBuffer); return;
    case KeyFileFailure::kPieceNotWritten: ShowMessageAndWait(kKeyPieceNotWritten); return;
  }
}

void ReportIndexFile(IndexFileFailure failure) {
  switch (failure) {
    case IndexFileFailure::kNone: return;
    case IndexFileFailure::kNotSaved: ShowMessageAndWait(kIndexNotSaved); return;
    case IndexFileFailure::kNoPieceBuffer: ShowMessageAndWait(kOutOfMemory); return;
  }
}

}  // namespace

// Saving is over before the first message appears, and a failure of both files gives two messages
// in turn.
bool SaveKeysShowingFailures() {
  const KeySaveResult saved = SaveKeys();
  ReportKeyFile(saved.keyFile);
  ReportIndexFile(saved.indexFile);
  return saved.ok();
}

bool AddRecordKeysShowingFailure(const FoodRecord& record) {
  // AddRecordKeys has a single way to fail, kNotEnoughMemory, so one fixed text is enough here.
  if (AddRecordKeys(record).ok()) return true;
  ShowMessageAndWait(kOutOfMemory);
  return false;
}
