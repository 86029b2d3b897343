// The program on a real terminal beside a bare ncursesw program (built in
// bench/, ncurses_reference_program.cpp) measured in the same run: the
// start-up to the first screen plus Alt-X and the memory at the first
// screen, both in a pseudo-terminal; the answer to a lone Esc with the same
// escape delay; and the bytes sent for one changed cell, a changed row, the
// MEALS view to DAYS and back, and the first screen, where the reference
// paints the very same screens; and Enter to the pick list on a database of
// 65,536 records beside the delivered one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "big_food_db.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/format.h"
#include "core/daynumber.h"
#include "core/headless_backend.h"
#include "core/terminal_backend.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "paired_figure.h"
#include "pty_session.h"
#include "screen/user_settings.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::PairedFigure;
using std::chrono::milliseconds;

constexpr const char* kFirstScreenMark = " MEALS ";
constexpr milliseconds kStartTimeout{5000};
constexpr milliseconds kQuiet{40};

// ---- The screens both programs show -----------------------------------

struct Screens {
  console::VideoBytes meals{};
  console::VideoBytes days{};
};

// The MEALS and DAYS views of a small log (or of an empty one, as the
// program shows them when it starts without a data file), drawn by the
// program's own code on the headless console.
Screens DrawScreens(bool withEntries) {
  console::InstallBackend(std::make_unique<console::HeadlessBackend>());
  settings = Settings{};
  dietLog = DietLog{};
  dietLog.today = dietLog.workingDate = TodayDayNumber();
  views.meals.InitView(MEALS);
  views.days.InitView(DAYS);
  views.weeks.InitView(WEEKS);
  ClearMealLists();
  ClearDayList();
  const char* foods[] = {"Bread, whole-wheat", "Milk, 2% fat", "Apples, raw", "Cheese, cheddar", "Beef, ground"};
  for (int i = 0; withEntries && i < 5; ++i) {
    LogRecord* meal = NewLogRecord();
    meal->kind = kMealEntry;
    meal->meal.foodName.Assign(foods[i]);
    meal->meal.calories = static_cast<uint16_t>(120 + 45 * i);
    meal->meal.fat = Real6(2.5 + i);
    meal->meal.sodium = static_cast<uint16_t>(90 + 30 * i);
    meal->meal.cholesterol = static_cast<uint16_t>(10 * i);
    meal->meal.portions = Real6(1 + i % 2);
    meal->meal.date = dietLog.today;
    if (!LinkMealEntry(meal)) FreeLogRecord(meal);
    LogRecord* day = NewLogRecord();
    day->kind = kDayEntry;
    day->totals.date = dietLog.today - 4 + i;
    day->totals.dateText.Assign(DayNumberToText(day->totals.date));
    day->totals.weekdayLabel.Assign(WeekdayLabel(WeekdayOf(day->totals.date)));
    day->totals.calories = static_cast<uint16_t>(1900 + 50 * i);
    day->totals.fat = Real6(60 + i);
    day->totals.sodium = 2300;
    day->totals.cholesterol = 250;
    day->totals.weight = Real6(80.5 - 0.2 * i);
    InsertDayEntry(day);
  }
  Screens screens;
  views.mode = MEALS;
  views.meals.DrawScreen(false);
  views.meals.ShowList(&mealLists[0]);
  screens.meals = console::VideoMemory();
  views.mode = DAYS;
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
  screens.days = console::VideoMemory();
  ClearMealLists();
  ClearDayList();
  views.mode = MEALS;
  return screens;
}

// The steps of the bytes benchmark, each a whole screen after the one
// before: the first screen, one cell changed and back, row 12 changed and
// back, the DAYS view and the MEALS view again.
std::vector<console::VideoBytes> ScreenSteps() {
  const Screens screens = DrawScreens(true);
  console::VideoBytes oneCell = screens.meals;
  constexpr size_t kCell = (12 * 80 + 40) * 2;  // column 41 of row 13
  oneCell[kCell] = oneCell[kCell] == 'X' ? 'Y' : 'X';
  console::VideoBytes row = screens.meals;
  for (size_t column = 0; column < 80; ++column) row[(11 * 80 + column) * 2] = static_cast<uint8_t>('A' + column % 26);
  return {screens.meals, oneCell, screens.meals, row, screens.meals, screens.days, screens.meals};
}
enum Step { kFirst = 0, kOneCell = 1, kRow = 3, kToDays = 5, kBackToMeals = 6 };

