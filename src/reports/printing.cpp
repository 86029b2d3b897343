/*
 * Runs the print command from the menu to the finished report. PrintCommand reloads the saved
 * options, lets the options menu change them in settings, and hands over to StartPrinting, which
 * picks printer or file. Either way leftMargin is set and the report channel opened before
 * PrintReport runs, because the report code reads the margin and writes to the channel; the
 * channel is closed afterwards, and that is where a failed write is noticed. The menus change
 * settings directly, so a choice counts for the next report even when it is not saved.
 */
#include "reports/printing.h"

#include <initializer_list>
#include <string>

#include "core/console.h"
#include "core/format.h"
#include "core/key_codes.h"
#include "log/data_file.h"
#include "reports/report.h"
#include "reports/report_channel.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "settings/config.h"
#include "settings/config_commands.h"

PrintMenu printMenu;
PrintOptionsMenu printOptionsMenu;
PrintFileDialog printFileDialog;

namespace {

constexpr size_t kReportNameLength = 8;
constexpr std::string_view kReportExtension = ".PRN";

constexpr std::string_view kPrinterError = "Printer error";
constexpr std::string_view kCantCreate = "Can't create file";

// The result is inner + 2 characters wide, the two corners included, so inner must be the same as
// for the item lines between the frame lines.
std::string FrameLine(char left, char fill, char right, size_t inner) {
  return left + std::string(inner, fill) + right;
}

std::string MenuItemLine(std::string_view text, size_t inner) {
  return frame::kSingleVertical + PadRight(text, inner) + frame::kSingleVertical;
}

// A single-line box with one item a row, each hot on its first letter.
void DrawMenuBox(int left, int top, size_t inner, std::initializer_list<std::string> items) {
  currentAttr = settings.colors.menus;
  PutText(left, top, FrameLine(frame::kSingleTopLeft, frame::kSingleHorizontal, frame::kSingleTopRight, inner));
  int row = top;
  for (const std::string& item : items) PutText(left, ++row, MenuItemLine(item, inner));
  PutText(left, row + 1, FrameLine(frame::kSingleBottomLeft, frame::kSingleHorizontal, frame::kSingleBottomRight, inner));
  // The hot letters are recoloured last, one cell each, on top of item text already drawn in the
  // menu colour. currentAttr is left at the hot letter colour, so later drawing has to set its
  // own.
  currentAttr = settings.colors.hotLetter;
  for (int i = 1; i <= static_cast<int>(items.size()); ++i) PaintAttr(left + 1, top + i, 1);
}

// The words are padded to five characters because CycleSelection writes them over one another:
// "Days " must wipe out the last letter of "Meals". Values of 3 and up read as All.
std::string_view SelectionText(uint8_t selection) {
  switch (selection) {
    case 0: return "Meals";
    case 1: return "Days ";
    case 2: return "Weeks";
    default: return "All  ";
  }
}

// Both words are seven characters long, so that "File" leaves nothing of "Printer" behind. Any
// value but 0 means the printer, as in StartPrinting.
std::string_view DestinationText(uint8_t destination) { return destination != 0 ? "Printer" : "File   "; }

// The options as saved, or printer and All when none were saved.
void ReloadPrintOptions() {
  if (configRecord.optionsSaved != 0) {
    settings.printDestination = configRecord.printDestination;
    settings.printSelection = GuardPrintSelection(configRecord.printSelection);
  } else {
    settings.printDestination = 1;
    settings.printSelection = 3;
  }
}

// Results 1 and 2 need no action here, since HotKey has already changed the option and its text;
// the loop just runs the menu again. Only result 3 saves, and 0 leaves.
void RunOptionsMenu() {
  printOptionsMenu.InitKeepSelection(39, 6, 63, 9);
  printOptionsMenu.Draw();
  printOptionsMenu.SetSelection(1);
  for (;;) {
    const int result = printOptionsMenu.Run();
    if (result == 0) break;
    if (result == 3) os::IgnoreFailure(SaveOptions());  // a failure has been reported
  }
  printOptionsMenu.Done();
}

// The file name typed into the dialog; empty after Esc.
std::string AskReportFile() {
  printFileDialog.Init(28, 16, 77, 18);
  printFileDialog.text.clear();
  printFileDialog.Draw();
  // The text window and the console colour belong to the caller; they are kept here and put back
  // after the input, which needs a window of its own.
  const TextWindowBounds callerWindow = textWindow;
  const uint8_t callerTextAttr = console::TextAttr();
  CursorOn();
  // The field runs from column 47 to 76 with x1 = 28, one column short of the frame's right side
  // at 77, so that clearing the field to its right edge spares the frame.
  SetTextWindow(printFileDialog.x1 + 19, printFileDialog.y1 + 1, printFileDialog.x1 + 48, printFileDialog.y1 + 1);
  console::SetTextAttr(settings.colors.menus);
  currentAttr = settings.colors.menus;
  printFileDialog.text = LineInput(printFileDialog.text).text;
  CursorOff();
  SetTextWindow(callerWindow.left, callerWindow.top, callerWindow.right, callerWindow.bottom);
  console::SetTextAttr(callerTextAttr);
  printFileDialog.Done();
  return printFileDialog.text;
}

// Gives true when the answer was Y.
bool AskOverwrite(std::string_view upperName) {
  ShowMessage("File " + std::string(upperName) + " exists. Overwrite?  Y/N");
  return ReadYesNo() == 'Y';
}

}  // namespace

