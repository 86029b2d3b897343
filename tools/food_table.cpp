/*
 * Carries the food table from text to Row structures, to FoodRecords and on to the record file.
 * Format and Parse are driven by two parallel lists, kColumns and Fields, so both directions share
 * one description of the columns. MakeRecords runs Parse, then MakeRecord on each row, which
 * checks lengths and ranges; WriteFoodFile takes the finished records. Failures in the text steps
 * travel back as a message in error.
 */
#include "food_table.h"

#include <charconv>
#include <optional>

#include "csv.h"

namespace foodtable {

const std::vector<std::string> kColumns = {
    "ndb_number", "food_group", "name",   "comment",          "calories",   "sodium",   "cholesterol",
    "fat",        "source",     "grams",  "usda_description", "merged_ndb", "name_rule"};

namespace {

constexpr size_t kRequired = 9;  // the columns the converter reads (ndb_number to source)

// Same order and length as kColumns: Parse and Format pair the two lists by index, so a member out
// of place would be matched with the wrong heading.
std::vector<std::string Row::*> Fields() {
  return {&Row::ndbNumber, &Row::foodGroup,       &Row::name,      &Row::comment, &Row::calories,
          &Row::sodium,    &Row::cholesterol,     &Row::fat,       &Row::source,  &Row::grams,
          &Row::usdaDescription, &Row::mergedNdb, &Row::nameRule};
}

// A whole decimal number without sign, or nothing.
std::optional<unsigned long> WholeNumber(std::string_view text) {
  // Nine digits at most, 999999999, fit an unsigned long even where it has 32 bits.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so 12.5 gives 12 with end short of
  // the text, and is refused here.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Sets out only on success. The 16-bit test comes before the column's own limit, so with limit
// 9999 the text 70000 is reported as not fitting 16 bits and 10000 as above 9999.
bool Value16(std::string_view column, std::string_view text, unsigned long limit, uint16_t& out, std::string& error) {
  const auto value = WholeNumber(text);
  if (!value) {
    error = std::string(column) + " \"" + std::string(text) + "\" is not a whole number";
    return false;
  }
  if (*value > 65535) {
    error = std::string(column) + " " + std::string(text) + " does not fit 16 bits (0 to 65535)";
    return false;
  }
  if (*value > limit) {
    error = std::string(column) + " " + std::string(text) + " is above " + std::to_string(limit);
    return false;
  }
  out = static_cast<uint16_t>(*value);
  return true;
}

bool FitsField(std::string_view column, std::string_view text, size_t capacity, std::string& error) {
  if (text.size() <= capacity) return true;
  error = std::string(column) + " \"" + std::string(text) + "\" is longer than " + std::to_string(capacity) +
          " characters";
  return false;
}

}  // namespace

std::string Format(const std::vector<Row>& rows) {
  std::string out = csv::FormatRow(kColumns);
  const auto fields = Fields();
  csv::Row line(fields.size());
  for (const Row& row : rows) {
    for (size_t i = 0; i < fields.size(); ++i) line[i] = row.*fields[i];
    out += csv::FormatRow(line);
  }
  return out;
}

bool Parse(std::string_view text, std::vector<Row>& rows, std::string& error, std::vector<size_t>* lines) {
  rows.clear();
  csv::Table table;
  if (!csv::Parse(text, table, error)) return false;
  const auto fields = Fields();
  std::vector<std::optional<size_t>> columns;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Maps each Row member to its place in this table, so columns may stand in any order and
    // unknown ones are ignored. An absent optional column leaves its member empty.
    columns.push_back(table.Column(kColumns[i]));
    if (i < kRequired && !columns.back()) {
      error = "the table has no column \"" + kColumns[i] + "\"";
      return false;
    }
  }
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const csv::Row& line = table.rows[r];
    // Equal counts also keep the index line[*columns[i]] below within the row.
    if (line.size() != table.header.size()) {
      error = "line " + std::to_string(table.lines[r]) + ": " + std::to_string(line.size()) + " fields, the header has " +
              std::to_string(table.header.size());
      return false;
    }
    Row row;
    for (size_t i = 0; i < fields.size(); ++i)
      if (columns[i]) row.*fields[i] = line[*columns[i]];
    rows.push_back(std::move(row));
  }
  if (lines != nullptr) *lines = table.lines;
  return true;
}

bool MakeRecord(const Row& row, uint16_t recordNumber, FoodRecord& record, std::string& error) {
  record = FoodRecord{};
  if (row.name.empty()) {
    error = "name is empty";
    return false;
  }
  if (!FitsField("name", row.name, kFoodNameLength, error) ||
      !FitsField("comment", row.comment, kFoodCommentLength, error) ||
      !FitsField("source", row.source, kFoodSourceLength, error))
    return false;
  record.name = row.name;
  record.comments = row.comment;
  record.source = row.source;
  if (!Value16("calories", row.calories, 65535, record.calories, error) ||
      !Value16("sodium", row.sodium, 65535, record.sodium, error))
    return false;
  // A blank cholesterol is accepted as unknown, while blank calories or sodium are refused by
  // WholeNumber.
  if (row.cholesterol.empty()) {
    record.cholesterol = NotAvailable;
  } else if (!Value16("cholesterol", row.cholesterol, NotAvailable - 1, record.cholesterol, error)) {
    // Recognises the limit error by the wording Value16 gives it, so the two texts must change
    // together.
    if (error.find("is above") != std::string::npos) error += " (10000 means not available)";
    return false;
  }
  const auto fat = TextToReal6(row.fat);
  if (row.fat.empty() || !fat || fat->Value() < 0.0) {
    error = "fat \"" + row.fat + "\" is not a number of 0 or more";
    return false;
  }
  record.fat = *fat;
  record.origin = Factory;
  record.filePos = recordNumber;
  return true;
}

bool MakeRecords(std::string_view tableText, std::vector<FoodRecord>& records, std::string& error) {
  records.clear();
  std::vector<Row> rows;
  std::vector<size_t> lines;
  if (!Parse(tableText, rows, error, &lines)) return false;
  // 65536 rows are allowed, since numbering starts at 0 and ends at 65535; past that the cast
  // below would wrap to 0.
  if (rows.size() > 65536) {
    error = std::to_string(rows.size()) + " rows; record numbers stop at 65535";
    return false;
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    FoodRecord record;
    if (!MakeRecord(rows[i], static_cast<uint16_t>(i), record, error)) {
      // Uses lines[i] because blank lines and quoted line ends make the text line differ from the
      // row index.
      error = "line " + std::to_string(lines[i]) + " (USDA " + rows[i].ndbNumber + "): " + error;
      records.clear();
      return false;
    }
    records.push_back(std::move(record));
  }
  error.clear();
  return true;
}

os::Status WriteFoodFile(const std::string& path, const std::vector<FoodRecord>& records) {
  os::RecordFile file;
  os::NameFile(file, path);
  if (os::Status error = os::CreateSafely(file, static_cast<uint16_t>(kFoodRecordSize)); error != os::kOk) return error;
  for (const FoodRecord& record : records) {
    // A failed append or commit discards the new file and returns that error; Close is reached
    // only after a successful Commit.
    if (os::Status error = AppendFoodRecord(file, record); error != os::kOk) {
      os::Discard(file);
      return error;
    }
  }
  if (os::Status error = os::Commit(file); error != os::kOk) {
    os::Discard(file);
    return error;
  }
  os::Close(file);
  return os::kOk;
}

}  // namespace foodtable
