// Bytes sent to the terminal for the same pictures by the terminal backend
// and, as the reference, by a plain ncursesw program that keeps the same
// screen in a curses window and refreshes it (colour pairs made as they
// are needed, the cursor placed and shown as the backend does). Both write
// to a scratch file as an xterm-256color terminal of 80 x 25.
//   first screen: from the start of the terminal to the first picture
//   one cell: one character changed, the cursor shown elsewhere
//   one row: the text of a whole list row changed
//   view switch: a list screen to another one and back (heading, title,
//                every list row and the status line change)
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/cp437.h"
#include "core/terminal_backend.h"

// Has to come before curses.h, which otherwise may not declare the wide-character calls used
// below, setcchar and mvwadd_wch.
#define NCURSES_WIDECHAR 1
// Keeps curses.h from defining function-like macros with common names such as move and clear,
// which would rewrite C++ code that uses those names.
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace {

constexpr const char* kTerminal = "xterm-256color";

// A main screen: menu bar, background, title box with shadow, heading, a
// framed list, status line; `days` gives the second view's texts.
console::VideoBytes ListScreen(bool days) {
  console::VideoBytes video{};
  auto put = [&](int column, int row, uint8_t attr, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      // Columns and rows count from 1, and each cell takes two bytes, character then attribute.
      // Column 62 of row 3 is (2 * 80 + 61) * 2 = 442. Nothing is clipped: a text that is too long
      // runs on into the next row.
      size_t at = static_cast<size_t>((row - 1) * 80 + column - 1 + static_cast<int>(i)) * 2;
      video[at] = static_cast<uint8_t>(text[i]);
      video[at + 1] = attr;
    }
  };
  for (int row = 1; row <= 25; ++row) put(1, row, 0x17, std::string(80, ' '));
  put(1, 1, 0x30, "   F10-Menu    Screen         File        Tools" + std::string(34, ' '));
  // Recolours cells already written by changing only their attribute bytes. Columns 16, 31 and 43
  // hold the first letters of Screen, File and Tools.
  for (int column : {1, 2, 3, 4, 5, 6, 16, 31, 43}) video[static_cast<size_t>(column - 1) * 2 + 1] = 0x34;
  put(62, 3, 0x4F, "\xC9" + std::string(15, '\xCD') + "\xBB");
  put(62, 4, 0x4F, "\xBA  Zelvora      \xBA");
  put(62, 5, 0x4F, "\xBA  12-30-26     \xBA");
  put(62, 6, 0x4F, "\xC8" + std::string(15, '\xCD') + "\xBC");
  // The box covers columns 62 to 78 of rows 3 to 6; its shadow lies two columns to the left and
  // one row lower.
  for (int row = 4; row <= 7; ++row) put(60, row, 0x06, "  ");
  put(60, 7, 0x06, std::string(17, ' '));
  put(2, 9, 0x4F, days ? "    Date               Calories   Fat    %      Sodium  Cholesterol   Weight  "
                       : "    Food                      Calories    Fat      %    Sodium   Cholesterol  ");
  put(2, 10, 0x74, "\xC9\xCD\xCD" + std::string(days ? " DAYS " : " MEALS ") +
                       std::string(days ? 70 : 69, '\xCD') + "\xBB");
  for (int row = 11; row <= 23; ++row) {
    put(2, row, 0x74, "\xBA" + std::string(76, ' ') + "\xBA");
    // The row number makes the rows differ from one another. For rows 11 to 23 each computed
    // number keeps its digit count (calories run from 1877 to 1961, or from 243 to 399), so the
    // columns stay aligned.
    std::string line = days ? "  12-" + std::to_string(10 + row) + "-26   W          " + std::to_string(1800 + row * 7) +
                                  "      61   30.5%     2300       250     " + std::to_string(70 + row) + ".5"
                            : "  1.0 Food number " + std::to_string(row) + "              " +
                                  std::to_string(100 + row * 13) + "      4   22.1%      120        15";
    // Starts one column inside the frame. Cells to the right of the text keep the frame's
    // attribute.
    put(3, row, 0x70, line);
  }
  put(2, 24, 0x74, "\xC8" + std::string(76, '\xCD') + "\xBC");
  put(1, 25, 0x17, days ? "      Average:            1890      61   29.0%      2300      250        73.5"
                        : "   Total:                  1643      52   28.5%      1560      195");
  return video;
}