// Each cell as the terminal backend styles it for a terminal of 256
// colours: what the reference paints.
bool WriteFrames(const std::string& path, const std::vector<console::VideoBytes>& frames) {
  std::ofstream out(path);
  out << "frames " << frames.size() << "\n";
  for (const console::VideoBytes& frame : frames)
    for (size_t cell = 0; cell < frame.size(); cell += 2) {
      const console::TerminalStyle style = console::StyleForAttribute(frame[cell + 1], 256, false);
      const unsigned flags = (style.bold ? 1u : 0u) | (style.blink ? 2u : 0u) | (style.reverse ? 4u : 0u) |
                             (style.underline ? 8u : 0u) | (style.hidden ? 16u : 0u);
      out << static_cast<unsigned>(cp437::ToUnicode(frame[cell])) << ' ' << style.foreground << ' '
          << style.background << ' ' << flags << '\n';
    }
  return static_cast<bool>(out);
}

// A directory of its own with the delivered food database and the screens.
class Scratch {
 public:
  Scratch() {
    directory_ = fs::temp_directory_path() / ("zelvora-terminal-bench-" + std::to_string(std::random_device{}()));
    std::error_code error;
    fs::create_directories(directory_, error);
    for (const char* name : {"FOOD.NTX", "FOOD.WRD", "FOOD.IDX"})
      fs::copy_file(fs::path(ZELVORA_DIST_DIR) / name, directory_ / name, fs::copy_options::overwrite_existing, error);
    const Screens empty = DrawScreens(false);
    ready_ = !error && WriteFrames(FramesPath(), ScreenSteps()) &&
             WriteFrames(EmptyLogFramesPath(), {empty.meals, empty.days, empty.meals});
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool Ready() const { return ready_; }
  std::string Directory() const { return directory_.string(); }
  std::string FramesPath() const { return (directory_ / "screens.txt").string(); }
  // The screens of the program started without a data file: MEALS, DAYS, MEALS.
  std::string EmptyLogFramesPath() const { return (directory_ / "empty-log-screens.txt").string(); }

 private:
  fs::path directory_;
  bool ready_ = false;
};

std::vector<std::string> Environment() {
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "HOME=/tmp", "PATH=/usr/bin:/bin"};
}

// ---- Start-up ------------------------------------------------------------

struct StartUp {
  double seconds = -1;
  long residentKb = 0;  // at the first screen
};

// From the start to the end of the program: the first screen is waited
// for, its memory read, then `quitKeys` end it.
StartUp TimedStartUp(const std::vector<std::string>& argv, const std::string& directory, const char* quitKeys) {
  StartUp result;
  pty::Session session;
  const Clock::time_point start = Clock::now();
  if (!session.Start(argv, directory, Environment())) return result;
  if (!session.ReadUntil(kFirstScreenMark, kStartTimeout)) return result;
  result.residentKb = session.ResidentKb();
  if (!session.Write(quitKeys)) return result;
  const std::optional<pty::Ending> ending = session.WaitForEnd(kStartTimeout);
  if (!ending || !WIFEXITED(ending->status)) return result;
  result.seconds = bench::SecondsSince(start);
  return result;
}

