#include "reports/report_channel.h"

#include <span>
#include <string>

#include "core/console.h"
#include "core/key_codes.h"

ReportChannel reportChannel;

namespace {

constexpr int kPrinterNumber = 0;
// The longest wait between two looks at the keyboard and the spooler; a
// key or the spooler wakes it earlier.
constexpr int kSpoolerWaitMs = 100;

PrinterStatusSource statusSource = nullptr;

// The spooler takes the rest of the report and ends, while the message on
// the screen says that Esc cancels: Esc then ends the spooler, and that is
// no failure. Other keys are dropped, as during the report.
os::Status FinishPrinterJob(os::Printer& printer) {
  console::Present();
  for (;;) {
    bool ended = false;
    const os::Status status = os::DeliverToPrinter(printer, ended);
    if (ended) return status;
    if (console::KeyWaiting() && console::ReadKeyByte() == key::kEsc) {
      os::CancelPrinter(printer);
      return os::kOk;
    }
    os::WaitForPrinter(printer, console::InputDescriptor(), kSpoolerWaitMs);
  }
}

}  // namespace

void SetPrinterStatusSource(PrinterStatusSource source) { statusSource = source; }

uint8_t ReadPrinterStatus() { return statusSource != nullptr ? statusSource(kPrinterNumber) : os::PrinterStatus(kPrinterNumber); }

os::Status OpenReportPrinter() {
  reportChannel = ReportChannel{};
  reportChannel.toPrinter = true;
  const os::Status status = os::OpenPrinter(reportChannel.printer);
  reportChannel.open = true;
  return status;
}

os::Status OpenReportFile(std::string_view name) {
  reportChannel = ReportChannel{};
  os::NameFile(reportChannel.file, name);
  const os::Status status = os::CreateSafely(reportChannel.file, 1);
  if (!status.ok()) {
    os::Close(reportChannel.file);  // the channel lives on; its file must not stay open
    return status;
  }
  reportChannel.open = true;
  return status;
}

os::Status CloseReportChannel() {
  if (!reportChannel.open) return os::kOk;
  reportChannel.open = false;
  if (reportChannel.toPrinter) {
    // Only a report on its way can be cancelled; without one the keys
    // typed stay for what comes next.
    const os::Status closed = reportChannel.written && reportChannel.printer.pid > 0
                                  ? FinishPrinterJob(reportChannel.printer)
                                  : os::ClosePrinter(reportChannel.printer);
    return reportChannel.writeFailure.ok() ? closed : reportChannel.writeFailure;
  }
  os::Status status = reportChannel.writeFailure;
  if (status.ok()) {
    status = os::Commit(reportChannel.file);
  } else {
    os::Discard(reportChannel.file);
  }
  os::Close(reportChannel.file);  // the channel outlives the report; its file ends here
  return status;
}

bool ReportGoesToPrinter() { return reportChannel.open && reportChannel.toPrinter; }

os::Status WriteToReport(std::string_view bytes) {
  os::Status status = os::kFileNotOpen;
  if (reportChannel.open) {
    if (reportChannel.toPrinter) {
      status = os::WritePrinter(reportChannel.printer, bytes);
    } else {
      status = os::WriteBlock(reportChannel.file,
                              std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
  }
  if (status.ok()) reportChannel.written = true;
  if (!status.ok() && reportChannel.writeFailure.ok()) reportChannel.writeFailure = status;
  return status;
}

void PrintLine(std::string_view text, int16_t& printStatus) {
  // Any other key typed meanwhile is dropped.
  if (console::KeyWaiting() && console::ReadKeyByte() == key::kEsc) printStatus = kPrintCancelled;
  if (printStatus != 0) return;
  if (ReportGoesToPrinter() && (ReadPrinterStatus() & printer_status::kTimeOut) != 0) {
    console::Wait(1000);
    console::Wait(1000);
    if ((ReadPrinterStatus() & printer_status::kTimeOut) != 0) {
      printStatus = kPrintCancelled;
      return;
    }
  }
  std::string line(text);
  line += "\r\n";
  if (!WriteToReport(line).ok()) printStatus = kPrintFailed;
}
