// The terminal backend in a real terminal: keys typed in tmux reach the
// program as PC codes, video memory shows as glyphs and colours, and the
// terminal is given back whatever ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "tmux_session.h"

namespace {

using e2e::SessionOptions;
using e2e::TmuxSession;
using namespace std::chrono_literals;

const std::string kKeyEcho = ZELVORA_KEYECHO;
// Also the sign that the screen has been drawn again, after a resize or a child program.
constexpr const char* kFirstRow = "╔══╗ ☺↑↓ ░▒▓█";

// The line keyecho wrote for its n-th key ("0:105", "27"), once it shows.
std::optional<std::string> KeyLine(const TmuxSession& session, int n) {
  // The blank after the number is part of the prefix: without it, key 1 ("#1") would also match
  // the line of key 10 ("#10 ...").
  std::string prefix = "#" + std::to_string(n) + " ";
  std::optional<std::string> found;
  // The predicate fills `found` as a side effect, so the result of the wait itself is not needed:
  // an unset `found` means that the 3 s ran out.
  session.WaitUntil([&](const std::string& screen) {
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(prefix, 0) == 0) found = line.substr(prefix.size());
    return found.has_value();
  }, 3s);
  return found;
}

// The SGR parameters in force before the first appearance of `text` on
// the screen captured with escapes.
std::vector<int> SgrBefore(const std::string& screen, const std::string& text) {
  size_t at = screen.find(text);
  if (at == std::string::npos) return {};
  // Only the row that holds the text is read, from just after the line feed before it; the first
  // row has none and starts at 0.
  size_t lineStart = screen.rfind('\n', at);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  std::string before = screen.substr(lineStart, at - lineStart);
  std::vector<int> params;
  static const std::regex kSgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(before.begin(), before.end(), kSgr); it != std::sregex_iterator(); ++it) {
    std::string list = (*it)[1];
    // A reset drops what was gathered so far: 1;33, then 0, then 44 leaves {0, 44}, as the 0
    // itself is still pushed below.
    if (list.empty() || list == "0") params.clear();
    std::istringstream parts(list);
    // Numbers are collected, not interpreted: 38;5;11 gives the three entries 38, 5 and 11, so a
    // caller can ask for 38 alone to see an extended foreground.
    for (std::string part; std::getline(parts, part, ';');)
      if (!part.empty()) params.push_back(std::stoi(part));
  }
  return params;
}

bool Has(const std::vector<int>& params, int value) {
  return std::find(params.begin(), params.end(), value) != params.end();
}

// 39 and 49 are left out of the ranges on purpose: they select the default foreground and
// background, which is no colour.
bool HasColour(const std::vector<int>& params) {
  for (int p : params)
    if ((p >= 30 && p <= 38) || (p >= 40 && p <= 48) || (p >= 90 && p <= 97) || (p >= 100 && p <= 107)) return true;
  return false;
}

// The parameter is the terminal type the session runs under. A test has one session, and `keys_`
// must stay in step with the numbers keyecho gives its key lines.
class TerminalTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (!TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }

  // Starts keyecho and waits for its first screen.
  void StartKeyEcho(SessionOptions options = {}) {
    // Overwrites any terminal type the caller set, so the parameter decides.
    options.term = GetParam();
    ASSERT_TRUE(session_.Start({kKeyEcho}, options));
    ASSERT_TRUE(session_.WaitForText("pid ")) << session_.Capture();
  }

  // Sends the keys and expects the next key line to read `expected`.
  void ExpectKey(const std::function<void()>& send, const std::string& expected, const std::string& what) {
    send();
    // Counted even if no line shows up. A key sent without this helper has to be added to `keys_`
    // by the test, or the next call reads the wrong line.
    ++keys_;
    auto line = KeyLine(session_, keys_);
    ASSERT_TRUE(line.has_value()) << what << ": no key seen\n" << session_.Capture();
    EXPECT_EQ(*line, expected) << what;
  }

  TmuxSession session_;
  int keys_ = 0;
};

