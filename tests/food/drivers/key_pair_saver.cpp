// Saves the key pair of the current directory over and over, a different
// key set each time, until it is killed: the test that kills it checks
// that every start finds a whole pair. Before save n it prints "n" on a
// line of its own, so the killer knows which sets may be on disk.
//
//   key_pair_saver FIRST_SET [SAVES]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "food/food_keys.h"
#include "key_sets.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: key_pair_saver FIRST_SET [SAVES]\n", stderr);
    return 2;
  }
  const auto first = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  // A bound, so that a driver whose killer went away still ends.
  const auto saves = static_cast<uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000);
  for (uint32_t set = first; set < first + saves; ++set) {
    if (!testing_support::MakeKeySet(set)) return 3;
    std::printf("%u\n", set);
    std::fflush(stdout);
    if (!SaveKeys().ok()) return 4;
  }
  FreeKeys();
  return 0;
}
