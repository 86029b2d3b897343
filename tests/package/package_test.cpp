// What `cmake --install` and the Debian package deliver, and the manual:
// the man page renders cleanly, and its key table is the README's and the
// handbook's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "installed_prefix.h"
#include "tmux_session.h"

namespace {

using namespace package_test;

// The program name reaches the inline script as $0, so the shell takes it as one word and does not
// parse it. Only the exit status of `command -v` counts.
bool Available(const std::string& program) {
  return RunWith({{"PATH", "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"}},
                 {"sh", "-c", "command -v \"$0\" >/dev/null", program})
             .status == 0;
}

// stat follows links, so a link to a program passes and a dangling link fails. The bit tested is
// execute for others: a file of mode 0750 fails here even though its owner can run it.
bool IsExecutable(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXOTH) != 0;
}

class InstalledFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = e2e::MakeTemporaryDirectory();
    ASSERT_FALSE(root_.empty());
  }
  void TearDown() override {
    // TearDown also runs when the ASSERT in SetUp has failed, and root_ is then empty.
    if (!root_.empty()) fs::remove_all(root_);
  }
  fs::path root_;
};

TEST_F(InstalledFiles, InstallPutsCommandsProgramsAndManualInPlace) {
  ASSERT_TRUE(InstallInto(root_));
  for (const char* command : {"bin/zelvora", "bin/foodfind", "lib/zelvora/zelvora", "lib/zelvora/install",
                              "lib/zelvora/idxbld", "lib/zelvora/foodfind"})
    EXPECT_TRUE(IsExecutable(root_ / command)) << command;
  // The handbook is installed twice: the copy beside the programs is compared with the build's
  // dist directory, the one under share/doc further down with the source tree.
  for (const char* file : {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX", "HANDBOOK.DOC"})
    EXPECT_EQ(ReadBytes(root_ / "lib/zelvora" / file), ReadBytes(kBuildDir / "dist" / file)) << file;
  EXPECT_TRUE(fs::exists(root_ / "share/man/man1/zelvora.1.gz"));
  EXPECT_TRUE(fs::exists(root_ / "share/man/man1/foodfind.1.gz"));
  EXPECT_EQ(ReadBytes(root_ / "share/doc/zelvora/HANDBOOK.DOC"), ReadBytes(kSourceDir / "docs/HANDBOOK.DOC"));
  // The installer would shadow the system's install.
  EXPECT_FALSE(fs::exists(root_ / "bin/install"));
  // The export command comes with its program.
  EXPECT_EQ(fs::exists(root_ / "bin/zelvora-export"), fs::exists(root_ / "lib/zelvora/zelvora-export"));
}

// Builds the package from this build into root_; the .deb's path, or empty.
fs::path BuildDebianPackage(const fs::path& root) {
  std::string output;
  if (e2e::RunProgram({ZELVORA_CPACK, "--config", ZELVORA_CPACK_CONFIG, "-G", "DEB", "-B", root.string()}, &output) != 0)
    return {};
  // The scan does not go into subdirectories, so the package has to lie directly in root. The
  // iterator's order is unspecified; with several packages any one of them could be returned.
  for (const auto& entry : fs::directory_iterator(root))
    if (entry.path().extension() == ".deb") return entry.path();
  return {};
}

TEST_F(InstalledFiles, DebianPackageHoldsEverythingUnderUsr) {
  if (!Available("dpkg-deb")) GTEST_SKIP() << "dpkg-deb is not installed";
  const fs::path deb = BuildDebianPackage(root_);
  ASSERT_FALSE(deb.empty());
  const Finished contents = RunWith({}, {"dpkg-deb", "-c", deb.string()});
  ASSERT_EQ(contents.status, 0);
  // The blank before and the line end after the path anchor the search: "./usr/bin/zelvora" is not
  // satisfied by "./usr/bin/zelvora-export", nor by a link, which the listing shows with " -> "
  // and its target.
  for (const char* path : {"./usr/bin/zelvora", "./usr/bin/foodfind", "./usr/lib/zelvora/zelvora",
                           "./usr/lib/zelvora/install", "./usr/lib/zelvora/idxbld", "./usr/lib/zelvora/foodfind",
                           "./usr/lib/zelvora/FOOD.NTX", "./usr/lib/zelvora/FOOD.WRD", "./usr/lib/zelvora/FOOD.IDX",
                           "./usr/share/man/man1/zelvora.1.gz", "./usr/share/doc/zelvora/HANDBOOK.DOC",
                           "./usr/share/doc/zelvora/copyright"})
    EXPECT_NE(contents.output.find(std::string(" ") + path + "\n"), std::string::npos) << path << "\n" << contents.output;
  // Without the closing line end this search is wider than those above: any path that begins this
  // way fails the test.
  EXPECT_EQ(contents.output.find("./usr/bin/install"), std::string::npos);
  const Finished depends = RunWith({}, {"dpkg-deb", "-f", deb.string(), "Depends"});
  EXPECT_NE(depends.output.find("libncursesw6"), std::string::npos) << depends.output;
}

TEST_F(InstalledFiles, LintianFindsNoErrorsOrWarnings) {
  if (!Available("lintian") || !Available("dpkg-deb")) GTEST_SKIP() << "lintian is not installed";
  // Packages are made from release builds; a sanitizer build is no package.
  if (std::string(ZELVORA_BUILD_TYPE) != "Release") GTEST_SKIP() << "not a release build";
  const fs::path deb = BuildDebianPackage(root_);
  ASSERT_FALSE(deb.empty());
  // Standard output holds the tags; the note about running as root goes
  // to standard error.
  const Finished report = RunWith({{"PATH", "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"}},
                             {"lintian", "--fail-on", "error,warning", deb.string()});
  EXPECT_EQ(report.status, 0) << report.output;
  EXPECT_EQ(report.output.find("E: "), std::string::npos) << report.output;
  EXPECT_EQ(report.output.find("W: "), std::string::npos) << report.output;
}

TEST(ManPage, RendersForManWithoutWarnings) {
  if (!Available("man")) GTEST_SKIP() << "man is not installed";
  const std::string page = (kSourceDir / "docs/zelvora.1").string();
  // The order of the redirections matters: standard error first goes to the captured output, then
  // the page itself is thrown away. The other way round both would vanish and the check for an
  // empty output would pass whatever man reported.
  const Finished rendered = RunWith({{"MANWIDTH", "80"}, {"PATH", "/usr/bin:/bin"}},
                               {"sh", "-c", "man --warnings -l \"$0\" 2>&1 >/dev/null", page});
  EXPECT_EQ(rendered.status, 0);
  EXPECT_EQ(rendered.output, "") << "man reported: " << rendered.output;
  const Finished text = RunWith({{"MANWIDTH", "80"}, {"PATH", "/usr/bin:/bin"}}, {"man", "-l", page});
  EXPECT_NE(text.output.find("KEYS"), std::string::npos);
  EXPECT_NE(text.output.find("zelvora-export"), std::string::npos);
}

// A key table: key and description, blanks collapsed.
using KeyTable = std::vector<std::pair<std::string, std::string>>;

// Extraction with >> splits at any white space, so tabs and line ends collapse too and the ends
// are trimmed: "  Page   Up " becomes "Page Up", and a blank text becomes empty.
std::string Squeezed(const std::string& text) {
  std::istringstream words(text);
  std::string word, result;
  while (words >> word) result += (result.empty() ? "" : " ") + word;
  return result;
}

// Blank lines are kept, but a line end at the end of the text adds no extra empty line. A carriage
// return would stay in the line, so the exact heading comparisons in the readers below need plain
// line feeds.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// README: the rows of the table under "## Keys".
KeyTable ReadmeKeys(const std::string& text) {
  KeyTable table;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    // Each second-level heading decides anew whether the rows count. A "### " heading does not
    // match the prefix and leaves the state alone.
    if (line.starts_with("## ")) inside = line == "## Keys";
    if (!inside || !line.starts_with("| ") || line.starts_with("| Key ") || line.starts_with("|--")) continue;
    const size_t bar = line.find(" | ");
    if (bar == std::string::npos) continue;
    // For "| F1 | Help |" bar is 4, so the key is the 2 characters from index 2. The last " |" is
    // at 11, which gives the description 11 - 4 - 3 = 4 characters from index 7.
    table.emplace_back(Squeezed(line.substr(2, bar - 2)), Squeezed(line.substr(bar + 3, line.rfind(" |") - bar - 3)));
  }
  return table;
}

// Handbook: under VIEWS AND KEYS, a key in columns 3 to 13 and its text
// from column 15 on, continued on lines that start with 14 blanks.
KeyTable HandbookKeys(const std::string& text) {
  KeyTable table;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    // Any line that starts in column 1 is taken as a heading and ends the section unless it is the
    // wanted one; blank lines change nothing.
    if (!line.empty() && line[0] != ' ') inside = line == "VIEWS AND KEYS";
    // Index 14 is the first column of the text, so a shorter line has nothing to give. The test
    // also keeps the reads of line[13] and line[14] below in range.
    if (!inside || line.size() < 15) continue;
    if (line.starts_with(std::string(14, ' ')) && !table.empty()) {
      table.back().second = Squeezed(table.back().second + " " + line);
    } else if (line.starts_with("  ") && line[2] != ' ' && line.substr(2, 12).find("  ") != std::string::npos &&
               line[13] == ' ' && line[14] != ' ') {
      // The two adjoining blanks required in the key field tell a key row from prose. "  Press a
      // key to go" also has a blank at index 13 and a letter at 14, but only single blanks before
      // them, so it is passed over.
      table.emplace_back(Squeezed(line.substr(2, 12)), Squeezed(line.substr(14)));
    }
  }
  return table;
}

