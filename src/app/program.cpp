#include "app/program.h"

#include <optional>
#include <string>
#include <vector>

#include "app/last_log.h"
#include "app/log_views.h"
#include "app/shell.h"
#include "calculator/calculator.h"
#include "core/console.h"
#include "core/daynumber.h"
#include "core/os.h"
#include "food/food_editor.h"
#include "food/food_entry.h"
#include "food/food_keys.h"
#include "food/food_record.h"
#include "lists/list_view.h"
#include "lists/meal_entry.h"
#include "lists/weight_entry.h"
#include "log/data_file_commands.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_messages.h"
#include "log/rescue.h"
#include "log/totals.h"
#include "log/working_date.h"
#include "reports/printing.h"
#include "screen/commands.h"
#include "screen/fatal_error.h"
#include "screen/line_input.h"
#include "screen/menu_bar.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"
#include "settings/color_dialog.h"
#include "settings/config.h"
#include "settings/config_commands.h"
#include "settings/file_options.h"

namespace {

bool quitRequested = false;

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
    if (UpperKey(answer) == 'Y') {
      // A failed save keeps the log, and the program, running.
      if (SaveDataFile(false) == SaveResult::kFailed) return;
    } else {
      CloseMessage();
      // Esc takes the quit back; any other key quits without saving.
      if (answer == key::kEsc) return;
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

// The save shows its own outcome; nothing else follows it.
void SaveFileCommand() { static_cast<void>(SaveDataFile(false)); }
void SaveAsCommand() { static_cast<void>(SaveDataFile(true)); }

void InsertKey() {
  if (views.mode == DAYS) EnterWeight(0);
  if (views.mode == MEALS) FoodEntry(0, AddMealEntry);
}

// F6 brings the calculator back only while it is open.
void CalculatorAgain() {
  if (calculator.active) RunCommand(Command::Calculator);
}

void EditDatabaseCommand() { FoodBrowser(dietLog.workingDate); }
void FileOptionsCommand() { ChangeFileOptions(dietLog.fileName); }
void SaveOptionsCommand() { os::IgnoreFailure(SaveOptions()); }  // a failure has been shown

// The command table: every command of the menus and the main key loop, with
// its function and the key of the main loop that runs it (0: menus only).
// Keys that are no menu command (F6, F10, Insert, Alt-X) have rows of their
// own without a command.
struct CommandRow {
  Command command;
  CommandHandler handler;
  uint8_t key;
};
constexpr Command kKeyOnly = Command::Count;

const CommandRow kCommandTable[] = {
    {Command::EnterFood, EnterFoodCommand, 0},
    {Command::ShowMeals, ShowMealsCommand, scan::kAltM},
    {Command::ShowDays, ShowDaysCommand, scan::kAltD},
    {Command::ShowWeeks, ShowWeeksCommand, scan::kAltW},
    {Command::Zoom, ZoomCommand, scan::kF5},
    {Command::Highlight, BrowseCurrentView, scan::kF3},
    {Command::LoadFile, LoadCommand, scan::kAltL},
    {Command::SaveFile, SaveFileCommand, scan::kF2},
    {Command::SaveAs, SaveAsCommand, scan::kAltF2},
    {Command::FileOptions, FileOptionsCommand, 0},
    {Command::OperatingSystem, DosShell, 0},
    {Command::Directory, DirectoryCommand, 0},
    {Command::Quit, FileQuitCommand, 0},
    {Command::EditDatabase, EditDatabaseCommand, scan::kF1},
    {Command::Calculator, CalculatorCommand, scan::kAltC},
    {Command::Print, PrintCommand, 0},
    {Command::ChangeDate, ChangeDateCommand, scan::kF9},
    {Command::ChangeColors, ChangeColors, 0},
    {Command::SaveOptions, SaveOptionsCommand, 0},
    {Command::LeaveProgram, LeaveProgramCommand, 0},
    {kKeyOnly, AltXQuit, scan::kAltX},
    {kKeyOnly, CalculatorAgain, scan::kF6},
    {kKeyOnly, MainMenu, scan::kF10},
    {kKeyOnly, InsertKey, scan::kInsert},
};

void RegisterCommands() {
  RegisterLogViewHooks();
  for (const CommandRow& row : kCommandTable) {
    if (row.command != kKeyOnly) SetCommandHandler(row.command, row.handler);
  }
  SetColorDialogZoomQuery([] { return CurrentView().IsZoomed(); });
}

void DispatchExtendedKey(uint8_t code) {
  for (const CommandRow& row : kCommandTable) {
    if (row.key != code) continue;
    if (row.command == kKeyOnly) {
      row.handler();
    } else {
      RunCommand(row.command);
    }
    return;
  }
}

}  // namespace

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

// Ended from outside with changes not saved: the log goes to a rescue
// file instead of being lost. Other signals end the program as they would.
void RescueUnsavedLog(console::EndReason reason) {
  if (reason == console::EndReason::kOtherSignal || !dietLog.modified) return;
  // The program ends right after this: there is no one left to tell of a failure.
  os::IgnoreFailure(WriteRescueLog());
}

// Each rescue since the last start is announced once.
void AnnounceRescues() {
  const std::vector<std::string> kept = ListedRescues();
  for (const std::string& name : kept) ShowMessageAndWait("Unsaved changes were kept in " + name);
  // A list left behind would only announce the same files again.
  if (!kept.empty()) os::IgnoreFailure(ClearRescueList());
}

// The log the command line names, opened as the Load command opens one; a
// log to reopen that has gone leaves the start empty, without a word.
void OpenLogAtStart(const StartOptions& options) {
  if (!options.file.empty()) {
    static_cast<void>(LoadFileAtStart(options.file));  // the load showed what went wrong
    return;
  }
  if (!options.reopen) return;
  if (const std::optional<std::string> last = LastLogToReopen()) static_cast<void>(LoadFileAtStart(NameToLoad(*last)));
}

}  // namespace

void StartUp(const StartOptions& options) {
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
  if (OpenFoodFile(foodDatabase.records) != os::kOk)
    FatalError("Can't open food data file. Program terminating. Press any key.");
  // A record that a crash left half written is cut off, and said so.
  if (CutPartialFoodRecord(foodDatabase.records) != FoodFileTail::kWhole) ShowMessageAndWait("Disk file error");
  console::SetTextBackground(0);
  CursorOff();
  // Without a readable zelvora.cfg the program starts on the defaults.
  os::IgnoreFailure(LoadConfiguration());
  SetZoomedQuery([] { return CurrentView().IsZoomed(); });
  CheckStartupDate();
  LoadKeysOrEnd();
  RegisterCommands();
  console::SetEndRequestHandler(RescueUnsavedLog);
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[static_cast<size_t>(DaysBefore(dietLog.workingDate))]);
  OpenLogAtStart(options);
  AnnounceRescues();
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
  CloseFoodFile(foodDatabase.records);
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  console::SetTextAttr(0x07);
  console::ClearWindow();
  CursorOn();
}

int RunZelvora(const StartOptions& options) {
  StartUp(options);
  MainKeyLoop();
  ShutDown();
  console::Shutdown();
  return 0;
}
