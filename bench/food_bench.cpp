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

void BM_LoadKeys(benchmark::State& state) {
  UseHeadlessConsole();
  if (OpenFoodFile(foodDatabase.records) != os::kOk) {
    state.SkipWithError("no FOOD.NTX in the current directory");
    return;
  }
  for (auto _ : state) {
    LoadKeys();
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
  LoadKeys();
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
  LoadKeys();
  FoodRecord record;
  for (auto _ : state) {
    keys->Script(console::CharKey(27));
    benchmark::DoNotOptimize(FindFood("cheese cheddar", record));
  }
  FreeKeys();
  CloseFoodFile(foodDatabase.records);
}
BENCHMARK(BM_FindFoodWithPickList)->Unit(benchmark::kMicrosecond);

// idxbld over the delivered FOOD.NTX (it writes the key files beside it).
void BM_BuildKeyFiles(benchmark::State& state) {
  KeyBuildResult result;
  std::string error;
  for (auto _ : state) {
    if (!BuildKeyFiles(result, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["postings"] = static_cast<double>(result.postings);
}
BENCHMARK(BM_BuildKeyFiles)->Unit(benchmark::kMillisecond);

}  // namespace
