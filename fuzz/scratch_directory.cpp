#include "scratch_directory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace fuzzing {
namespace fs = std::filesystem;

namespace {

// Beside the other processes of the same target (ctest -j, several
// fuzzers), so the name is drawn at random until it is new.
fs::path MakeDirectory() {
  std::error_code error;
  fs::path base = fs::exists("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path(error);
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("zelvora-fuzz-" + std::to_string(random()));
    if (fs::create_directory(candidate, error)) return candidate;
  }
  Fail("no scratch directory could be made");
}

struct Owner {
  fs::path path = MakeDirectory();
  ~Owner() {
    std::error_code error;
    fs::remove_all(path, error);  // best effort: the process is ending
  }
};

}  // namespace

const fs::path& ScratchDirectory() {
  static const Owner owner;
  return owner.path;
}

fs::path WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes) {
  const fs::path path = ScratchDirectory() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  Check(out.good(), "a scratch file could not be written");
  return path;
}

InScratchDirectory::InScratchDirectory() : previous_(fs::current_path()) { fs::current_path(ScratchDirectory()); }
InScratchDirectory::~InScratchDirectory() { fs::current_path(previous_); }

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzzing
