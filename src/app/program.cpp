#include "app/program.h"

#include <string>

#include "calculator/calculator.h"
#include "core/console.h"
#include "core/daynumber.h"
#include "core/os.h"
#include "app/log_views.h"
#include "app/shell.h"
#include "screen/user_settings.h"
#include "log/diet_log.h"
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
  views.mode = MEALS;
  views.meals.DrawScreen(false);
  ShowWorkingDayMeals();
}

void ShowDaysCommand() {
  views.mode = DAYS;
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
}

void ShowWeeksCommand() {
  views.mode = WEEKS;
  views.weeks.DrawScreen(false);
  views.weeks.ShowList(&weekList);
}

void ZoomCommand() {
  const OverlayOff overlayOff;
  CurrentView().ToggleZoom();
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
  if (dietLog.modified) {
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
  DayNumber old = dietLog.workingDate;
  dietLog.workingDate = EnterWorkingDate();
  if (dietLog.workingDate != old && views.mode == MEALS) {
    views.meals.Reset();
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
  SetCommandHandler(Command::SaveOptions, [] { os::IgnoreFailure(SaveOptions()); });
  SetCommandHandler(Command::OperatingSystem, DosShell);
  SetCommandHandler(Command::ChangeColors, ChangeColors);
  SetCommandHandler(Command::Print, PrintCommand);
  SetCommandHandler(Command::Calculator, CalculatorCommand);
  SetCommandHandler(Command::Highlight, BrowseCurrentView);
  SetCommandHandler(Command::EditDatabase, [] { FoodBrowser(dietLog.workingDate); });
  SetCommandHandler(Command::FileOptions, [] { ChangeFileOptions(dietLog.fileName); });
  SetColorDialogZoomQuery([] { return CurrentView().IsZoomed(); });
}

void InsertKey() {
  if (views.mode == DAYS) EnterWeight(0);
  if (views.mode == MEALS) FoodEntry(0, AddMealEntry);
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
      if (calculator.active) RunCommand(Command::Calculator);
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
  int16_t k = DaysBefore(dietLog.workingDate);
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
  views.meals.Reset();
  views.meals.ShowList(list);
}

void EnterWeight(uint8_t firstChar) {
  CopyImage(Screen(), savedImage);
  CopyImage(savedImage, composeImage);
  currentAttr = settings.colors.shadows;
  ComposeShadow(15, 5, 43, 8);
  currentAttr = settings.colors.menus;
  ComposeFrame(17, 4, 45, 7, FrameStyle::FilledDouble);
  ComposeText(18, 5, "Weight");
  ShowComposed();

  SetTextWindow(19, 6, 44, 6);
  console::SetTextAttr(settings.colors.menus);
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
        dietLog.modified = true;
      }
    } else {
      ShowMessage("Invalid number");
      WaitAndCloseMessage();
    }
  }
  CopyImage(savedImage, Screen());
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
}

namespace {

// Without its keys the program cannot find a food: a load that failed ends
// it with the reason.
void LoadKeysOrEnd() {
  switch (LoadKeys()) {
    case KeyLoadResult::kLoaded: return;
    case KeyLoadResult::kCannotOpen: FatalError("Can't open key files");
    case KeyLoadResult::kOutOfMemory: FatalErrorWithStatus("Out of memory", 1);
    case KeyLoadResult::kDamaged: break;
  }
  FatalError("Key file error. Run idxbld");
}

}  // namespace

void StartUp() {
  InitScreen();
  ResetCalculator();
  settings.startDirectory = os::CurrentDirectory();
  views.mode = MEALS;
  views.meals.InitView(MEALS);
  views.days.InitView(DAYS);
  views.weeks.InitView(WEEKS);
  dietLog.fileName = "]";
  dietLog.modified = false;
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
  LoadKeysOrEnd();
  RegisterCommands();
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[static_cast<size_t>(DaysBefore(dietLog.workingDate))]);
}

void MainKeyLoop() {
  calculator.active = false;
  quitRequested = false;
  while (!quitRequested) {
    FlushKeyboard();
    uint8_t ch = console::ReadKeyByte();
    if (ch == 0) {
      DispatchExtendedKey(console::ReadKeyByte());
    } else if (IsLetter(ch)) {
      if (views.mode == MEALS) FoodEntry(ch, AddMealEntry);
    } else if (IsDigit(ch)) {
      if (views.mode == DAYS) EnterWeight(ch);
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