bool PrinterReady() {
  using namespace printer_status;
  const uint8_t status = ReadPrinterStatus();
  // The first two bits must be set and the error bit clear. This test comes before the paper test,
  // so a printer that is both deselected and out of paper is reported as not ready.
  if ((status & kNotBusy) == 0 || (status & kSelected) == 0 || (status & kIoError) != 0) {
    ShowMessageAndWait("Printer isn't ready");
    FlushKeyboard();
    return false;
  }
  if ((status & kOutOfPaper) != 0) {
    ShowMessageAndWait("Printer is out of paper");
    return false;
  }
  return true;
}

// The margin is set before PrintReport because every report line reads it when it is begun. The
// channel is closed on all paths, also when the printer was not ready.
void PrintToPrinter() {
  leftMargin = 3;
  const bool opened = OpenReportPrinter().ok();
  if (!opened) ShowMessageAndWait(kPrinterError);
  bool written = false;
  if (PrinterReady()) {
    PrintReport();
    // Stays false when opening failed, so that the failure already shown is not reported a second
    // time at closing.
    written = opened;
  }
  // A report that was written but did not reach the printer is reported,
  // so that it is not taken for printed.
  const os::Status closed = CloseReportChannel();
  if (written && !closed.ok()) ShowMessageAndWait(kPrinterError);
}

void PrintToFile(std::string_view name) {
  leftMargin = 0;
  // A name too long for a path is refused, never cut to another name.
  if (name.size() > kMaxPathLength) {
    ShowMessageAndWait(kCantCreate);
    return;
  }
  const std::string upperName = UpperCase(name);
  os::SearchState search;
  std::string found;
  // The search and the opening use the name as given; the upper-case form is only for the
  // messages. The question comes before OpenReportFile, so an answer other than Y returns with the
  // channel still unopened.
  if (os::FindFirst(name, os::kArchiveFiles, search, found) == os::kOk) {
    if (!AskOverwrite(upperName)) return;
    ShowMessage("Copying to file " + upperName);
  }
  if (!OpenReportFile(name).ok()) {
    ShowMessageAndWait(kCantCreate);
    return;
  }
  PrintReport();
  // A file that was not written whole is not put in place; the old one stays.
  if (!CloseReportChannel().ok()) ShowMessageAndWait(kCantCreate);
}

// The case of the typed name is kept: "breakfast.txt" gives "breakfas.PRN". The result has at most
// 8 + 4 = 12 characters.
std::string ReportFileName(std::string_view typed) {
  const os::PathParts parts = os::SplitPath(os::NormalizeSeparators(typed));
  return TruncateText(parts.name, kReportNameLength) + std::string(kReportExtension);
}

