#include "app/shell.h"

#include <string>
#include <vector>

#include "core/console.h"
#include "core/os.h"
#include "food/food_database.h"
#include "food/food_record.h"
#include "log/data_file.h"
#include "log/log_record.h"
#include "screen/message_box.h"
#include "screen/screen.h"

namespace {

void AskForDataDisk() {
  ShowMessageAndWait("Replace disk with data files in Drive A:");
}

// Hands the terminal to the program and waits for it; false when it could
// not be started.
bool RunInTerminal(const std::string& program) {
  int status = 0;
  console::Suspend();
  os::Status error = os::RunProgram(program, {}, status);
  console::Resume();
  return error == os::kOk;
}

}  // namespace

void CloseDataFiles() {
  CloseFoodFile(foodDatabase.records);
  os::Close(dataFile);
}

void ReopenDataFiles() {
  while (OpenFoodFile(foodDatabase.records) != os::kOk) AskForDataDisk();
  // The log is in memory; a data file that cannot be opened again is
  // created anew by the next save.
  if (!dataFile.path.empty()) os::IgnoreFailure(os::OpenExisting(dataFile, static_cast<uint16_t>(kLogRecordSize)));
}

void DosShell() {
  CloseDataFiles();
  CopyImage(Screen(), savedImage);
  console::SetTextAttr(0x07);
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  CursorOn();
  console::ClearWindow();
  if (!RunInTerminal(os::CommandInterpreter())) {
    ShowMessage("Cannot drop to DOS");
    FlushKeyboard();
    WaitAndCloseMessage();
    RunInTerminal("/bin/sh");
  }
  CursorOff();
  CopyImage(savedImage, Screen());
  ReopenDataFiles();
}
