// zelvora-export: a diet log as CSV for a spreadsheet.
//
//   zelvora-export [--meals | --days | --weeks] FILE[.DAT]
//
// Reads the log with the program's own loader and writes one table to
// `out`: the meals, the day entries (the default) or the week entries, a
// header row first. CSV as RFC 4180 has it (CRLF line ends, fields holding
// a comma, quote, CR or LF quoted, quotes doubled), UTF-8. Numbers carry
// the decimals the lists show them with, without padding or thousands
// commas; a value the log has not (cholesterol not available, no weight)
// is an empty cell.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

// Exit statuses.
inline constexpr int kExportDone = 0;
inline constexpr int kExportCannotRead = 1;  // the log's message on err, nothing on out
inline constexpr int kExportUsage = 2;

enum class ExportTable { kMeals, kDays, kWeeks };

// The program, minus main: gives the exit status. Nothing reaches `out`
// unless the whole log was read.
int RunExport(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

// One field as CSV writes it: quoted when it must be.
std::string CsvField(std::string_view text);
