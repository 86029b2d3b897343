// Helpers of the packaging tests: an installation into a temporary prefix,
// the commands run from it with a chosen environment, and files read and
// written whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace package_test {

namespace fs = std::filesystem;

inline const fs::path kBuildDir = ZELVORA_BUILD_DIR;
inline const fs::path kSourceDir = ZELVORA_SOURCE_DIR;

// `cmake --install` of the build into `prefix`; false when it failed.
bool InstallInto(const fs::path& prefix);

using Environment = std::vector<std::pair<std::string, std::string>>;
struct Finished {
  int status = -1;
  std::string output;  // standard output
};
// The command with these variables set (HOME and the XDG directories are
// removed unless given), standard error dropped.
Finished RunWith(const Environment& environment, const std::vector<std::string>& command);

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);

// An 88-byte food record the user made in the database editor.
std::string UserFoodRecord(const std::string& name, uint16_t number);

}  // namespace package_test