// The reference paints letters read from nowhere (bare), or the program's
// own first screen read from a file.
void BM_StartUpToFirstScreenAndAltX(benchmark::State& state) {
  const bool sameScreen = state.range(0) != 0;
  state.SetLabel(sameScreen ? "reference paints the same screen" : "bare reference");
  Scratch scratch;
  if (!scratch.Ready()) {
    state.SkipWithError("the scratch directory could not be made");
    return;
  }
  PairedFigure time("ms");
  long resident = 0, referenceResident = 0;
  for (auto _ : state) {
    const std::vector<std::string> referenceArgs =
        sameScreen ? std::vector<std::string>{NCURSES_REFERENCE_PROGRAM, "paint", scratch.EmptyLogFramesPath()}
                   : std::vector<std::string>{NCURSES_REFERENCE_PROGRAM, "bare"};
    const StartUp reference = TimedStartUp(referenceArgs, scratch.Directory(), "\x1bx");
    const StartUp program = TimedStartUp({ZELVORA_PROGRAM}, scratch.Directory(), "\x1bx");
    if (reference.seconds < 0 || program.seconds < 0) {
      state.SkipWithError(reference.seconds < 0 ? "the reference did not run" : "the program did not run");
      return;
    }
    time.AddReference(reference.seconds);
    time.AddFigure(program.seconds);
    state.SetIterationTime(program.seconds);
    resident = std::max(resident, program.residentKb);
    referenceResident = std::max(referenceResident, reference.residentKb);
  }
  time.Report(state);
  state.counters["rss_kb"] = static_cast<double>(resident);
  state.counters["ref_rss_kb"] = static_cast<double>(referenceResident);
  state.counters["rss_ratio"] = referenceResident > 0 ? static_cast<double>(resident) / static_cast<double>(referenceResident) : 0;
}
BENCHMARK(BM_StartUpToFirstScreenAndAltX)->ArgName("same_screen")->Arg(0)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- A lone Esc ----------------------------------------------------------

// The time from a lone Esc to the first byte of the screen's answer.
std::optional<double> TimedEsc(pty::Session& session) {
  if (!session.Write("\x1b")) return std::nullopt;
  const std::optional<double> seconds = session.SecondsToNextByte(milliseconds(2000));
  session.Drain(kQuiet, milliseconds(2000));
  return seconds;
}

void BM_LoneEscAnswer(benchmark::State& state) {
  Scratch scratch;
  pty::Session program, reference;
  if (!scratch.Ready() ||
      !reference.Start({NCURSES_REFERENCE_PROGRAM, "esc", scratch.EmptyLogFramesPath()}, scratch.Directory(), Environment()) ||
      !program.Start({ZELVORA_PROGRAM}, scratch.Directory(), Environment()) ||
      !reference.ReadUntil(kFirstScreenMark, kStartTimeout) || !program.ReadUntil(kFirstScreenMark, kStartTimeout)) {
    state.SkipWithError("the programs did not start");
    return;
  }
  reference.Drain(kQuiet, milliseconds(2000));
  program.Drain(kQuiet, milliseconds(2000));
  PairedFigure time("ms");
  for (auto _ : state) {
    const std::optional<double> referenceSeconds = TimedEsc(reference);
    // F10 opens the menu bar, which the Esc closes.
    program.Write("\x1b[21~");
    program.Drain(kQuiet, milliseconds(2000));
    const std::optional<double> seconds = TimedEsc(program);
    if (!referenceSeconds || !seconds) {
      state.SkipWithError(!seconds ? "the program did not answer the Esc" : "the reference did not answer");
      return;
    }
    time.AddReference(*referenceSeconds);
    time.AddFigure(*seconds);
    state.SetIterationTime(*seconds);
  }
  time.Report(state);
  reference.Write("q");
  program.Write("\x1bx");
  static_cast<void>(reference.WaitForEnd(milliseconds(2000)));
  static_cast<void>(program.WaitForEnd(milliseconds(2000)));
}
BENCHMARK(BM_LoneEscAnswer)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Enter to the pick list ----------------------------------------------

// A food database of 65,536 records made from the delivered one, in a
// directory of its own for the whole run.
class BigDatabase {
 public:
  BigDatabase() {
    directory_ = fs::temp_directory_path() / ("zelvora-big-food-db-" + std::to_string(std::random_device{}()));
    failure_ = MakeBigFoodDatabase(ZELVORA_DIST_DIR, directory_.string());
  }
  ~BigDatabase() {
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
  }
  BigDatabase(const BigDatabase&) = delete;
  BigDatabase& operator=(const BigDatabase&) = delete;

  const std::string& Failure() const { return failure_; }
  std::string Directory() const { return directory_.string(); }

 private:
  fs::path directory_;
  std::string failure_;
};

const BigDatabase& TheBigDatabase() {
  static const BigDatabase database;
  return database;
}

