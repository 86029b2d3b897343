/*
 * Runs ChangeFileOptions against a scripted headless console and checks what it leaves behind: the
 * data path, the data file name, the messages, the pauses and the screen. The fixture installs a
 * recorder as the console backend, and its hook stores a picture of the screen for each key the
 * dialog waits for. Run queues a whole script before it calls the dialog, so picture 0 shows the
 * state before the first key and picture n the state after n keys. Settings, message box and
 * screen are globals shared by the tests, so they are reset or checked around each run.
 */
#include "settings/file_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/headless_backend.h"
#include "core/key_codes.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using console::CharKey;
using console::ExtKey;
using console::KeyEvent;

const KeyEvent kEnter = CharKey(key::kEnter);
const KeyEvent kEsc = CharKey(key::kEsc);
const KeyEvent kDelete = ExtKey(scan::kDelete);

// The headless console, also noting what the message box said during
// each pause.
class PauseRecorder final : public console::Backend {
 public:
  struct Paused {
    int ms;
    std::string message;
    // Lets a test compare a whole vector of pauses with one EXPECT_EQ.
    bool operator==(const Paused&) const = default;
  };

  bool IsMonochrome() const override { return keys.IsMonochrome(); }
  void Present(const console::VideoBytes& video, const console::CursorState& cursor) override {
    keys.Present(video, cursor);
  }
  KeyEvent ReadKey() override { return keys.ReadKey(); }
  std::optional<KeyEvent> PollKey() override { return keys.PollKey(); }
  void Bell() override { keys.Bell(); }
  void Pause(int milliseconds) override {
    // The text has to be read during the pause, since the box is closed by the time the dialog
    // returns. The message is on row 19, columns 12 to 77.
    pauses.push_back({milliseconds, TrimRight(console::ScreenText(19, 12, 77))});
  }
  void Suspend() override {}
  void Resume() override {}
  void Shutdown() override {}

  // ScreenText returns the full width asked for, so the padding goes before a message is compared
  // with a plain literal.
  static std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  // Holds the key script and the last cursor; the recorder forwards to it and adds only the notes
  // on pauses.
  console::HeadlessBackend keys;
  std::vector<Paused> pauses;
};

class FileOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto recorder = std::make_unique<PauseRecorder>();
    // Taken before the move, because InstallBackend receives the ownership. The pointer is for use
    // only until TearDown installs another backend.
    recorder_ = recorder.get();
    console::InstallBackend(std::move(recorder));
    settings = Settings{};
    settings.startDirectory = dir_.Path();
    // Called when a key is awaited, so a box that stays open over several keys is noted once for
    // each of them.
    recorder_->keys.OnBlock([this] {
      if (messageBox.IsOpen()) messages_.push_back(PauseRecorder::TrimRight(console::ScreenText(19, 12, 77)));
      screens_.push_back(Screen());
    });
  }
  void TearDown() override {
    // The recorder's hook captures this fixture, so another backend takes its place before the
    // fixture goes away.
    console::InstallBackend(std::make_unique<console::HeadlessBackend>());
    settings = Settings{};
  }

  void Run(const std::vector<KeyEvent>& script) {
    // All keys are queued first, as ChangeFileOptions returns only when the dialog is over.
    for (const KeyEvent& key : script) recorder_->keys.Script(key);
    ChangeFileOptions(dataFileName_);
    EXPECT_EQ(recorder_->keys.ScriptLeft(), 0u) << "the dialog ended before its keys were used";
    EXPECT_FALSE(messageBox.IsOpen());
    // equivalent compares the directories themselves, so two spellings of one path, such as
    // through a symbolic link, still match.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), dir_.Path())) << "back in the start directory";
  }
  static std::vector<KeyEvent> Typed(const std::string& text) {
    std::vector<KeyEvent> keys;
    // The cast keeps characters above 127 from turning into negative key codes where char is
    // signed.
    for (char ch : text) keys.push_back(CharKey(static_cast<uint8_t>(ch)));
    return keys;
  }
  // ScreenText reads only the live screen, so the stored picture is swapped in for the call and
  // the present one put back after it.
  static std::string TextOf(const ScreenImage& image, int row, int first, int last) {
    const ScreenImage now = Screen();
    Screen() = image;
    std::string text = console::ScreenText(row, first, last);
    Screen() = now;
    return text;
  }

  testing_support::TempDir dir_;
  PauseRecorder* recorder_ = nullptr;
  std::string dataFileName_ = "]";  // the log's data file
  std::vector<std::string> messages_;
  std::vector<ScreenImage> screens_;
};

