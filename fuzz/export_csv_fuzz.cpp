// Arbitrary bytes as a diet data file given to zelvora-export. A log that
// does not read whole gives no table at all; one that does gives, for each
// table, CSV whose every row has the header's number of fields, ends in
// CRLF and is valid UTF-8, and its meals table has a row for every meal of
// the file, however old.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/export.h"
#include "log/log_record.h"
#include "scratch_directory.h"

namespace {

using fuzzing::Check;

bool IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The field counts of the rows of an RFC 4180 text; a row that does not
// end in CRLF, or a quote out of place, fails.
std::vector<size_t> FieldCounts(std::string_view csv) {
  std::vector<size_t> counts;
  size_t fields = 1;
  bool quoted = false;
  bool atFieldStart = true;
  for (size_t i = 0; i < csv.size(); ++i) {
    const char ch = csv[i];
    if (quoted) {
      if (ch != '"') continue;
      if (i + 1 < csv.size() && csv[i + 1] == '"') {
        ++i;
      } else {
        quoted = false;
        Check(i + 1 == csv.size() || csv[i + 1] == ',' || csv[i + 1] == '\r', "text after a closing quote");
      }
      continue;
    }
    if (ch == '"') {
      Check(atFieldStart, "a quote inside an unquoted field");
      quoted = true;
      atFieldStart = false;
    } else if (ch == ',') {
      ++fields;
      atFieldStart = true;
    } else if (ch == '\r') {
      Check(i + 1 < csv.size() && csv[i + 1] == '\n', "a CR that ends no row");
      counts.push_back(fields);
      fields = 1;
      atFieldStart = true;
      ++i;
    } else {
      Check(ch != '\n', "a bare LF outside quotes");
      atFieldStart = false;
    }
  }
  Check(!quoted, "a quoted field never closed");
  Check(csv.empty() || csv.ends_with("\r\n"), "the last row does not end in CRLF");
  return counts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const fuzzing::InScratchDirectory inScratch;
  fuzzing::WriteScratchFile("INPUT.DAT", bytes);
  size_t meals = 0;
  for (size_t at = 0; at + kLogRecordSize <= size; at += kLogRecordSize)
    if (bytes[at + log_offset::kKind] == kMealEntry) ++meals;

  const struct {
    const char* option;
    size_t columns;
  } kTables[] = {{"--meals", 7}, {"--days", 7}, {"--weeks", 9}};
  int firstStatus = -1;
  for (const auto& table : kTables) {
    const std::vector<std::string_view> arguments = {table.option, "INPUT.DAT"};
    std::ostringstream out, err;
    const int status = RunExport(arguments, out, err);
    if (firstStatus == -1) firstStatus = status;
    Check(status == firstStatus, "the tables of one log disagree on whether it reads");
    if (status != kExportDone) {
      Check(status == kExportCannotRead, "an unexpected exit status");
      Check(out.str().empty() && !err.str().empty(), "a log that cannot be read gave a table or no message");
      continue;
    }
    const std::string csv = out.str();
    Check(IsValidUtf8(csv), "the table is not UTF-8");
    const std::vector<size_t> counts = FieldCounts(csv);
    Check(!counts.empty(), "no header row");
    for (const size_t count : counts) Check(count == table.columns, "a row with the wrong number of fields");
    if (std::string_view(table.option) == "--meals") Check(counts.size() == meals + 1, "a meal of the file is missing");
  }
  return 0;
}