// Owns an unnamed temporary file that disappears when closed. get() is null if it could not be
// created.
class ScratchFile {
 public:
  ScratchFile() : file_(std::tmpfile()) {}
  ~ScratchFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  std::FILE* get() const { return file_; }
  long Bytes() const {
    std::fflush(file_);
    return std::ftell(file_);
  }

 private:
  std::FILE* file_;
};

// The reference: a plain ncursesw program showing the same video memory.
class CursesReference {
 public:
  // The output stays the caller's and must outlive this object, since the destructor still writes
  // to it; only the input is owned here.
  explicit CursesReference(std::FILE* output) {
    input_ = std::fopen("/dev/null", "r");
    screen_ = newterm(kTerminal, output, input_);
    if (screen_ == nullptr) return;
    set_term(screen_);
    raw();
    noecho();
    // Lets curses use the line feed for cursor movement, which affects the number of bytes sent.
    nonl();
    // Sets COLORS, which Show reads, and has to precede any init_pair.
    start_color();
    use_default_colors();
  }
  ~CursesReference() {
    if (screen_ != nullptr) {
      // endwin acts on the current screen, so this one is selected first; delscreen may free it
      // only afterwards.
      set_term(screen_);
      endwin();
      delscreen(screen_);
    }
    if (input_ != nullptr) std::fclose(input_);
  }
  CursesReference(const CursesReference&) = delete;
  CursesReference& operator=(const CursesReference&) = delete;
  bool Ready() const { return screen_ != nullptr; }

  void Show(const console::VideoBytes& video, const console::CursorState& cursor) {
    set_term(screen_);
    // Every cell is written each time. Curses compares the window with what it last sent, so the
    // output still holds only the differences.
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column) {
        auto at = static_cast<size_t>((row * 80 + column) * 2);
        console::TerminalStyle style = console::StyleForAttribute(video[at + 1], COLORS, false);
        attr_t attrs = A_NORMAL;
        if (style.bold) attrs |= A_BOLD;
        if (style.blink) attrs |= A_BLINK;
        std::array<wchar_t, 2> glyph = {static_cast<wchar_t>(cp437::ToUnicode(video[at])), L'\0'};
        cchar_t cell;
        setcchar(&cell, glyph.data(), attrs, Pair(style.foreground, style.background), nullptr);
        // For the last cell of the screen this returns an error because the cursor cannot advance,
        // but the character is stored all the same.
        mvwadd_wch(stdscr, row, column, &cell);
      }
    curs_set(cursor.visible ? 1 : 0);
    // The cursor's position counts from 1, that of curses from 0.
    wmove(stdscr, cursor.row - 1, cursor.column - 1);
    wnoutrefresh(stdscr);
    doupdate();
  }

 private:
  short Pair(int foreground, int background) {
    // A negative colour stands for the terminal's default, which pair 0 gives after
    // use_default_colors.
    if (foreground < 0 || background < 0) return 0;
    // Foregrounds 0 to 15 and backgrounds 0 to 7 each get a slot of their own: 14 on 1 is 14 * 8 +
    // 1 = 113, and the highest is 15 * 8 + 7 = 127. Larger numbers would share a slot and show the
    // colours that claimed it first.
    short& pair = pairs_[static_cast<size_t>(foreground % 16 * 8 + background % 8)];
    if (pair == 0) {
      pair = next_++;
      init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
    return pair;
  }

  std::FILE* input_ = nullptr;
  SCREEN* screen_ = nullptr;
  std::array<short, 128> pairs_{};
  // Pair 0 is reserved by curses, so 0 in pairs_ can mark a pair not made yet.
  short next_ = 1;
};

std::unique_ptr<console::Backend> OpenBackend(std::FILE* output, std::FILE* input) {
  // The size comes from these variables because the output is a file. They stay set for the
  // process, so a CursesReference made afterwards gets 80 x 25 too; hence the backend is opened
  // first.
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  console::TerminalOptions options;
  options.terminalType = kTerminal;
  options.output = output;
  options.input = input;
  options.handleSignals = false;
  std::string error;
  return console::OpenTerminal(options, error);
}

