// The one output channel that every report line goes through, on the
// printer or into a report file, and the printer's status. Nothing here
// shows a message: opening and closing give their Status, and the print
// command says what a failure means.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/os.h"
#include "core/result.h"

// Open only while a report is written, on the printer or on a report file.
struct ReportChannel {
  bool open = false;
  bool toPrinter = false;
  os::Status writeFailure = os::kOk;  // the first write that failed
  bool written = false;               // some of a report went out
  os::Printer printer;
  os::RecordFile file;
};
extern ReportChannel reportChannel;

// The channel on the printer. As on a printer port it is in use even when
// the printer did not open: the report's first line then fails and ends it.
os::Status OpenReportPrinter();
// The channel on a new report file `name`, written through a temporary
// file so that an old report stays whole until the new one is complete.
// On a failure the channel stays closed.
os::Status OpenReportFile(std::string_view name);
// Closes the channel: the printer job is ended, the report file put in
// place, or dropped after a failed write. Gives the first failure on the
// way, kOk when the report reached its destination or nothing was open.
os::Status CloseReportChannel();

bool ReportGoesToPrinter();
// Bytes as they stand, without a line end. A failure is also kept in the
// channel, so the closing reports it.
os::Status WriteToReport(std::string_view bytes);

// What became of a report: 0 going on.
inline constexpr int16_t kPrintCancelled = 27;  // Esc, or a printer that stays busy
inline constexpr int16_t kPrintFailed = -1;     // a write failed

// One report line and its line end (13, 10). An Esc typed meanwhile, or a
// printer that stays timed out, sets printStatus to kPrintCancelled; a
// failed write sets it to kPrintFailed. Nothing is written once
// printStatus is non-zero.
void PrintLine(std::string_view text, int16_t& printStatus);

// Bits of the printer status byte.
namespace printer_status {
inline constexpr uint8_t kTimeOut = 0x01, kIoError = 0x08, kSelected = 0x10, kOutOfPaper = 0x20, kNotBusy = 0x80;
}  // namespace printer_status

// Where the printer status comes from; nullptr gives the system's.
using PrinterStatusSource = uint8_t (*)(int printerNumber);
void SetPrinterStatusSource(PrinterStatusSource source);
uint8_t ReadPrinterStatus();
