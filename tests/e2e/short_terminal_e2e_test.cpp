// The diet log in a terminal of 80 x 24: each screen of a session is the
// screen of the same session in 80 x 25 with one row left out, and never a
// row that matters there; a resize either way is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "session_steps.h"
#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kProgram = ZELVORA_PROGRAM;
const std::string kDistDir = ZELVORA_DIST_DIR;

std::vector<std::string> SplitLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A captured row as its cells, each glyph with the look it has: a blank
// shows only its background (the terminal may keep any foreground there).
// Blanks at the end of a row are left out: tmux drops those that an erase
// made, whatever their colour, and keeps those that were written.
struct Look {
  int foreground = 39, background = 49;
  bool bold = false, underline = false, blink = false, reverse = false;
};

// `look` is the one in force where the row starts: tmux writes only the
// changes, also from one row to the next.
std::string Cells(const std::string& line, Look& look) {
  std::string cells;
  size_t kept = 0;  // the cells up to the last one that is not a blank
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      size_t end = line.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> codes;
      std::istringstream parts(line.substr(i + 2, end - i - 2));
      for (std::string part; std::getline(parts, part, ';');) codes.push_back(part.empty() ? 0 : std::stoi(part));
      if (codes.empty()) codes.push_back(0);
      for (size_t k = 0; k < codes.size(); ++k) {
        int c = codes[k];
        if (c == 0) look = Look{};
        else if (c == 1) look.bold = true;
        else if (c == 4) look.underline = true;
        else if (c == 5) look.blink = true;
        else if (c == 7) look.reverse = true;
        else if (c == 22) look.bold = false;
        else if (c == 24) look.underline = false;
        else if (c == 25) look.blink = false;
        else if (c == 27) look.reverse = false;
        else if ((c >= 30 && c <= 37) || c == 39 || (c >= 90 && c <= 97)) look.foreground = c;
        else if ((c >= 40 && c <= 47) || c == 49 || (c >= 100 && c <= 107)) look.background = c;
        else if ((c == 38 || c == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
          (c == 38 ? look.foreground : look.background) = 1000 + codes[k + 2];
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    size_t length = 1;
    auto lead = static_cast<unsigned char>(line[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    std::string glyph = line.substr(i, length);
    i += length;
    bool blank = glyph == " " && !look.reverse && !look.underline;
    cells += glyph + "{" + std::to_string(look.background);
    if (!blank)
      cells += "," + std::to_string(look.foreground) + (look.bold ? "b" : "") + (look.underline ? "u" : "") +
               (look.blink ? "k" : "") + (look.reverse ? "r" : "");
    cells += "}";
    if (!blank) kept = cells.size();
  }
  cells.resize(kept);
  return cells;
}

// The screen, row by row, as cells.
std::vector<std::string> Screen(const TmuxSession& session) {
  std::vector<std::string> rows = SplitLines(session.Capture(true));
  Look look;
  for (auto& row : rows) row = Cells(row, look);
  return rows;
}

std::vector<std::string> Without(std::vector<std::string> lines, int row) {
  if (row >= 1 && row <= static_cast<int>(lines.size())) lines.erase(lines.begin() + (row - 1));
  return lines;
}

class ShortTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const auto missing = e2e::MissingForSessions(true)) GTEST_SKIP() << *missing;
    for (auto* home : {&tallHome_, &shortHome_}) {
      *home = e2e::MakeTemporaryDirectory();
      ASSERT_FALSE(home->empty());
      e2e::CopyFoodFiles(kDistDir, *home);
    }
    ASSERT_TRUE(Start(tall_, tallHome_, 25));
    ASSERT_TRUE(Start(short_, shortHome_, 24));
  }
  void TearDown() override {
    tall_.Kill();
    short_.Kill();
    std::error_code ignored;
    for (const auto& home : {tallHome_, shortHome_})
      if (!home.empty()) fs::remove_all(home, ignored);
  }
  static bool Start(TmuxSession& session, const fs::path& home, int height) {
    SessionOptions options = e2e::OnTheTestDate(home);
    options.height = height;
    return session.Start({kProgram}, options);
  }
  void Type(const std::vector<std::string>& keys) {
    ASSERT_TRUE(tall_.SendKeys(keys));
    ASSERT_TRUE(short_.SendKeys(keys));
  }
  void TypeText(const std::string& text) {
    ASSERT_TRUE(tall_.SendText(text));
    ASSERT_TRUE(short_.SendText(text));
  }
  // Waits until the 80 x 25 screen shows `text` and the 80 x 24 one shows
  // it without row `leftOut` (0: the whole screen), glyphs and colours alike.
  void ExpectShown(const std::string& text, int leftOut, const std::string& what) {
    ASSERT_TRUE(tall_.WaitForText(text)) << what << "\n" << tall_.Capture();
    std::vector<std::string> expected;
    bool same = short_.WaitUntil([&](const std::string&) {
      expected = Without(Screen(tall_), leftOut);
      return Screen(short_) == expected;
    }, 5s);
    std::string firstDifference;
    const auto shown = Screen(short_);
    for (size_t row = 0; row < std::max(shown.size(), expected.size()) && firstDifference.empty(); ++row) {
      std::string want = row < expected.size() ? expected[row] : "(none)";
      std::string got = row < shown.size() ? shown[row] : "(none)";
      if (want != got) firstDifference = "row " + std::to_string(row + 1) + "\n want " + want + "\n got  " + got + "\n";
    }
    EXPECT_TRUE(same) << what << ": expected the 80 x 25 screen without row " << leftOut << "\n--- 80 x 25:\n"
                      << tall_.Capture() << "--- 80 x 24:\n" << short_.Capture() << firstDifference;
  }

  fs::path tallHome_, shortHome_;
  TmuxSession tall_, short_;
};

TEST_F(ShortTerminalTest, ASessionShowsEveryScreenWithoutARowThatMatters) {
  ExpectShown("MEALS", 2, "the main screen");
  Type({"F10", "Enter"});
  ExpectShown("Enter a food", 25, "the Screen pull-down from row 2");
  Type({"Escape"});
  ExpectShown("MEALS", 2, "the main screen after the pull-down");
  TypeText("banana");
  Type({"Enter"});
  ExpectShown("entries", 2, "the pick list");
  Type({"Enter"});
  ExpectShown("Number of Portions", 2, "the portions pop-up");
  TypeText("2");
  Type({"Enter"});
  ExpectShown("Total:", 2, "the meal counted on the totals line");
  Type({"M-d"});
  ExpectShown(" DAYS ", 2, "the DAYS list");
  TypeText("7");
  ExpectShown("Weight", 2, "the weight box");
  Type({"Enter"});
  ExpectShown("Average:", 2, "a day in the DAYS list");
  Type({"F5"});
  ExpectShown("Date               Calories", 2, "the zoomed list: its heading on row 2 is left out");
  Type({"F10", "Right", "Enter"});
  ExpectShown("Save as", 25, "the File pull-down over the zoomed list");
  Type({"Escape"});
  ExpectShown("Average:", 2, "the zoomed list again");
  Type({"F5"});
  ExpectShown("Zelvora", 2, "the DAYS list unzoomed");
  Type({"M-m"});
  ExpectShown(" MEALS ", 2, "back to MEALS");
  Type({"M-x"});
  ExpectShown("Save this file?  Y/N", 2, "the save question");
  Type({"n"});
  EXPECT_TRUE(tall_.WaitForExit(5s).has_value());
  EXPECT_TRUE(short_.WaitForExit(5s).has_value());
}

TEST_F(ShortTerminalTest, AResizeEitherWayIsFollowed) {
  ExpectShown("MEALS", 2, "the main screen");
  ASSERT_TRUE(short_.Resize(80, 25));
  ExpectShown("MEALS", 0, "grown to 80 x 25: the whole screen");
  Type({"F10", "Enter"});
  ExpectShown("Enter a food", 0, "the pull-down in 80 x 25");
  ASSERT_TRUE(short_.Resize(80, 24));
  ExpectShown("Enter a food", 25, "shrunk to 80 x 24 under the pull-down");
  ASSERT_TRUE(short_.Resize(80, 23));
  ASSERT_TRUE(short_.WaitForText("this one is 80 x 23")) << short_.Capture();
  ASSERT_TRUE(short_.Resize(80, 24));
  ExpectShown("Enter a food", 25, "back from the size notice");
  Type({"Escape"});
  ExpectShown("MEALS", 2, "the pull-down closed");
}

}  // namespace