void StartPrinting() {
  if (settings.printDestination != 0) {
    ShowMessage("Printing ...    (press <ESC> to cancel)");
    PrintToPrinter();
    CloseMessage();
    return;
  }
  const std::string typed = AskReportFile();
  // Esc and an empty answer end here, before any message box is opened, so there is none to close.
  if (typed.empty()) return;
  const std::string name = ReportFileName(typed);
  ShowMessage("Copying to file " + UpperCase(name));
  PrintToFile(name);
  CloseMessage();
}

void PrintCommand() {
  printMenu.InitKeepSelection(38, 4, 55, 6);
  printMenu.Draw();
  printMenu.SetSelection(1);
  // Done once, before the loop: changes made in the options menu must survive the return to this
  // menu and reach StartPrinting, while unsaved ones are dropped the next time the command is
  // chosen.
  ReloadPrintOptions();
  for (;;) {
    const int result = printMenu.Run();
    if (result == 2) {
      RunOptionsMenu();
      continue;
    }
    // Enter or P on Print Screen, and Left or Right, all print.
    if (result != 0) StartPrinting();
    break;
  }
  printMenu.Done();
}

// ---- The menus and the dialog -------------------------------------------------

void PrintMenu::Draw() { DrawMenuBox(x1, y1, 17, {"Print Screen", "Options"}); }

// A key that is no item's letter is set to 0 in the caller's variable and the bar stays where it
// is.
int PrintMenu::HotKey(KeyCode& key, int current) {
  const char letter = UpperKey(key);
  if (letter == 'P') return 1;
  if (letter == 'O') return 2;
  key = 0;
  return current;
}

void PrintOptionsMenu::Draw() {
  // Both labels are 15 characters long, which puts the values at x1 + 16 behind the frame.
  // CycleSelection and ToggleDestination write to that column, so label and column must change
  // together.
  DrawMenuBox(x1, y1, 24,
              {"Print          " + std::string(SelectionText(settings.printSelection)),
               "Destination    " + std::string(DestinationText(settings.printDestination)), "Save Options"});
}

// Every key is a choice here: on the first two items a key other than the
// item's own letter changes the option under the bar.
int PrintOptionsMenu::HotKey(KeyCode& key, int current) {
  const char letter = UpperKey(key);
  if (letter == 'P') {
    // P and D change the option only when the bar is already on their item; from another item they
    // just move the bar there.
    if (current == 1) CycleSelection();
    return 1;
  }
  if (letter == 'D') {
    if (current == 2) ToggleDestination();
    return 2;
  }
  if (letter == 'S') return 3;
  // With the bar on Save Options neither line applies, and the key changes nothing.
  if (current == 1) CycleSelection();
  if (current == 2) ToggleDestination();
  return current;
}

// Goes 0, 1, 2, 3 and back to 0; a value above 3 also returns to 0. Only the value's five cells
// are redrawn, not the whole menu.
void PrintOptionsMenu::CycleSelection() {
  settings.printSelection = static_cast<uint8_t>(settings.printSelection >= 3 ? 0 : settings.printSelection + 1);
  currentAttr = settings.colors.menus;
  PutText(x1 + 16, y1 + 1, SelectionText(settings.printSelection));
}

void PrintOptionsMenu::ToggleDestination() {
  settings.printDestination = settings.printDestination != 0 ? 0 : 1;
  currentAttr = settings.colors.menuHighlight;
  PutText(x1 + 16, y1 + 2, DestinationText(settings.printDestination));
}

void PrintFileDialog::Draw() {
  // 48 inside plus two sides makes 50 columns, 28 to 77, the corners AskReportFile passes to Init.
  // Its input field is placed by the same measure.
  constexpr size_t inner = 48;
  currentAttr = settings.colors.menus;
  PutText(x1, y1, FrameLine(frame::kDoubleTopLeft, frame::kDoubleHorizontal, frame::kDoubleTopRight, inner));
  PutText(x1, y1 + 1, frame::kDoubleVertical + PadRight("  Print to file:", inner) + frame::kDoubleVertical);
  PutText(x1, y1 + 2,
          FrameLine(frame::kDoubleBottomLeft, frame::kDoubleHorizontal, frame::kDoubleBottomRight, inner));
}
