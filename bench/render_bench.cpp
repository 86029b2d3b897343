// Bringing the terminal up to date from video memory: a screen whose every
// cell changed, one changed cell, and a present that finds nothing to send.
// The terminal is an xterm-256color description writing to a scratch file,
// so the bytes sent for each present can be counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/terminal_backend.h"

namespace {

class NullTerminal {
 public:
  NullTerminal() {
    // Without a real terminal the size comes from the environment.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    output_ = std::tmpfile();
    input_ = std::fopen("/dev/null", "r");
    if (output_ == nullptr || input_ == nullptr) return;
    console::TerminalOptions options;
    options.terminalType = "xterm-256color";
    options.output = output_;
    options.input = input_;
    options.handleSignals = false;
    backend_ = console::OpenTerminal(options, error_);
  }
  ~NullTerminal() {
    backend_.reset();
    if (output_ != nullptr) std::fclose(output_);
    if (input_ != nullptr) std::fclose(input_);
  }
  NullTerminal(const NullTerminal&) = delete;
  NullTerminal& operator=(const NullTerminal&) = delete;

  console::Backend* Backend() { return backend_.get(); }
  // Bytes the terminal has been sent so far.
  long BytesSent() {
    std::fflush(output_);
    return std::ftell(output_);
  }
  const std::string& Error() const { return error_; }

 private:
  std::FILE* output_ = nullptr;
  std::FILE* input_ = nullptr;
  std::unique_ptr<console::Backend> backend_;
  std::string error_ = "cannot open a scratch file or /dev/null";
};

// A busy screen: letters and box glyphs in several colours. Screens made
// with different seeds differ in every cell.
console::VideoBytes BusyScreen(int seed) {
  static constexpr uint8_t kGlyphs[] = {'A', 'b', '7', 0xC9, 0xCD, 0xBA, 0xB0, 0xDB, '.', 0x82};
  static constexpr uint8_t kAttrs[] = {0x1E, 0x70, 0x4F, 0x07, 0x31, 0x8E, 0x0A};
  console::VideoBytes video{};
  for (size_t cell = 0; cell < console::kVideoBytes / 2; ++cell) {
    size_t n = cell + static_cast<size_t>(seed);
    video[cell * 2] = kGlyphs[n % sizeof kGlyphs];
    video[cell * 2 + 1] = kAttrs[(n / 3 + static_cast<size_t>(seed)) % sizeof kAttrs];
  }
  return video;
}

void BM_PresentFullScreen(benchmark::State& state) {
  NullTerminal terminal;
  if (terminal.Backend() == nullptr) {
    state.SkipWithError(terminal.Error().c_str());
    return;
  }
  const console::VideoBytes screens[2] = {BusyScreen(0), BusyScreen(1)};
  const console::CursorState cursor{10, 5, true};
  size_t next = 0;
  terminal.Backend()->Present(screens[1], cursor);
  long before = terminal.BytesSent();
  for (auto _ : state) {
    terminal.Backend()->Present(screens[next], cursor);
    next ^= 1;
  }
  state.counters["bytes_per_present"] =
      static_cast<double>(terminal.BytesSent() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * (console::kVideoBytes / 2));
}
BENCHMARK(BM_PresentFullScreen);

void BM_PresentOneCell(benchmark::State& state) {
  NullTerminal terminal;
  if (terminal.Backend() == nullptr) {
    state.SkipWithError(terminal.Error().c_str());
    return;
  }
  console::VideoBytes screen = BusyScreen(0);
  const console::CursorState cursor{10, 5, true};
  terminal.Backend()->Present(screen, cursor);
  long before = terminal.BytesSent();
  constexpr size_t kCell = (12 * 80 + 40) * 2;  // column 41 of row 13
  for (auto _ : state) {
    screen[kCell] = screen[kCell] == 'X' ? 'Y' : 'X';
    terminal.Backend()->Present(screen, cursor);
  }
  state.counters["bytes_per_present"] =
      static_cast<double>(terminal.BytesSent() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PresentOneCell);

void BM_PresentUnchanged(benchmark::State& state) {
  NullTerminal terminal;
  if (terminal.Backend() == nullptr) {
    state.SkipWithError(terminal.Error().c_str());
    return;
  }
  const console::VideoBytes screen = BusyScreen(0);
  const console::CursorState cursor{10, 5, true};
  terminal.Backend()->Present(screen, cursor);
  long before = terminal.BytesSent();
  for (auto _ : state) terminal.Backend()->Present(screen, cursor);
  state.counters["bytes_per_present"] =
      static_cast<double>(terminal.BytesSent() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PresentUnchanged);

}  // namespace