std::vector<KeyEvent> Join(std::vector<KeyEvent> first, const std::vector<KeyEvent>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

constexpr const char* kQuestion = "Path doesn't exist. Create it?  Y/N";

TEST_F(FileOptionsTest, DataPathResults) {
  // This directory exists but the longer path below it does not, so a check that looked at the
  // first 67 characters alone would wrongly accept the path without a question.
  const std::string long67(67, 'p');
  struct Case {
    const char* what;
    std::string before;
    std::vector<KeyEvent> keys;
    std::string after;
    std::vector<std::string> messages;  // shown while a key was awaited
    std::vector<PauseRecorder::Paused> pauses;
  };
  // Messages hold one entry per key awaited while the box is open. In the case where only Y and N
  // answer, the first Enter ends the line, then Esc, Enter, q, F1 and Y each meet the open
  // question, which makes five entries.
  const std::vector<Case> cases = {
      {"Enter keeps an empty path", "", {kEnter}, "", {}, {}},
      {"Esc keeps an existing path", "logs/", {kEsc}, "logs/", {}, {}},
      {"a kept path gets its final slash", "logs", {kEnter}, "logs/", {}, {}},
      {"a kept path is checked again", "gone/", {kEnter, CharKey('n')}, "", {kQuestion}, {}},
      {"Delete, then Enter", "logs/", {kDelete, kEnter}, "", {}, {}},
      {"other keys change nothing",
       "logs/",
       {CharKey('%'), CharKey('#'), CharKey(key::kBackspace), ExtKey(scan::kF1), ExtKey(scan::kLeft), ExtKey(scan::kInsert), kEnter},
       "logs/",
       {},
       {}},
      {"an existing directory", "", Join(Typed("logs"), {kEnter}), "logs/", {}, {}},
      {"typed with its slash", "old/", Join(Typed("logs/"), {kEnter}), "logs/", {}, {}},
      {"a typed backslash reads as a slash", "", Join(Typed("a\\b\\"), {kEnter}), "a/b/", {}, {}},
      {"found whatever its case, kept as typed", "", Join(Typed("LOGS"), {kEnter}), "LOGS/", {}, {}},
      {"a dot starts a path", "", Join(Typed("."), {kEnter}), "./", {}, {}},
      {"an underscore starts a path", "", Join(Typed("_x"), {kEnter}), "_x/", {}, {}},
      {"a missing directory, created", "", Join(Typed("new"), {kEnter, CharKey('y')}), "new/", {kQuestion},
       {{750, "new/ created"}}},
      {"a missing directory, not created", "logs/", Join(Typed("new"), {kEnter, CharKey('N')}), "", {kQuestion}, {}},
      {"only Y and N answer", "",
       Join(Typed("new"), {kEnter, kEsc, kEnter, CharKey('q'), ExtKey(scan::kF1), CharKey('Y')}), "new/",
       std::vector<std::string>(5, kQuestion), {{750, "new/ created"}}},
      {"a directory that cannot be made", "", Join(Typed("no/such"), {kEnter, CharKey('Y')}), "", {kQuestion},
       {{1000, "Can't make directory"}}},
      {"Esc in the line: the empty name, Y", "logs/", Join(Typed("x"), {kEsc, CharKey('Y')}), "", {kQuestion},
       {{1000, "Can't make directory"}}},
      {"Esc in the line: the empty name, N", "logs/", Join(Typed("x"), {kEsc, CharKey('N')}), "", {kQuestion}, {}},
      {"the whole path is checked, not its first 67 characters", long67 + "/abcdefghij/", {kEnter, CharKey('N')}, "",
       {kQuestion}, {}},
      {"a path that would not fit is refused, not cut", std::string(79, 'q'), {kEnter, CharKey(' ')}, "",
       {"Invalid path or file name"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that answers Y creates this directory, and the later ones need it missing again. The
    // other directories are only made when absent.
    fs::remove_all(dir_.File("new"));
    fs::create_directories(dir_.File("logs"));
    fs::create_directories(dir_.File("a/b"));
    fs::create_directories(dir_.File("_x"));
    fs::create_directories(dir_.File(long67));
    // The directory is there, so the refusal comes from the length alone: 79 characters and the
    // final slash make 80, one more than fits.
    fs::create_directories(dir_.File(std::string(79, 'q')));
    messages_.clear();
    recorder_->pauses.clear();
    settings.dataPath = c.before;
    Run(c.keys);
    EXPECT_EQ(settings.dataPath, c.after);
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(recorder_->pauses, c.pauses);
    // Also catches a directory made although the answer was N, or a path kept without its
    // directory.
    EXPECT_EQ(fs::is_directory(dir_.File("new")), c.after == "new/");
  }
}

// The upper limit from the accepted side: 78 characters and the added slash make 79, and no
// question is asked.
TEST_F(FileOptionsTest, ThePathLongestThatFitsIsCheckedAndKeptWhole) {
  const std::string name(78, 'd');
  fs::create_directory(dir_.File(name));
  settings.dataPath = name;
  Run({kEnter});
  EXPECT_EQ(settings.dataPath, name + "/");
  EXPECT_TRUE(messages_.empty());
}

// The typed path is resolved against the directory current when the dialog starts, and only
// afterwards does the dialog go to the start directory. Hence made appears under elsewhere while
// the current path ends at the temporary directory.
TEST_F(FileOptionsTest, APathRelativeToTheStartDirectoryIsCreatedThere) {
  fs::create_directory(dir_.File("elsewhere"));
  fs::current_path(dir_.File("elsewhere"));  // some earlier visit left us here
  settings.dataPath.clear();
  for (const KeyEvent& key : Join(Typed("made"), {kEnter, CharKey('Y')})) recorder_->keys.Script(key);
  ChangeFileOptions(dataFileName_);
  EXPECT_EQ(settings.dataPath, "made/");
  EXPECT_TRUE(fs::is_directory(dir_.File("elsewhere/made")));  // relative to the directory current then
  EXPECT_TRUE(fs::equivalent(fs::current_path(), dir_.Path()));
}

// Esc changes no path, yet the directory is still cut from the data file name. Everything up to
// the last slash goes, the case of the letters stays, and a name without a slash is left alone.
TEST_F(FileOptionsTest, TheDataFileLosesItsDirectory) {
  struct Case {
    std::string before;
    std::string after;
  };
  for (const Case& c : {Case{"/home/u/diet/june.dat", "june.dat"}, Case{"logs/july.DAT", "july.DAT"},
                        Case{"plain.dat", "plain.dat"}, Case{"]", "]"}}) {
    SCOPED_TRACE(c.before);
    dataFileName_ = c.before;
    Run({kEsc});
    EXPECT_EQ(dataFileName_, c.after);
  }
}

TEST_F(FileOptionsTest, WindowPictureAndInputLine) {
  fs::create_directory(dir_.File("lo"));
  const std::string longPath = "a-rather-long-path-of-thirty-four/";
  settings.dataPath = longPath;
  // Each cell is a character byte followed by an attribute byte, 160 bytes to a row. The pattern
  // makes each cell that the window covers, shades or fails to restore stand out.
  for (int i = 0; i < 25 * 160; i += 2) {
    Screen()[static_cast<size_t>(i)] = '.';
    Screen()[static_cast<size_t>(i + 1)] = 0x17;
  }
  const ScreenImage before = Screen();
  SetTextWindow(1, 1, 80, 25);
  Run(Join({kDelete}, Join(Typed("lo"), {kEnter})));

  const ScreenImage& opened = screens_.at(0);
  EXPECT_EQ(TextOf(opened, 7, 35, 75), "┌───────────────────────────────────────┐");
  EXPECT_EQ(TextOf(opened, 8, 35, 75), "│Path for data files:                   │");
  // The path has 34 characters, so two blanks before it and three after it fill the 39 columns
  // between the borders.
  EXPECT_EQ(TextOf(opened, 9, 35, 75), "│  " + longPath + PadRight("", 3) + "│");
  EXPECT_EQ(TextOf(opened, 10, 35, 75), "└───────────────────────────────────────┘");
  auto attr = [](const ScreenImage& image, int column, int row) {
    // Rows and columns count from 1. Column 35 of row 7 gives 6 * 160 + 34 * 2 + 1 = 1029.
    return image[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + 1)];
  };
  EXPECT_EQ(attr(opened, 35, 7), 0x30);
  EXPECT_EQ(attr(opened, 38, 9), 0x30);
  EXPECT_EQ(attr(opened, 75, 10), 0x30);
  // The box covers columns 35 to 75 and rows 7 to 10. Its shadow lies two columns to the left and
  // one row down, so it takes columns 33 and 34 beside the box and ends at column 73 on row 11.
  for (int row = 8; row <= 10; ++row) {
    EXPECT_EQ(attr(opened, 33, row), 0x06) << row;
    EXPECT_EQ(attr(opened, 34, row), 0x06) << row;
  }
  EXPECT_EQ(attr(opened, 73, 11), 0x06);
  EXPECT_EQ(attr(opened, 74, 11), 0x17);
  EXPECT_EQ(attr(opened, 33, 7), 0x17);

  // Delete leaves the whole line blank; the first typed character clears
  // it and starts the new path.
  EXPECT_EQ(TextOf(screens_.at(1), 9, 38, 74), std::string(37, ' '));
  EXPECT_EQ(TextOf(screens_.at(2), 9, 38, 74), "l" + std::string(36, ' '));
  EXPECT_EQ(TextOf(screens_.at(3), 9, 38, 74), "lo" + std::string(35, ' '));

  EXPECT_EQ(settings.dataPath, "lo/");
  // Compares text and attributes of all cells, so the box and its shadow must both be gone.
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(console::CursorVisible());
  EXPECT_EQ(textWindow.left, 1);
  EXPECT_EQ(textWindow.right, 80);
}

TEST_F(FileOptionsTest, TheCursorWaitsOnTheInputLine) {
  Run({kEnter});
  // Column 38 of row 9 is the first cell of the path. The backend keeps the cursor as it was last
  // given during the wait, whereas the console's own cursor is hidden again once the dialog is
  // over.
  EXPECT_EQ(recorder_->keys.LastCursor().column, 38);
  EXPECT_EQ(recorder_->keys.LastCursor().row, 9);
  EXPECT_TRUE(recorder_->keys.LastCursor().visible);
  EXPECT_FALSE(console::CursorVisible());
}

TEST_F(FileOptionsTest, APathLongerThanTheLineRunsPastTheBox) {
  const std::string path = "/" + std::string(44, 'm') + "/";
  settings.dataPath = path;
  // Esc keeps the path, but it names no directory, so the question follows and needs the N.
  Run({kEsc, CharKey('N')});
  // The path has 46 characters. Columns 38 to 80 take 43 of them, and the last three, "mm/", run
  // on at the start of row 10.
  EXPECT_EQ(TextOf(screens_.at(0), 9, 38, 80), path.substr(0, 43));
  EXPECT_EQ(TextOf(screens_.at(0), 10, 1, 3), path.substr(43));
}

}  // namespace
