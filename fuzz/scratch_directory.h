// What the fuzz targets share: a private directory for the files a target
// writes, and the way a target reports a broken property.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace fuzzing {

// Made at the first call, removed when the process ends.
const std::filesystem::path& ScratchDirectory();
// The bytes as the file `name` of the scratch directory; gives its path.
std::filesystem::path WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes);

// The readers that look in the current directory run inside one of these.
class InScratchDirectory {
 public:
  InScratchDirectory();
  ~InScratchDirectory();
  InScratchDirectory(const InScratchDirectory&) = delete;
  InScratchDirectory& operator=(const InScratchDirectory&) = delete;

 private:
  std::filesystem::path previous_;
};

// A property that must hold for every input does not: the fuzzer keeps the
// input as a crash.
[[noreturn]] void Fail(std::string_view what);
inline void Check(bool holds, std::string_view what) {
  if (!holds) Fail(what);
}

}  // namespace fuzzing