TEST_P(TerminalTest, NamedKeysArriveAsPcCodes) {
  StartKeyEcho();
  struct Case {
    const char* tmuxKey;
    const char* code;
  };
  // "0:n" is an extended key with its scan code, a single number a plain character. Shift-Up keeps
  // the code of Up and differs only by the suffix, while Shift-F1 and Ctrl-Left have codes of
  // their own. M-O arrives as Esc O, the two bytes that also begin the sequences of some function
  // keys, so it must still be recognised when nothing follows.
  static constexpr Case kCases[] = {
      {"M-F2", "0:105"}, {"M-F10", "0:113"}, {"S-Up", "0:72 shift"}, {"S-Down", "0:80 shift"},
      {"F1", "0:59"},    {"F2", "0:60"},     {"F10", "0:68"},        {"M-x", "0:45"},
      {"M-c", "0:46"},   {"IC", "0:82"},     {"DC", "0:83"},         {"Home", "0:71"},
      {"End", "0:79"},   {"PPage", "0:73"},  {"NPage", "0:81"},      {"Up", "0:72"},
      {"Down", "0:80"},  {"Left", "0:75"},   {"Right", "0:77"},      {"C-Left", "0:115"},
      {"C-Right", "0:116"}, {"S-F1", "0:84"}, {"BSpace", "8"},       {"Enter", "13"},
      {"Tab", "9"},      {"a", "97"},        {"M-O", "0:24"},        {"Escape", "27"},
  };
  // One session takes the whole table, so the key numbers run from 1 to 28.
  for (const Case& c : kCases)
    ExpectKey([&] { session_.SendKeys({c.tmuxKey}); }, c.code, c.tmuxKey);
}

TEST_P(TerminalTest, EscapeAloneOrWithALetter) {
  StartKeyEcho();
  // Esc and a letter sent together are Alt with the letter.
  ExpectKey([&] { session_.SendBytes("\x1bx"); }, "0:45", "Esc x together");
  // Both keys go in one call, so the d follows the Esc without a pause and is read as Alt-D.
  ExpectKey([&] { session_.SendKeys({"Escape", "d"}); }, "0:32", "Escape d in one send-keys");
  // A bare Esc is answered at once, not after a second.
  auto sent = std::chrono::steady_clock::now();
  // Returns only after the line for 27 has been seen, so the time taken covers sending, decoding,
  // drawing and the polling of the screen.
  ExpectKey([&] { session_.SendKeys({"Escape"}); }, "27", "bare Esc");
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
  EXPECT_LT(took.count(), 200) << "Esc took " << took.count() << " ms";
  // The letter after the Esc has been answered is a letter.
  ExpectKey([&] { session_.SendKeys({"x"}); }, "120", "x after Esc");
}

TEST_P(TerminalTest, Utf8TypedGlyphsBecomeCodePage437) {
  StartKeyEcho();
  // Two UTF-8 bytes (C3 A9) must come out as the single code 130; the shade below has three bytes
  // and becomes 176.
  ExpectKey([&] { session_.SendText("é"); }, "130", "é");
  ExpectKey([&] { session_.SendText("░"); }, "176", "light shade");
  // A character without a glyph comes as the refused-character key, then
  // the next key.
  ExpectKey([&] { session_.SendText("€"); }, "0:255", "euro sign");
  // Being the very next key line, it also shows that the three bytes of the euro sign made one key
  // and not three.
  ExpectKey([&] { session_.SendText("z"); }, "122", "z after it");
}

TEST_P(TerminalTest, APastedLineEndIsNoEnter) {
  StartKeyEcho();
  ASSERT_TRUE(session_.Paste("a\nb"));
  // One paste gives three keys, so the lines are read here directly and the counter is moved by
  // hand. The line feed between the letters comes as 0:255, the code a refused character has.
  for (const char* expected : {"97", "0:255", "98"}) {
    ++keys_;
    auto line = KeyLine(session_, keys_);
    ASSERT_TRUE(line.has_value()) << session_.Capture();
    EXPECT_EQ(*line, expected);
  }
  // Typed, the same line end is Enter again.
  ExpectKey([&] { session_.SendKeys({"Enter"}); }, "13", "Enter after the paste");
}

TEST_P(TerminalTest, GlyphsAndColoursAreRendered) {
  StartKeyEcho();
  EXPECT_EQ(session_.Lines().at(0), kFirstRow);
  EXPECT_NE(session_.Capture().find("mode 3"), std::string::npos);
  std::string screen = session_.Capture(true);
  std::vector<int> yellowOnBlue = SgrBefore(screen, "COLOR");
  EXPECT_TRUE(Has(yellowOnBlue, 44)) << "blue background";
  if (GetParam() == "screen") {
    // Eight colours: the bright foreground is bold.
    EXPECT_TRUE(Has(yellowOnBlue, 33) && Has(yellowOnBlue, 1)) << "bold yellow";
  } else {
    // Either the bright code 93 or an extended colour introduced by 38 will do, since the terminal
    // type decides which is written.
    EXPECT_TRUE(Has(yellowOnBlue, 93) || Has(yellowOnBlue, 38)) << "bright yellow";
  }
  std::vector<int> reverse = SgrBefore(screen, "REVERSE");
  EXPECT_TRUE(Has(reverse, 30) && Has(reverse, 47)) << "black on grey";
  EXPECT_TRUE(Has(SgrBefore(screen, "BLINK"), 5)) << "blink bit";
  auto lines = session_.Lines();
  ASSERT_EQ(lines.size(), 25u);
  // Two corners and 78 blanks make 80 columns: the last cell of the last row is written too, and
  // the screen has not scrolled because of it.
  EXPECT_EQ(lines[24], "└" + std::string(78, ' ') + "┘");
}

TEST_P(TerminalTest, NoColorGivesMonochrome) {
  SessionOptions options;
  options.environment = {{"NO_COLOR", "1"}};
  StartKeyEcho(options);
  EXPECT_NE(session_.Capture().find("mode 7"), std::string::npos) << session_.Capture();
  std::string screen = session_.Capture(true);
  // With colour off, the looks must be told apart by attributes alone: 7 for reverse, 4 for
  // underline, 1 for bold.
  for (const char* text : {"COLOR", "REVERSE", "UNDER", "BRIGHT"})
    EXPECT_FALSE(HasColour(SgrBefore(screen, text))) << text;
  EXPECT_TRUE(Has(SgrBefore(screen, "REVERSE"), 7));
  EXPECT_TRUE(Has(SgrBefore(screen, "UNDER"), 4));
  EXPECT_TRUE(Has(SgrBefore(screen, "BRIGHT"), 1));
}

TEST_P(TerminalTest, SmallTerminalShowsNoticeUntilResized) {
  SessionOptions options;
  options.width = 60;
  options.height = 20;
  // Set here because StartKeyEcho is not used: it waits for "pid ", which must not appear while
  // the notice is up.
  options.term = GetParam();
  ASSERT_TRUE(session_.Start({kKeyEcho}, options));
  ASSERT_TRUE(session_.WaitForText("Zelvora needs a terminal of at least 80 x 24;")) << session_.Capture();
  EXPECT_NE(session_.Capture().find("this one is 60 x 20"), std::string::npos) << session_.Capture();
  EXPECT_EQ(session_.Capture().find("pid "), std::string::npos);
  // A key typed now does not reach the program.
  session_.SendKeys({"a"});
  // Gives the program time to read the key while the terminal is still too small; otherwise the
  // resize could overtake it.
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(session_.Resize(80, 25));
  ASSERT_TRUE(session_.WaitForText(kFirstRow)) << session_.Capture();
  EXPECT_EQ(session_.Capture().find("Zelvora needs"), std::string::npos);
  ExpectKey([&] { session_.SendKeys({"b"}); }, "98", "first key after the resize");
  // Smaller again while running: the notice comes back with the new size.
  ASSERT_TRUE(session_.Resize(80, 23));
  // 23 rows is one below the minimum of 24, with the width left sufficient.
  EXPECT_TRUE(session_.WaitForText("this one is 80 x 23")) << session_.Capture();
}

TEST_P(TerminalTest, QuitGivesExitStatusAndNormalScreen) {
  StartKeyEcho();
  // 1 while the program is on the alternate screen; it must be back to 0 once the program has
  // ended.
  EXPECT_EQ(session_.Format("#{alternate_on}"), "1");
  session_.SendKeys({"e"});
  auto exit = session_.WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 3);
  EXPECT_EQ(session_.Format("#{alternate_on}"), "0");
}

