// The reference for the terminal benchmarks: a bare ncursesw program that
// paints screens of 80 x 25 styled cells read from a file (glyph, colours,
// attributes per cell) and nothing else.
//   ncurses_reference bare               80 x 25 cells of letters in a few
//                                        colours, read from nowhere; ends
//                                        at a key
//   ncurses_reference paint FRAMES       the first screen, then ends at a key
//   ncurses_reference esc FRAMES         the first screen; each lone Esc
//                                        changes one cell; "q" ends
//   ncurses_reference steps FRAMES       the first screen; each key shows the
//                                        next one; "q" ends
//   ncurses_reference bytes FRAMES OUT   every screen in turn written to the
//                                        file OUT; prints the bytes each sent
#include <curses.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 80, kRows = 25;
constexpr int kEscapeDelayMs = 25;

struct Cell {
  wchar_t glyph = L' ';
  int foreground = -1, background = -1;
  unsigned flags = 0;  // 1 bold, 2 blink, 4 reverse, 8 underline, 16 hidden
};
using Frame = std::vector<Cell>;

// The first `limit` screens of the file (all when it holds fewer).
std::vector<Frame> ReadFrames(const char* path, int limit) {
  std::vector<Frame> frames;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return frames;
  int count = 0;
  if (std::fscanf(file, "frames %d", &count) == 1) {
    for (int f = 0; f < count && f < limit; ++f) {
      Frame frame(kColumns * kRows);
      for (Cell& cell : frame) {
        unsigned glyph = 0;
        if (std::fscanf(file, "%u %d %d %u", &glyph, &cell.foreground, &cell.background, &cell.flags) != 4) {
          std::fclose(file);
          return {};
        }
        cell.glyph = static_cast<wchar_t>(glyph);
      }
      frames.push_back(std::move(frame));
    }
  }
  std::fclose(file);
  return frames;
}

std::array<short, 256 * 256> pairs{};
short nextPair = 1;

short PairFor(int foreground, int background) {
  if (foreground < 0 || background < 0) return 0;
  const size_t slot = static_cast<size_t>(foreground % 256) * 256 + static_cast<size_t>(background % 256);
  if (pairs[slot] == 0) {
    if (nextPair >= COLOR_PAIRS) return 0;
    init_pair(nextPair, static_cast<short>(foreground), static_cast<short>(background));
    pairs[slot] = nextPair++;
  }
  return pairs[slot];
}

void Paint(const Frame& frame) {
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = frame[static_cast<size_t>(row * kColumns + column)];
      attr_t attrs = A_NORMAL;
      if (cell.flags & 1) attrs |= A_BOLD;
      if (cell.flags & 2) attrs |= A_BLINK;
      if (cell.flags & 4) attrs |= A_REVERSE;
      if (cell.flags & 8) attrs |= A_UNDERLINE;
      const wchar_t glyph[2] = {(cell.flags & 16) ? L' ' : cell.glyph, L'\0'};
      cchar_t shown;
      setcchar(&shown, glyph, attrs, PairFor(cell.foreground, cell.background), nullptr);
      mvadd_wch(row, column, &shown);
    }
  refresh();
}

void SetUp() {
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  if (has_colors()) {
    start_color();
    use_default_colors();
  }
  curs_set(0);
}

int PaintAndWait(const std::vector<Frame>& frames) {
  initscr();
  SetUp();
  Paint(frames.front());
  getch();
  endwin();
  return 0;
}

int PaintBareAndWait() {
  initscr();
  SetUp();
  Frame frame(kColumns * kRows);
  for (size_t i = 0; i < frame.size(); ++i) {
    frame[i].glyph = static_cast<wchar_t>(L'A' + i % 26);
    frame[i].foreground = static_cast<int>(i / kColumns % 8);
    frame[i].background = static_cast<int>((i / kColumns + 4) % 8);
  }
  // The mark the benchmarks wait for, as the program's first screen has it.
  const wchar_t mark[] = L" MEALS ";
  for (size_t i = 0; mark[i] != L'\0'; ++i) frame[9 * kColumns + 4 + i].glyph = mark[i];
  Paint(frame);
  getch();
  endwin();
  return 0;
}

int AnswerEsc(const std::vector<Frame>& frames) {
  initscr();
  SetUp();
  Frame frame = frames.front();
  Paint(frame);
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    if (key == 27) {
      Cell& cell = frame[12 * kColumns + 40];
      cell.glyph = cell.glyph == L'X' ? L'Y' : L'X';
      Paint(frame);
    }
  }
  endwin();
  return 0;
}

int ShowSteps(const std::vector<Frame>& frames) {
  initscr();
  SetUp();
  size_t shown = 0;
  Paint(frames[shown]);
  for (;;) {
    const int key = getch();
    if (key == 'q' || key == ERR) break;
    if (shown + 1 < frames.size()) Paint(frames[++shown]);
  }
  endwin();
  return 0;
}

int CountBytes(const std::vector<Frame>& frames, const char* outPath) {
  std::FILE* out = std::fopen(outPath, "w+");
  std::FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return 1;
  SCREEN* screen = newterm("xterm-256color", out, in);
  if (screen == nullptr) return 1;
  set_term(screen);
  SetUp();
  std::fflush(out);
  long before = std::ftell(out);
  for (const Frame& frame : frames) {
    Paint(frame);
    std::fflush(out);
    const long after = std::ftell(out);
    std::printf("%ld\n", after - before);
    before = after;
  }
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C.UTF-8");
  if (argc == 2 && std::strcmp(argv[1], "bare") == 0) return PaintBareAndWait();
  if (argc < 3) {
    std::fputs("usage: ncurses_reference bare | paint|esc|steps|bytes FRAMES [OUT]\n", stderr);
    return 2;
  }
  const std::string mode = argv[1];
  // The start-up reads no more than it shows.
  const std::vector<Frame> frames = ReadFrames(argv[2], mode == "paint" || mode == "esc" ? 1 : 1000);
  if (frames.empty()) {
    std::fputs("ncurses_reference: no screens in the file\n", stderr);
    return 2;
  }
  if (mode == "paint") return PaintAndWait(frames);
  if (mode == "esc") return AnswerEsc(frames);
  if (mode == "steps") return ShowSteps(frames);
  if (mode == "bytes" && argc >= 4) return CountBytes(frames, argv[3]);
  return 2;
}
