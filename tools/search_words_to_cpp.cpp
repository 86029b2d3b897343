// The word table of the forgiving search to C++ source:
//
//   search_words_to_cpp TABLE.csv OUTPUT.cpp
//
// TABLE.csv has the columns kind (plural or synonym), typed, means and an
// optional note for readers. The output defines SearchWordTable()
// (food/search_words.h). A row that would not work in the search is
// refused with a message naming its line and a non-zero exit.
#include <cstdio>
#include <string>
#include <string_view>

#include "csv.h"

namespace {

// Letters, digits, blanks and the few marks food words carry (the period of
// an abbreviation too); nothing that would need escaping in a C++ string.
bool IsSearchText(std::string_view text) {
  if (text.empty()) return false;
  for (char ch : text) {
    const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!letter && ch != ' ' && ch != '-' && ch != '\'' && ch != '/' && ch != '&' && ch != '.') return false;
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "search_words_to_cpp: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: search_words_to_cpp TABLE.csv OUTPUT.cpp");
  const std::string tablePath = argv[1];
  const auto text = csv::ReadFile(tablePath);
  if (!text) return Fail("cannot read " + tablePath);
  csv::Table table;
  std::string error;
  if (!csv::Parse(*text, table, error)) return Fail(tablePath + ": " + error);
  const auto kind = table.Column("kind");
  const auto typed = table.Column("typed");
  const auto means = table.Column("means");
  if (!kind || !typed || !means) return Fail(tablePath + ": the columns kind, typed and means are needed");

  std::string out =
      "// Made from data/search_words.csv by tools/search_words_to_cpp at build time.\n"
      "#include \"food/search_words.h\"\n\n"
      "namespace {\n\n"
      "constexpr SearchWordRow kRows[] = {\n";
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const csv::Row& row = table.rows[i];
    const std::string where = tablePath + ":" + std::to_string(table.lines[i]) + ": ";
    auto field = [&](size_t column) { return column < row.size() ? csv::Trim(row[column]) : std::string(); };
    const std::string rowKind = field(*kind);
    const std::string rowTyped = field(*typed);
    const std::string rowMeans = field(*means);
    const char* kindName = nullptr;
    if (rowKind == "plural") kindName = "SearchWordKind::kPlural";
    if (rowKind == "synonym") kindName = "SearchWordKind::kSynonym";
    if (kindName == nullptr) return Fail(where + "kind \"" + rowKind + "\" is neither plural nor synonym");
    if (!IsSearchText(rowTyped) || !IsSearchText(rowMeans))
      return Fail(where + "typed and means must be words (letters, digits, blanks, - ' / &)");
    if (rowKind == "plural" && (rowTyped.find(' ') != std::string::npos || rowMeans.find(' ') != std::string::npos))
      return Fail(where + "a plural row names one word each");
    out += "    {" + std::string(kindName) + ", \"" + rowTyped + "\", \"" + rowMeans + "\"},\n";
  }
  if (table.rows.empty()) out += "    {SearchWordKind::kSynonym, \"\", \"\"},\n";  // no empty array in C++
  out +=
      "};\n\n"
      "}  // namespace\n\n"
      "std::span<const SearchWordRow> SearchWordTable() { return std::span<const SearchWordRow>(kRows)";
  out += table.rows.empty() ? ".first(0); }\n" : "; }\n";

  const std::string outputPath = argv[2];
  if (!csv::WriteFile(outputPath, out)) return Fail("cannot write " + outputPath);
  return 0;
}
