// Start-up, key loading, key building and food searches over the delivered
// database. Run from the distribution directory (scripts/bench does).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "core/headless_backend.h"
#include "core/os.h"
#include "food/food_keys.h"
#include "food/food_record.h"
#include "food/food_search.h"
#include "idxbld/key_builder.h"
#include "log/log_lists.h"

namespace {

void UseHeadlessConsole() { console::InstallBackend(std::make_unique<console::HeadlessBackend>()); }

// The steps from the start of the program to its first screen.
void BM_StartUpToFirstScreen(benchmark::State& state) {
  UseHeadlessConsole();
  for (auto _ : state) {
    StartUp();
    ShutDown();
    FreeKeys();
  }
}
BENCHMARK(BM_StartUpToFirstScreen)->Unit(benchmark::kMillisecond);

// The key list from the key files beside FOOD.NTX; the benchmark is
// skipped when they do not load.
bool KeysLoaded(benchmark::State& state) {
  if (LoadKeys() == KeyLoadResult::kLoaded) return true;
  state.SkipWithError("the key files do not load");
  return false;
}

void BM_LoadKeys(benchmark::State& state) {
  UseHeadlessConsole();
  if (OpenFoodFile(foodDatabase.records) != os::kOk) {
    state.SkipWithError("no FOOD.NTX in the current directory");
    return;
  }
  for (auto _ : state) {
    if (!KeysLoaded(state)) return;
    FreeKeys();
  }
  CloseFoodFile(foodDatabase.records);
}
BENCHMARK(BM_LoadKeys)->Unit(benchmark::kMillisecond);

// Marking the matches of one, two and three keywords, as a search does
// before its pick list is drawn.
void BM_SearchKeys(benchmark::State& state, const char* text) {
  UseHeadlessConsole();
  if (OpenFoodFile(foodDatabase.records) != os::kOk) {
    state.SkipWithError("no FOOD.NTX in the current directory");
    return;
  }
  if (!KeysLoaded(state)) return;
  Keywords keywords = MakeKeywords(text);
  size_t matches = 0;
  for (auto _ : state) {
    FoodKey* key = SearchKeys(keywords);
    matches = 0;
    if (key != nullptr) {
      for (const Posting* p = key->postings; p != nullptr; p = p->next) matches += p->mark;
      ClearMarks(*key);
    }
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(matches);
  FreeKeys();
  CloseFoodFile(foodDatabase.records);
}
BENCHMARK_CAPTURE(BM_SearchKeys, one_keyword, "chicken")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKeys, two_keywords, "chicken breast")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchKeys, three_keywords, "chicken breast roasted")->Unit(benchmark::kMicrosecond);

// The whole search with its pick list: the list is drawn, Esc leaves it.
void BM_FindFoodWithPickList(benchmark::State& state) {
  auto backend = std::make_unique<console::HeadlessBackend>();
  auto* keys = backend.get();
  console::InstallBackend(std::move(backend));
  if (OpenFoodFile(foodDatabase.records) != os::kOk) {
    state.SkipWithError("no FOOD.NTX in the current directory");
    return;
  }
  if (!KeysLoaded(state)) return;
  FoodRecord record;
  for (auto _ : state) {
    keys->Script(console::CharKey(key::kEsc));
    benchmark::DoNotOptimize(FindFood("cheese cheddar", record));
  }
  FreeKeys();
  CloseFoodFile(foodDatabase.records);
}
BENCHMARK(BM_FindFoodWithPickList)->Unit(benchmark::kMicrosecond);

// idxbld over the delivered FOOD.NTX (it writes the key files beside it).
void BM_BuildKeyFiles(benchmark::State& state) {
  KeyBuildCounts counts;
  for (auto _ : state) {
    const KeyBuildResult result = BuildKeyFiles();
    if (!result.ok()) {
      state.SkipWithError(result.failure.c_str());
      return;
    }
    counts = result.counts;
  }
  state.counters["postings"] = static_cast<double>(counts.postings);
}
BENCHMARK(BM_BuildKeyFiles)->Unit(benchmark::kMillisecond);

}  // namespace
