#include "core/program/program.h"

#include "core/console.h"
#include "core/daynumber.h"
#include "core/memory.h"
#include "core/os.h"
#include "core/shared_state.h"
#include "screen/fatal_error.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

os::RecordFile foodFile;
constexpr uint16_t kFoodRecordSize = 88;

bool quitRequested = false;

void OpenFoodFile() {
  os::NameFile(foodFile, "food.ntx");
  if (os::OpenExisting(foodFile, kFoodRecordSize) != os::kOk)
    FatalError("Can't open food data file. Program terminating. Press any key.");
}

void DrawMainScreen() {
  currentAttr = colorBackground;
  ClearImage(composeImage);
  ShowComposed();
}

void QuitCommand() { quitRequested = true; }

void DispatchExtendedKey(uint8_t code) {
  switch (code) {
    case scan::kAltX: QuitCommand(); break;
    default: break;
  }
}

}  // namespace

void StartUp() {
  InitScreen();
  startDirectory = os::CurrentDirectory();
  viewMode = MEALS;
  dataFileName = "]";
  dataModified = false;
  OpenFoodFile();
  console::SetTextBackground(0);
  CursorOff();
  monoDisplay = IsMonochrome();
  if (monoDisplay)
    SetMonochromeColors();
  else
    SetDefaultColors();
  today = TodayDayNumber();
  workingDate = today;
  DrawMainScreen();
}

void MainKeyLoop() {
  calculatorOpen = false;
  quitRequested = false;
  while (!quitRequested) {
    FlushKeyboard();
    uint8_t ch = console::ReadKeyByte();
    if (ch == 0) DispatchExtendedKey(console::ReadKeyByte());
  }
}

void ShutDown() {
  os::Close(foodFile);
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  console::SetTextAttr(0x07);
  console::ClearWindow();
  CursorOn();
}

int RunZelvora() {
  StartUp();
  MainKeyLoop();
  ShutDown();
  console::Shutdown();
  return 0;
}
