#include "food/food_key_commands.h"

#include <string_view>

#include "screen/message_box.h"

namespace {

constexpr std::string_view kOutOfMemory = "Out of memory";
constexpr std::string_view kKeyFileNotSaved = "Error saving keys. Exit program and run idxbld";
constexpr std::string_view kNoKeyPieceBuffer = "Insufficient RAM to make tables. Exit and run idxbld";
constexpr std::string_view kKeyPieceNotWritten = "Error writing to Key file. Exit program and run idxbld";
constexpr std::string_view kIndexNotSaved = "Error saving Index file. Exit program and run idxbld";

void Report(std::string_view message) {
  ShowMessage(message);
  WaitAndCloseMessage();
}

void ReportKeyFile(KeyFileFailure failure) {
  switch (failure) {
    case KeyFileFailure::kNone: return;
    case KeyFileFailure::kNotSaved: Report(kKeyFileNotSaved); return;
    case KeyFileFailure::kNoPieceBuffer: Report(kNoKeyPieceBuffer); return;
    case KeyFileFailure::kPieceNotWritten: Report(kKeyPieceNotWritten); return;
  }
}

void ReportIndexFile(IndexFileFailure failure) {
  switch (failure) {
    case IndexFileFailure::kNone: return;
    case IndexFileFailure::kNotSaved: Report(kIndexNotSaved); return;
    case IndexFileFailure::kNoPieceBuffer: Report(kOutOfMemory); return;
  }
}

}  // namespace

bool SaveKeysShowingFailures() {
  const KeySaveResult saved = SaveKeys();
  ReportKeyFile(saved.keyFile);
  ReportIndexFile(saved.indexFile);
  return saved.ok();
}

bool AddRecordKeysShowingFailure(const FoodRecord& record) {
  if (AddRecordKeys(record).ok()) return true;
  Report(kOutOfMemory);
  return false;
}