// Man page: the .TP paragraphs of the KEYS section.
KeyTable ManKeys(const std::string& text) {
  KeyTable table;
  bool inside = false;
  // Set by .TP: the next text line is the key, and the text lines after it are its description.
  bool tagNext = false;
  for (const std::string& line : Lines(text)) {
    if (line.starts_with(".SH")) {
      inside = line == ".SH KEYS";
      continue;
    }
    if (!inside) continue;
    if (line.starts_with(".TP")) {
      tagNext = true;
    } else if (line.starts_with(".")) {
      tagNext = false;
      // Any request other than .TP or .SH ends the reading once a key has been found, so later .TP
      // paragraphs of the section are not compared. Requests before the first key do no harm.
      if (!table.empty()) inside = false;  // the table has ended
    } else if (tagNext) {
      table.emplace_back(Squeezed(line), "");
      tagNext = false;
    } else if (!table.empty()) {
      // Text before the first .TP never gets here, as the table is still empty. Roff escapes are
      // not undone, so one in a key or description would make the tables differ.
      table.back().second = Squeezed(table.back().second + " " + line);
    }
  }
  return table;
}

TEST(ManPage, KeyTableIsTheReadmesAndTheHandbooks) {
  const KeyTable readme = ReadmeKeys(ReadBytes(kSourceDir / "README.md"));
  const KeyTable handbook = HandbookKeys(ReadBytes(kSourceDir / "docs/HANDBOOK.DOC"));
  const KeyTable man = ManKeys(ReadBytes(kSourceDir / "docs/zelvora.1"));
  // Three readers that found nothing would agree with each other; this minimum keeps empty tables
  // from passing. The comparisons after it cover the order of the rows as well as their text.
  ASSERT_GE(readme.size(), 10u);
  EXPECT_EQ(handbook, readme);
  EXPECT_EQ(man, readme);
}

}  // namespace