// Types the words, then times Enter until the last byte of the pick list
// (the output's end before a quiet spell); Esc ends the entry.
std::optional<double> TimedPickList(pty::Session& session, const std::string& words) {
  session.Write(words);
  session.Drain(kQuiet, milliseconds(2000));
  session.Forget();
  const Clock::time_point start = Clock::now();
  session.Write("\r");
  std::optional<double> seconds;
  const Clock::time_point deadline = start + milliseconds(5000);
  while (Clock::now() < deadline && session.SecondsToNextByte(kQuiet)) seconds = bench::SecondsSince(start);
  session.Write("\x1b");
  session.Drain(kQuiet, milliseconds(2000));
  return seconds;
}

// The same words on the 65,536-record database and, as the reference, on
// the delivered one, in two programs started side by side; the searches
// alternate so that both see the same machine.
void BM_EnterToPickListInTerminal(benchmark::State& state, const char* words) {
  Scratch scratch;
  const BigDatabase& big = TheBigDatabase();
  if (!big.Failure().empty()) {
    state.SkipWithError(big.Failure().c_str());
    return;
  }
  pty::Session delivered, large;
  if (!scratch.Ready() || !delivered.Start({ZELVORA_PROGRAM}, scratch.Directory(), Environment()) ||
      !large.Start({ZELVORA_PROGRAM}, big.Directory(), Environment()) ||
      !delivered.ReadUntil(kFirstScreenMark, kStartTimeout) || !large.ReadUntil(kFirstScreenMark, kStartTimeout)) {
    state.SkipWithError("the programs did not start");
    return;
  }
  delivered.Drain(kQuiet, milliseconds(2000));
  large.Drain(kQuiet, milliseconds(2000));
  PairedFigure time("ms");
  for (auto _ : state) {
    const std::optional<double> reference = TimedPickList(delivered, words);
    const std::optional<double> seconds = TimedPickList(large, words);
    if (!reference || !seconds) {
      state.SkipWithError("no pick list came");
      break;
    }
    time.AddReference(*reference);
    time.AddFigure(*seconds);
    state.SetIterationTime(*seconds);
  }
  time.Report(state);
  delivered.Write("\x1bx");
  large.Write("\x1bx");
  static_cast<void>(delivered.WaitForEnd(milliseconds(2000)));
  static_cast<void>(large.WaitForEnd(milliseconds(2000)));
}
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, beef_raw, "beef raw")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, chicken, "chicken")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, chicken_breast, "chicken breast")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, cheese, "cheese")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, apple, "apple")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EnterToPickListInTerminal, milk_whole, "milk whole")->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Bytes per change ------------------------------------------------------

// The program's terminal backend writing to a scratch file, so that the
// bytes of each present can be counted.
std::vector<long> ProgramBytes(const std::vector<console::VideoBytes>& steps) {
  std::vector<long> bytes;
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  std::FILE* output = std::tmpfile();
  std::FILE* input = std::fopen("/dev/null", "r");
  if (output != nullptr && input != nullptr) {
    console::TerminalOptions options;
    options.terminalType = "xterm-256color";
    options.output = output;
    options.input = input;
    options.handleSignals = false;
    std::string error;
    std::unique_ptr<console::Backend> backend = console::OpenTerminal(options, error);
    if (backend != nullptr) {
      const console::CursorState hidden{1, 1, false};
      std::fflush(output);
      long before = std::ftell(output);
      for (const console::VideoBytes& step : steps) {
        backend->Present(step, hidden);
        std::fflush(output);
        const long after = std::ftell(output);
        bytes.push_back(after - before);
        before = after;
      }
    }
  }
  if (output != nullptr) std::fclose(output);
  if (input != nullptr) std::fclose(input);
  return bytes;
}

// The reference paints the same steps into a file and prints each one's bytes.
std::vector<long> ReferenceBytes(const Scratch& scratch) {
  std::vector<long> bytes;
  const std::string out = scratch.Directory() + "/reference.out";
  const std::string command = std::string(NCURSES_REFERENCE_PROGRAM) + " bytes '" + scratch.FramesPath() + "' '" + out + "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return bytes;
  long count = 0;
  while (std::fscanf(pipe, "%ld", &count) == 1) bytes.push_back(count);
  pclose(pipe);
  return bytes;
}

