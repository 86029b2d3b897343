// Every app test program keeps the program's state files (the log to
// reopen) in a directory of its own, never in the user's.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateStateHome {
 public:
  PrivateStateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvora-state-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    setenv("XDG_STATE_HOME", path_.c_str(), 1);
  }
  ~PrivateStateHome() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateStateHome(const PrivateStateHome&) = delete;
  PrivateStateHome& operator=(const PrivateStateHome&) = delete;

 private:
  std::string path_;
};

const PrivateStateHome privateStateHome;

}  // namespace
