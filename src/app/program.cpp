#include "app/program.h"

#include <string>

#include "calculator/calculator.h"
#include "core/console.h"
#include "core/daynumber.h"
#include "core/os.h"
#include "app/log_views.h"
#include "app/shell.h"
#include "core/shared_state.h"
#include "food/food_editor.h"
#include "food/food_entry.h"
#include "food/food_keys.h"
#include "food/food_record.h"
#include "screen/line_input.h"
#include "lists/list_view.h"
#include "lists/meal_entry.h"
#include "log/data_file.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "log/working_date.h"
#include "reports/printing.h"
#include "screen/commands.h"
#include "screen/fatal_error.h"
#include "screen/menu_bar.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "settings/color_dialog.h"
#include "settings/config.h"
#include "settings/file_options.h"

namespace {

bool quitRequested = false;

constexpr int kWeightLimit = 1000;

bool IsLetter(uint8_t ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

void ShowMealsCommand() {
  viewMode = MEALS;
  mealsView.DrawScreen(false);
  ShowWorkingDayMeals();
}

void ShowDaysCommand() {
  viewMode = DAYS;
  daysView.DrawScreen(false);
  daysView.ShowList(&dayList);
}

void ShowWeeksCommand() {
  viewMode = WEEKS;
  weeksView.DrawScreen(false);
  weeksView.ShowList(&weekList);
}

void ZoomCommand() {
  RedrawUnderCalculator([] { CurrentView().ToggleZoom(); });
}

// A save that failed at the quit question keeps the program running, so
// the log in memory is not lost.
void QuitWithStatus(int status) {
  if (!QuitQuestion()) return;
  ShutDown();
  os::ExitProgram(status);
}

void FileQuitCommand() { QuitWithStatus(1); }
void LeaveProgramCommand() { QuitWithStatus(0); }

void AltXQuit() {
  if (dataModified) {
    ShowMessage("Save this file?  Y/N");
    const uint8_t answer = CodeChar(ReadKeyCode());
    if (answer == 'Y' || answer == 'y') {
      bool messageOpen = true;
      // A failed save keeps the log, and the program, running.
      if (SaveDataFile(false, messageOpen) == SaveResult::kFailed) return;
    } else {
      CloseMessage();
      // Esc takes the quit back; any other key quits without saving.
      if (answer == 27) return;
    }
  }
  quitRequested = true;
}

void EnterFoodCommand() { FoodEntry(0, AddMealEntry); }

void ChangeDateCommand() {
  DayNumber old = workingDate;
  workingDate = EnterWorkingDate();
  if (workingDate != old && viewMode == MEALS) {
    mealsView.Reset();
    ShowWorkingDayMeals();
  }
}

void SaveFileCommand() {
  bool messageOpen = false;
  SaveDataFile(false, messageOpen);
}

void SaveAsCommand() {
  bool messageOpen = false;
  SaveDataFile(true, messageOpen);
}

void RegisterCommands() {
  RegisterLogViewHooks();
  SetCommandHandler(Command::LoadFile, LoadCommand);
  SetCommandHandler(Command::SaveFile, SaveFileCommand);
  SetCommandHandler(Command::SaveAs, SaveAsCommand);
  SetCommandHandler(Command::Directory, DirectoryCommand);
  SetCommandHandler(Command::EnterFood, EnterFoodCommand);
  SetCommandHandler(Command::ChangeDate, ChangeDateCommand);
  SetCommandHandler(Command::ShowMeals, ShowMealsCommand);
  SetCommandHandler(Command::ShowDays, ShowDaysCommand);
  SetCommandHandler(Command::ShowWeeks, ShowWeeksCommand);
  SetCommandHandler(Command::Zoom, ZoomCommand);
  SetCommandHandler(Command::Quit, FileQuitCommand);
  SetCommandHandler(Command::LeaveProgram, LeaveProgramCommand);
  SetCommandHandler(Command::SaveOptions, [] { SaveOptions(); });
  SetCommandHandler(Command::OperatingSystem, DosShell);
  SetCommandHandler(Command::ChangeColors, ChangeColors);
  SetCommandHandler(Command::Print, PrintCommand);
  SetCommandHandler(Command::Calculator, CalculatorCommand);
  SetCommandHandler(Command::Highlight, BrowseCurrentView);
  SetCommandHandler(Command::EditDatabase, FoodBrowser);
  SetCommandHandler(Command::HideCalculator, HideCalculatorDisplay);
  SetCommandHandler(Command::ShowCalculator, ShowCalculatorDisplay);
  SetCommandHandler(Command::FileOptions, ChangeFileOptions);
  SetColorDialogZoomQuery([] { return CurrentView().IsZoomed(); });
}

void InsertKey() {
  if (viewMode == DAYS) EnterWeight(0);
  if (viewMode == MEALS) FoodEntry(0, AddMealEntry);
}

void DispatchExtendedKey(uint8_t code) {
  switch (code) {
    case scan::kAltW: RunCommand(Command::ShowWeeks); break;
    case scan::kAltD: RunCommand(Command::ShowDays); break;
    case scan::kAltM: RunCommand(Command::ShowMeals); break;
    case scan::kAltL: RunCommand(Command::LoadFile); break;
    case scan::kF2: RunCommand(Command::SaveFile); break;
    case scan::kAltF2: RunCommand(Command::SaveAs); break;
    case scan::kAltX: AltXQuit(); break;
    case scan::kAltC: RunCommand(Command::Calculator); break;
    case scan::kF6:
      if (calculatorOpen) RunCommand(Command::Calculator);
      break;
    case scan::kF1: RunCommand(Command::EditDatabase); break;
    case scan::kF3: RunCommand(Command::Highlight); break;
    case scan::kF5: RunCommand(Command::Zoom); break;
    case scan::kF9: RunCommand(Command::ChangeDate); break;
    case scan::kF10: MainMenu(); break;
    case scan::kInsert: InsertKey(); break;
    default: break;
  }
}

}  // namespace

LogRecord* WorkingDayMealList() {
  int16_t k = DaysBefore(workingDate);
  if (k < 0 || k >= kMealListCount) return nullptr;
  return &mealLists[static_cast<size_t>(k)];
}

void ShowWorkingDayMeals() {
  LogRecord* list = WorkingDayMealList();
  if (list == nullptr) {
    ShowMessage("No meals");
    WaitAndCloseMessage();
    return;
  }
  mealsView.Reset();
  mealsView.ShowList(list);
}

void EnterWeight(uint8_t firstChar) {
  CopyImage(Screen(), savedImage);
  CopyImage(savedImage, composeImage);
  currentAttr = colorShadows;
  ComposeShadow(15, 5, 43, 8);
  currentAttr = colorMenus;
  ComposeFrame(17, 4, 45, 7, FrameStyle::FilledDouble);
  ComposeText(18, 5, "Weight");
  ShowComposed();

  SetTextWindow(19, 6, 44, 6);
  console::SetTextAttr(colorMenus);
  console::ClearWindow();
  CursorOn();
  std::string initial = firstChar != 0 ? std::string(1, static_cast<char>(firstChar)) : std::string();
  LineInputResult input = LineInput(initial);
  CursorOff();

  if (!input.text.empty()) {
    auto weight = TextToReal6(input.text);
    // The DAYS line has seven columns for a weight: 1,000 and more would
    // run over the list's frame.
    if (weight && (*weight >= Real6(kWeightLimit) || *weight <= Real6(-kWeightLimit))) weight.reset();
    if (weight) {
      // A day gets its entry at the next save; make it now so the weight
      // typed today is not lost.
      LogRecord* day = FindDayEntry();
      if (day == nullptr) {
        UpdateDayEntry();
        day = FindDayEntry();
      }
      if (day != nullptr) {
        day->totals.weight = *weight;
        dataModified = true;
      }
    } else {
      ShowMessage("Invalid number");
      WaitAndCloseMessage();
    }
  }
  CopyImage(savedImage, Screen());
  daysView.DrawScreen(false);
  daysView.ShowList(&dayList);
}

void StartUp() {
  InitScreen();
  ResetCalculator();
  startDirectory = os::CurrentDirectory();
  viewMode = MEALS;
  mealsView.InitView(MEALS);
  daysView.InitView(DAYS);
  weeksView.InitView(WEEKS);
  dataFileName = "]";
  dataModified = false;
  ClearMealLists();
  ClearDayList();
  ClearWeekList();
  dayTotals = DayTotals{};
  if (OpenFoodFile(foodFile) != os::kOk)
    FatalError("Can't open food data file. Program terminating. Press any key.");
  console::SetTextBackground(0);
  CursorOff();
  LoadConfiguration();
  SetZoomedQuery([] { return CurrentView().IsZoomed(); });
  CheckStartupDate();
  LoadKeys();
  RegisterCommands();
  mealsView.DrawScreen(false);
  mealsView.ShowList(&mealLists[static_cast<size_t>(DaysBefore(workingDate))]);
}

void MainKeyLoop() {
  calculatorOpen = false;
  quitRequested = false;
  while (!quitRequested) {
    FlushKeyboard();
    uint8_t ch = console::ReadKeyByte();
    if (ch == 0) {
      DispatchExtendedKey(console::ReadKeyByte());
    } else if (IsLetter(ch)) {
      if (viewMode == MEALS) FoodEntry(ch, AddMealEntry);
    } else if (IsDigit(ch)) {
      if (viewMode == DAYS) EnterWeight(ch);
    }
  }
}

void ShutDown() {
  CloseFoodFile(foodFile);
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
