// The print command of the Tools menu: the print menu, the options menu,
// the report file dialog, the printer checks and the one output channel
// that every report line goes through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/os.h"
#include "screen/window.h"

// Open only while a report is written, on the printer or on a report file.
struct ReportChannel {
  bool open = false;
  bool toPrinter = false;
  bool writeFailed = false;
  os::Printer printer;
  os::RecordFile file;
};
extern ReportChannel reportChannel;

bool ReportGoesToPrinter();
// Bytes as they stand, without a line end; false when they were not written.
bool WriteToReport(std::string_view bytes);
// One report line and its line end (13, 10). An Esc typed meanwhile, or a
// printer that stays timed out, sets printStatus to 27; a failed write
// sets it to -1. Nothing is written once printStatus is non-zero.
void PrintLine(std::string_view text, int16_t& printStatus);

// Bits of the printer status byte.
namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01, kIoError = 0x08, kSelected = 0x10, kOutOfPaper = 0x20, kNotBusy = 0x80;
}  // namespace printer_status

// Where the printer status comes from; nullptr gives the system's.
using PrinterStatusSource = uint8_t (*)(int printerNumber);
void SetPrinterStatusSource(PrinterStatusSource source);

// The Tools menu's Print command.
void PrintCommand();
// The chosen report to the chosen destination, asking for the file name.
void StartPrinting();
void PrintToPrinter();
// The report into the file `name` (an existing one only after a Y).
void PrintToFile(std::string_view name);
// False, after its message, for a printer that is not ready or out of paper.
bool PrinterReady();
// The name of the report file for a typed text: the name part, at most 8
// characters, with ".PRN"; the directory and extension typed are dropped.
std::string ReportFileName(std::string_view typed);

class PrintMenu : public PopupMenu {
 public:
  void Draw() override;
  int HotKey(KeyCode& key, int current) override;
};

class PrintOptionsMenu : public PopupMenu {
 public:
  void Draw() override;
  int HotKey(KeyCode& key, int current) override;

 private:
  void CycleSelection();
  void ToggleDestination();
};

class PrintFileDialog : public PopupWindow {
 public:
  void Draw() override;
  std::string text;  // as typed last
};

extern PrintMenu printMenu;
extern PrintOptionsMenu printOptionsMenu;
extern PrintFileDialog printFileDialog;
