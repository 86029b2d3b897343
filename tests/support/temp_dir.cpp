/*
 * Makes a uniquely named directory current for the object's lifetime, then restores the old one
 * and deletes it.
 */
#include "support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  previousDirectory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaves the directory before deleting it; filesystem errors are dropped, not thrown from the
  // destructor.
  std::filesystem::current_path(previousDirectory_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream buffer;
  // A file that cannot be opened gives an empty string.
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace testing_support
