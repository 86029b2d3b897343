// A figure and its reference, both measured in the same run of the same
// benchmark: the benchmark's own time is the figure's (manual time), and
// the counters show both means side by side with their ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class PairedFigure {
 public:
  // Counters in `unit` ("ms" or "us").
  explicit PairedFigure(std::string unit) : unit_(std::move(unit)) {}

  void AddFigure(double seconds) {
    figure_ += seconds;
    ++figures_;
  }
  void AddReference(double seconds) {
    reference_ += seconds;
    ++references_;
  }
  double ReferenceMean() const { return references_ > 0 ? reference_ / static_cast<double>(references_) : 0.0; }
  double FigureMean() const { return figures_ > 0 ? figure_ / static_cast<double>(figures_) : 0.0; }

  void Report(benchmark::State& state) const {
    const double scale = unit_ == "ms" ? 1e3 : 1e6;
    state.counters[unit_] = FigureMean() * scale;
    state.counters["ref_" + unit_] = ReferenceMean() * scale;
    state.counters["ratio"] = ReferenceMean() > 0 ? FigureMean() / ReferenceMean() : 0.0;
  }

 private:
  std::string unit_;
  double figure_ = 0.0;
  double reference_ = 0.0;
  long figures_ = 0;
  long references_ = 0;
};

// Runs `op` until both `rounds` runs and `minSeconds` have passed, adding
// each run's time to the reference.
template <class Op>
void MeasureReference(PairedFigure& pair, int rounds, double minSeconds, Op op) {
  const Clock::time_point start = Clock::now();
  for (int round = 0; round < rounds || SecondsSince(start) < minSeconds; ++round) pair.AddReference(op());
}

}  // namespace bench
