// The report text: the title line, the meals of the working date with
// their total, the day list with its averages and the week list, one line
// at a time to the open report channel, with page headers and form feeds
// when it goes to the printer.
#pragma once

#include <cstdint>

#include "reports/report_channel.h"

// Blanks before every line but the page header: set to 3 for the printer
// (the lines then start with 4 blanks) and to 0 for a file.
extern uint8_t leftMargin;

// Made anew for every report.
struct ReportState {
  uint8_t pageNumber = 1;
  uint16_t lineCount = 0;  // lines counted so far
  int16_t printStatus = 0;  // 0 going on, or kPrintCancelled, kPrintFailed
};

inline constexpr uint16_t kPageLines = 55;

// Writes the report chosen by printSelection to the open channel.
void PrintReport();
// On the printer, a new page when the count stands on a multiple of 55.
void CheckPageBreak(ReportState& state);
// A form feed, the next page number and its header.
void NewPage(ReportState& state);