TEST_P(TerminalTest, ChildProgramGetsTheTerminalAndScreenComesBack) {
  StartKeyEcho();
  session_.SendKeys({"s"});
  ASSERT_TRUE(session_.WaitForText("child ran")) << session_.Capture();
  // Waited for after the child's text, so it is the redrawn screen that is seen and not the one
  // from before the child.
  ASSERT_TRUE(session_.WaitForText(kFirstRow)) << session_.Capture();
  ++keys_;  // the s itself
  // The numbering goes on across the child: s was key 1, F1 is 2 and Up is 3. Their codes show
  // that key decoding works again.
  ExpectKey([&] { session_.SendKeys({"F1"}); }, "0:59", "F1 after the child");
  ExpectKey([&] { session_.SendKeys({"Up"}); }, "0:72", "Up after the child");
  EXPECT_EQ(session_.Format("#{alternate_on}"), "1");
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalTest, ::testing::Values("xterm-256color", "tmux-256color", "screen"),
                         [](const auto& test) {
                           std::string name = test.param;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names: "xterm-256color" becomes "xterm_256color" in the test name,
                           // while GetParam still gives the original.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// A signal ends the program with the terminal in its normal state: the
// shell that started it finds the normal screen and the very line settings
// it had before (`stty -g` before and after), and the status the signal
// gives.
struct EndingSignal {
  int number;
  const char* name;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of EndingSignal;
// failure messages then show the signal's name.
void PrintTo(const EndingSignal& signal, std::ostream* out) { *out << signal.name; }

class SignalTest : public ::testing::TestWithParam<EndingSignal> {
 protected:
  void SetUp() override {
    if (!TmuxSession::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
};

// Gives an empty string when the file cannot be opened.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(SignalTest, SignalRestoresTerminal) {
  TmuxSession session;
  // The script gets keyecho as $1 and these paths as $2 and $3 ("sh" fills $0), so none of them is
  // pasted into its text. Its final sleep keeps the pane alive for the checks made after the
  // program has ended.
  const std::string before = session.Directory() + "/stty-before";
  const std::string after = session.Directory() + "/stty-after";
  // No core file from SIGQUIT.
  ASSERT_TRUE(session.Start({"/bin/sh", "-c",
                             "ulimit -c 0; stty -g >\"$2\"; \"$1\"; echo \"status $?\"; stty -g >\"$3\"; "
                             "stty -a; sleep 30",
                             "sh", kKeyEcho, before, after}));
  ASSERT_TRUE(session.WaitForText("pid ")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on}"), "1");
  std::smatch match;
  // Kept in a variable because `match` points into it.
  std::string screen = session.Capture();
  ASSERT_TRUE(std::regex_search(screen, match, std::regex("pid ([0-9]+)")));
  // The pane's own process is the shell, so the program's number is read from its screen; the
  // signal must end the program and leave the shell to report.
  int pid = std::stoi(match[1]);
  ASSERT_EQ(kill(pid, GetParam().number), 0);
  // A shell reports a child ended by signal n as 128 + n, so SIGTERM (15) shows as 143.
  ASSERT_TRUE(session.WaitForText("status " + std::to_string(128 + GetParam().number))) << session.Capture();
  // This word comes from `stty -a`, which runs after the second `stty -g`, so once it shows, the
  // file read below is complete.
  ASSERT_TRUE(session.WaitForText("echoe")) << session.Capture();
  EXPECT_EQ(session.Format("#{alternate_on}"), "0");
  EXPECT_EQ(session.Format("#{cursor_flag}"), "1");
  const std::string settingsBefore = ReadWhole(before);
  // Without this, two empty files would compare as equal settings.
  ASSERT_FALSE(settingsBefore.empty());
  EXPECT_EQ(ReadWhole(after), settingsBefore);
  std::string stty = session.Capture();
  // Compared as whole words: stty writes a setting that is off with a leading minus, so "-echo"
  // does not count as "echo", and neither does "echoe".
  std::set<std::string> settings;
  std::istringstream words(stty);
  for (std::string word; words >> word;) settings.insert(word);
  // Raw mode turned these off; the shell's line settings have them on.
  for (const char* setting : {"icanon", "echo", "isig", "icrnl", "ixon", "opost", "onlcr"})
    EXPECT_TRUE(settings.count(setting)) << setting << "\n" << stty;
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest,
                         ::testing::Values(EndingSignal{SIGTERM, "SIGTERM"}, EndingSignal{SIGHUP, "SIGHUP"},
                                           EndingSignal{SIGINT, "SIGINT"}, EndingSignal{SIGQUIT, "SIGQUIT"},
                                           EndingSignal{SIGUSR1, "SIGUSR1"}, EndingSignal{SIGUSR2, "SIGUSR2"},
                                           EndingSignal{SIGPIPE, "SIGPIPE"}, EndingSignal{SIGALRM, "SIGALRM"}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TmuxSessionTest, FakeTimeFixesTheProgramsDate) {
  if (!TmuxSession::TmuxAvailable() || !TmuxSession::FakeTimeAvailable())
    GTEST_SKIP() << "tmux or faketime is not installed";
  TmuxSession session;
  SessionOptions options;
  // A date in the past cannot match the real clock, so seeing it proves that the program runs on
  // the fixed time.
  options.fakeTime = "2024-02-29 12:00:00";
  ASSERT_TRUE(session.Start({kKeyEcho}, options));
  EXPECT_TRUE(session.WaitForText("date 2024-02-29")) << session.Capture();
  session.SendKeys({"q"});
  auto exit = session.WaitForExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->status, 0);
}

}  // namespace
