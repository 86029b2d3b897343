// Start-up, key loading, key building and food searches. The searches and
// the key loading run over the delivered database and over one of 65,536
// records made from it (big_food_db.h); a search's row shows both. Run from the
// distribution directory (scripts/bench does).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "big_food_db.h"
#include "paired_figure.h"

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

enum class Database { kDelivered, kBig };

// The directory of a database: the delivered one is the current directory,
// the big one is made beside it on first use.
const std::string& DeliveredDirectory() {
  static const std::string delivered = os::CurrentDirectory();
  return delivered;
}

const std::string* DatabaseDirectory(Database which, benchmark::State& state) {
  if (which == Database::kDelivered) return &DeliveredDirectory();
  static const std::string big = DeliveredDirectory() + "/../big_food_db";
  static const std::string failure = MakeBigFoodDatabase(DeliveredDirectory(), big);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return nullptr;
  }
  return &big;
}

// The food file open and the keys loaded from a database's directory, as
// the program has them after its start; all is given back at the end.
class OpenDatabase {
 public:
  OpenDatabase(Database which, benchmark::State& state) {
    const std::string* directory = DatabaseDirectory(which, state);
    if (directory == nullptr) return;
    if (!os::ChangeDirectory(*directory).ok() || OpenFoodFile(foodDatabase.records) != os::kOk) {
      state.SkipWithError("no FOOD.NTX in the database directory");
      return;
    }
    ready_ = KeysLoaded(state);
  }
  ~OpenDatabase() {
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    os::IgnoreFailure(os::ChangeDirectory(DeliveredDirectory()));
  }
  OpenDatabase(const OpenDatabase&) = delete;
  OpenDatabase& operator=(const OpenDatabase&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
};

void BM_LoadKeys(benchmark::State& state, Database which) {
  UseHeadlessConsole();
  OpenDatabase database(which, state);
  if (!database.Ready()) return;
  FreeKeys();
  for (auto _ : state) {
    if (!KeysLoaded(state)) return;
    FreeKeys();
  }
}
BENCHMARK_CAPTURE(BM_LoadKeys, delivered, Database::kDelivered)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadKeys, 65536_records, Database::kBig)->Unit(benchmark::kMicrosecond);

// Marking the matches of one, two and three keywords, as a search does
// before its pick list is drawn.
void BM_SearchKeys(benchmark::State& state, const char* text, Database which) {
  UseHeadlessConsole();
  OpenDatabase database(which, state);
  if (!database.Ready()) return;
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
}

// The whole search, Enter to the pick list on the screen (Esc leaves it),
// on the 65,536-record database, its time on the delivered database
// measured first in the same run as the reference: the ratio is how much
// 7.5 times the foods costs a search.
void BM_FindFood(benchmark::State& state, const char* text) {
  auto backend = std::make_unique<console::HeadlessBackend>();
  auto* keys = backend.get();
  console::InstallBackend(std::move(backend));
  FoodRecord record;
  const auto timedSearch = [&] {
    keys->Script(console::CharKey(key::kEsc));
    const bench::Clock::time_point start = bench::Clock::now();
    benchmark::DoNotOptimize(FindFood(text, record));
    return bench::SecondsSince(start);
  };
  bench::PairedFigure pair("us");
  {
    OpenDatabase delivered(Database::kDelivered, state);
    if (!delivered.Ready()) return;
    bench::MeasureReference(pair, 200, 0.2, timedSearch);
    state.counters["ref_matches"] = static_cast<double>(SearchFoods(text).size());
  }
  OpenDatabase big(Database::kBig, state);
  if (!big.Ready()) return;
  for (auto _ : state) {
    const double seconds = timedSearch();
    pair.AddFigure(seconds);
    state.SetIterationTime(seconds);
  }
  pair.Report(state);
  state.counters["matches"] = static_cast<double>(SearchFoods(text).size());
}

// "chicken breast" as a part of a benchmark's name: "chicken_breast".
std::string NamePart(std::string_view words) {
  std::string name(words);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// The queries take the exact rule with one to three keywords, the
// long-word ordering (chicken), the forgiving steps (eggs, soy milk; a word
// left out: boneless chicken, sliced banana; two of four: sour cream and
// onion chips) and a miss.
const char* const kQueries[] = {"beef raw",  "chicken",       "chicken breast", "chicken breast roasted",
                                "cheese cheddar", "milk whole", "eggs",         "soy milk",
                                "boneless chicken", "sliced banana", "sour cream and onion chips", "apple",
                                "zzzz"};

[[maybe_unused]] const bool kRegistered = [] {
  for (const char* query : kQueries)
    benchmark::RegisterBenchmark(("BM_FindFood/" + NamePart(query)).c_str(), BM_FindFood, query)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  for (const char* query : {"chicken", "chicken breast", "chicken breast roasted", "beef raw"}) {
    for (const auto& [which, label] : {std::pair{Database::kDelivered, "delivered"}, std::pair{Database::kBig, "65536_records"}}) {
      benchmark::RegisterBenchmark(("BM_SearchKeys/" + NamePart(query) + "/" + label).c_str(), BM_SearchKeys, query, which)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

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