void BM_BytesSent(benchmark::State& state, std::vector<int> steps) {
  Scratch scratch;
  const std::vector<long> program = ProgramBytes(ScreenSteps());
  const std::vector<long> reference = ReferenceBytes(scratch);
  if (program.size() != 7 || reference.size() != 7) {
    state.SkipWithError("the bytes could not be counted");
    return;
  }
  long sent = 0, referenceSent = 0;
  for (const int step : steps) {
    sent += program[static_cast<size_t>(step)];
    referenceSent += reference[static_cast<size_t>(step)];
  }
  for (auto _ : state) benchmark::DoNotOptimize(sent);
  state.counters["bytes"] = static_cast<double>(sent);
  state.counters["ref_bytes"] = static_cast<double>(referenceSent);
  state.counters["ratio"] = referenceSent > 0 ? static_cast<double>(sent) / static_cast<double>(referenceSent) : 0;
}
BENCHMARK_CAPTURE(BM_BytesSent, first_screen, std::vector<int>{kFirst})->Iterations(1);
BENCHMARK_CAPTURE(BM_BytesSent, one_cell, std::vector<int>{kOneCell})->Iterations(1);
BENCHMARK_CAPTURE(BM_BytesSent, whole_row, std::vector<int>{kRow})->Iterations(1);
BENCHMARK_CAPTURE(BM_BytesSent, meals_days_meals, std::vector<int>{kToDays, kBackToMeals})->Iterations(1);

// The same in the pseudo-terminal, from the programs themselves: the
// first screen (the whole output up to it, the terminal's set-up included)
// and Alt-D then Alt-M, beside the reference showing the same screens
// (any key gives it the next one). The output of a step ends when none
// came for a while.
struct TerminalBytes {
  long firstScreen = -1;
  long toDays = -1;
  long backToMeals = -1;
};

TerminalBytes BytesInTerminal(const std::vector<std::string>& argv, const std::string& directory,
                              const char* toDaysKeys, const char* toMealsKeys, const char* quitKeys) {
  TerminalBytes bytes;
  pty::Session session;
  if (!session.Start(argv, directory, Environment()) || !session.ReadUntil(kFirstScreenMark, kStartTimeout))
    return bytes;
  session.Drain(kQuiet, milliseconds(2000));
  bytes.firstScreen = static_cast<long>(session.BytesRead());
  if (!session.Write(toDaysKeys)) return bytes;
  bytes.toDays = static_cast<long>(session.Drain(kQuiet, milliseconds(2000)));
  if (!session.Write(toMealsKeys)) return bytes;
  bytes.backToMeals = static_cast<long>(session.Drain(kQuiet, milliseconds(2000)));
  session.Write(quitKeys);
  static_cast<void>(session.WaitForEnd(milliseconds(2000)));
  return bytes;
}

void BM_BytesInTerminal(benchmark::State& state) {
  Scratch scratch;
  if (!scratch.Ready()) {
    state.SkipWithError("the scratch directory could not be made");
    return;
  }
  const TerminalBytes program = BytesInTerminal({ZELVORA_PROGRAM}, scratch.Directory(), "\x1b" "d", "\x1b" "m", "\x1b" "x");
  const TerminalBytes reference = BytesInTerminal({NCURSES_REFERENCE_PROGRAM, "steps", scratch.EmptyLogFramesPath()},
                                                  scratch.Directory(), "n", "n", "q");
  if (program.backToMeals < 0 || reference.backToMeals < 0) {
    state.SkipWithError("the programs did not show their screens");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(program);
  auto pair = [&](const char* name, long sent, long referenceSent) {
    state.counters[std::string(name) + "_bytes"] = static_cast<double>(sent);
    state.counters[std::string(name) + "_ref_bytes"] = static_cast<double>(referenceSent);
    state.counters[std::string(name) + "_ratio"] =
        referenceSent > 0 ? static_cast<double>(sent) / static_cast<double>(referenceSent) : 0;
  };
  pair("first", program.firstScreen, reference.firstScreen);
  pair("days_meals", program.toDays + program.backToMeals, reference.toDays + reference.backToMeals);
}
BENCHMARK(BM_BytesInTerminal)->Iterations(1);

}  // namespace
