/*
 * Reads comma-separated text into a header and rows, writes rows back as text, and loads or saves
 * whole files. Parse walks the text once with one index, and FormatRow applies through FormatField
 * the quoting that Parse undoes. ReadFile and WriteFile work in binary, so line ends pass through
 * unchanged.
 */
#include "csv.h"

#include <fstream>
#include <sstream>

namespace csv {

std::optional<size_t> Table::Column(std::string_view name) const {
  for (size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return i;
  return std::nullopt;
}

bool Parse(std::string_view text, Table& table, std::string& error) {
  table = Table{};
  size_t line = 1;
  size_t p = 0;
  bool haveHeader = false;
  while (p < text.size()) {
    if (text[p] == '\n' || text[p] == '\r') {  // a blank line
      if (text[p] == '\n') ++line;
      ++p;
      continue;
    }
    // Kept apart from line, which moves on inside a quoted field that spans lines; the open-quote
    // error and table.lines name the start of the row.
    const size_t rowLine = line;
    Row row;
    std::string field;
    bool rowDone = false;
    while (!rowDone) {
      field.clear();
      if (p < text.size() && text[p] == '"') {
        ++p;
        for (;;) {
          if (p >= text.size()) {
            error = "line " + std::to_string(rowLine) + ": quoted field not closed";
            return false;
          }
          const char ch = text[p++];
          if (ch == '"') {
            // A doubled quote stands for one and the field goes on; a single one ends it, so
            // "a""b" yields a"b.
            if (p < text.size() && text[p] == '"') {
              field.push_back('"');
              ++p;
            } else {
              break;
            }
          } else {
            if (ch == '\n') ++line;
            field.push_back(ch);
          }
        }
        if (p < text.size() && text[p] != ',' && text[p] != '\n' && text[p] != '\r') {
          error = "line " + std::to_string(line) + ": text after a closing quote";
          return false;
        }
      } else {
        while (p < text.size() && text[p] != ',' && text[p] != '\n' && text[p] != '\r') {
          if (text[p] == '"') {
            error = "line " + std::to_string(line) + ": quote inside an unquoted field";
            return false;
          }
          field.push_back(text[p++]);
        }
      }
      row.push_back(field);
      // After a comma the loop runs again even at the end of the text, so "x," without its quotes
      // gives two fields, the second empty.
      if (p < text.size() && text[p] == ',') {
        ++p;
      } else {
        if (p < text.size() && text[p] == '\r') ++p;
        if (p < text.size() && text[p] == '\n') ++p;
        ++line;
        rowDone = true;
      }
    }
    if (!haveHeader) {
      table.header = std::move(row);
      haveHeader = true;
    } else {
      // rows and lines grow together, so lines[i] belongs to rows[i].
      table.rows.push_back(std::move(row));
      table.lines.push_back(rowLine);
    }
  }
  if (!haveHeader) {
    error = "no header row";
    return false;
  }
  return true;
}

std::string FormatField(std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
  std::string out = "\"";
  for (char ch : field) {
    if (ch == '"') out.push_back('"');
    out.push_back(ch);
  }
  out.push_back('"');
  return out;
}

std::string FormatRow(const Row& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out.push_back(',');
    out += FormatField(fields[i]);
  }
  out.push_back('\n');
  return out;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream buffer;
  // An empty file sets the failure flag on buffer, not on in, so it comes back as an empty string
  // rather than nothing.
  buffer << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return buffer.str();
}

bool WriteFile(const std::string& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Pushes buffered bytes out now, so that a failed write shows in the stream state returned
  // below.
  out.flush();
  return static_cast<bool>(out);
}

// Strips spaces only: tabs and line ends stay, and a text of nothing but spaces becomes empty.
std::string Trim(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  return std::string(text.substr(b, e - b));
}

}  // namespace csv