// Runs `step` (which presents the next picture on both) for every
// iteration and reports the bytes each sent per iteration.
template <typename Step>
void CompareBytes(benchmark::State& state, const console::VideoBytes& start, const console::CursorState& cursor,
                  Step step) {
  // Declared before the two terminals so that the files are destroyed after them.
  ScratchFile ours;
  ScratchFile theirs;
  std::FILE* input = std::fopen("/dev/null", "r");
  auto backend = OpenBackend(ours.get(), input);
  CursesReference reference(theirs.get());
  if (!backend || !reference.Ready() || input == nullptr) {
    state.SkipWithError("no terminal description or scratch file");
    if (input != nullptr) std::fclose(input);
    return;
  }
  // The first picture is sent before the counts are taken, which leaves the set-up and the full
  // paint out of the figures.
  backend->Present(start, cursor);
  reference.Show(start, cursor);
  const long oursBefore = ours.Bytes();
  const long theirsBefore = theirs.Bytes();
  size_t n = 0;
  for (auto _ : state) step(*backend, reference, n++);
  const double iterations = static_cast<double>(state.iterations());
  const double oursPer = static_cast<double>(ours.Bytes() - oursBefore) / iterations;
  const double theirsPer = static_cast<double>(theirs.Bytes() - theirsBefore) / iterations;
  state.counters["bytes"] = oursPer;
  state.counters["ncurses_bytes"] = theirsPer;
  state.counters["ratio"] = theirsPer > 0 ? oursPer / theirsPer : 0;
  // The backend was given this input, so it has to go before the file is closed.
  backend.reset();
  std::fclose(input);
}

const console::CursorState kCursorShown{10, 5, true};

void BM_BytesFirstScreen(benchmark::State& state) {
  const console::VideoBytes screen = ListScreen(false);
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    ScratchFile oursFile;
    ScratchFile theirsFile;
    std::FILE* input = std::fopen("/dev/null", "r");
    {
      // New terminals in each iteration, because a second picture on the same one would send only
      // differences. The inner block ends them before the input is closed.
      auto backend = OpenBackend(oursFile.get(), input);
      CursesReference reference(theirsFile.get());
      if (!backend || !reference.Ready()) {
        state.SkipWithError("no terminal description");
        break;
      }
      backend->Present(screen, kCursorShown);
      reference.Show(screen, kCursorShown);
      // Counted from the start of the file, so the set-up is included, but read before the
      // terminals close, so their closing bytes are not.
      ours += static_cast<double>(oursFile.Bytes());
      theirs += static_cast<double>(theirsFile.Bytes());
    }
    std::fclose(input);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bytes"] = ours / iterations;
  state.counters["ncurses_bytes"] = theirs / iterations;
  state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_BytesFirstScreen)->Iterations(20);

void BM_BytesOneCell(benchmark::State& state) {
  console::VideoBytes screen = ListScreen(false);
  CompareBytes(state, screen, kCursorShown, [&](console::Backend& backend, CursesReference& reference, size_t) {
    constexpr size_t kCell = (12 * 80 + 40) * 2;  // column 41 of row 13
    // Switching between two letters makes every iteration a real change; the attribute stays as it
    // was.
    screen[kCell] = screen[kCell] == 'X' ? 'Y' : 'X';
    backend.Present(screen, kCursorShown);
    reference.Show(screen, kCursorShown);
  });
}
BENCHMARK(BM_BytesOneCell);

void BM_BytesOneRow(benchmark::State& state) {
  console::VideoBytes screen = ListScreen(false);
  CompareBytes(state, screen, kCursorShown, [&](console::Backend& backend, CursesReference& reference, size_t n) {
    const std::string text = (n % 2 == 0 ? "  2.5 Banana, raw                  " : "  1.0 Egg, whole, cooked, hard-boiled") +
                             std::string("   267      1    3.3%        3         0");
    // Starts at row 16, column 3, and steps over the attribute bytes. The limit of 76 cells spares
    // the frame's right edge in column 79.
    for (size_t i = 0; i < 76 && i < text.size(); ++i) screen[static_cast<size_t>((15 * 80 + 2) * 2) + i * 2] =
                                                            static_cast<uint8_t>(text[i]);
    backend.Present(screen, kCursorShown);
    reference.Show(screen, kCursorShown);
  });
}
BENCHMARK(BM_BytesOneRow);

void BM_BytesViewSwitch(benchmark::State& state) {
  const console::VideoBytes screens[2] = {ListScreen(true), ListScreen(false)};
  const console::CursorState hidden{1, 1, false};
  // Starts on the MEALS screen, so step 0 already switches, to DAYS. The figure is the mean of
  // both directions.
  CompareBytes(state, screens[1], hidden, [&](console::Backend& backend, CursesReference& reference, size_t n) {
    backend.Present(screens[n % 2], hidden);
    reference.Show(screens[n % 2], hidden);
  });
}
BENCHMARK(BM_BytesViewSwitch);

}  // namespace
