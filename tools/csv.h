// Comma-separated text as the food tables use it: a header row, fields
// quoted only when they hold a comma, a quote or a line end, a quote inside
// a quoted field written twice, LF or CRLF line ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

using Row = std::vector<std::string>;

struct Table {
  Row header;
  std::vector<Row> rows;
  std::vector<size_t> lines;  // the text line each row starts on (1-based)
  // The column with this header name, or nothing.
  std::optional<size_t> Column(std::string_view name) const;
};

// Fails (false, with a message naming the line) on a quote left open or a
// quote in the middle of an unquoted field. Blank lines are skipped.
bool Parse(std::string_view text, Table& table, std::string& error);

// The text without blanks at either end.
std::string Trim(std::string_view text);

std::string FormatField(std::string_view field);
std::string FormatRow(const Row& fields);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path);
bool WriteFile(const std::string& path, std::string_view text);

}  // namespace csv
