// The state files: where they live, written whole or not at all.
#include "core/os_state.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/os.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, for nothing, unsets) an environment variable for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change, since the pointer from getenv may not outlive a setenv. An old_
    // without a value means the variable was unset, which the destructor keeps apart from one set
    // to an empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps after another test had changed it.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StateFileTest, TheStateDirectoryFollowsTheBaseDirectoryRules) {
  // An absolute XDG_STATE_HOME wins, and its closing slash is not doubled. A relative, empty or
  // unset one falls back to HOME, and with no usable HOME either the answer is an empty string.
  const struct {
    std::optional<std::string> stateHome;
    std::optional<std::string> home;
    std::string directory;
  } kCases[] = {
      {"/var/state", "/home/ann", "/var/state/zelvora"},
      {"/var/state/", "/home/ann", "/var/state/zelvora"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/zelvora"},  // ignored
      {"", "/home/ann", "/home/ann/.local/state/zelvora"},
      {std::nullopt, "/home/ann", "/home/ann/.local/state/zelvora"},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
  };
  for (const auto& c : kCases) {
    // Both guards last for one turn of the loop, so no row sees the environment of the row before.
    const ScopedVariable stateHome("XDG_STATE_HOME", c.stateHome);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(os::StateDirectory(), c.directory) << c.stateHome.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

TEST(StateFileTest, WrittenInOneRenameIntoAPrivateDirectory) {
  testing_support::TempDir dir;
  // Neither a nor b exists yet, so the first write has to make the whole chain of directories.
  const ScopedVariable stateHome("XDG_STATE_HOME", dir.File("a/b"));
  EXPECT_EQ(os::ReadStateFile("last-log").code(), os::kFileNotFound);
  ASSERT_TRUE(os::WriteStateFile("last-log", "/logs/ONE.DAT\n").ok());
  EXPECT_EQ(os::ReadStateFile("last-log").value_or("?"), "/logs/ONE.DAT\n");
  // The mask leaves the nine permission bits, so this asks for exactly 0700.
  EXPECT_EQ(fs::status(dir.File("a/b/zelvora")).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(dir.File("a/b")).permissions() & fs::perms::all, fs::perms::owner_all);

  // A rename that fails leaves the old file whole, and nothing beside it.
  os::fault::FailCall(os::fault::Call::kRename, 1, EIO);
  // The armed fault hits the first rename, the step that would put the new contents in place.
  EXPECT_FALSE(os::WriteStateFile("last-log", "/logs/TWO.DAT\n").ok());
  os::fault::ClearFaults();
  EXPECT_EQ(os::ReadStateFile("last-log").value_or("?"), "/logs/ONE.DAT\n");
  ASSERT_TRUE(os::WriteStateFile("last-log", "/logs/THREE.DAT\n").ok());
  EXPECT_EQ(os::ReadStateFile("last-log").value_or("?"), "/logs/THREE.DAT\n");
  // Exactly one entry means that neither the failed write nor the good ones left a temporary file.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.File("a/b/zelvora"))) ++entries;
  EXPECT_EQ(entries, 1);

  // Names that would leave the state directory are refused.
  for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
    EXPECT_FALSE(os::WriteStateFile(name, "x").ok()) << name;
    EXPECT_FALSE(os::ReadStateFile(name).ok()) << name;
  }
}

TEST(StateFileTest, NoStateDirectoryMeansNothingIsWritten) {
  testing_support::TempDir dir;
  dir.Write("plain", "");
  {
    // A plain file stands where a directory is needed, so creating the path fails whatever the
    // user's rights.
    const ScopedVariable stateHome("XDG_STATE_HOME", dir.File("plain/below"));
    EXPECT_FALSE(os::WriteStateFile("last-log", "x").ok());
  }
  const ScopedVariable stateHome("XDG_STATE_HOME", std::nullopt);
  const ScopedVariable home("HOME", std::nullopt);
  EXPECT_FALSE(os::WriteStateFile("last-log", "x").ok());
  EXPECT_FALSE(os::ReadStateFile("last-log").ok());
}

TEST(StateFileTest, AbsolutePaths) {
  testing_support::TempDir dir;  // the current directory
  // Read once the temporary directory is current, as the relative rows are built on it. The path
  // through "sub" is folded as text; no such directory is made here.
  const std::string here = os::CurrentDirectory();
  const struct {
    std::string path;
    std::string absolute;
  } kCases[] = {
      {"", ""},
      {"LOG.DAT", here + "/LOG.DAT"},
      {"./sub/../LOG.DAT", here + "/LOG.DAT"},
      {".", here},
      {"/var/logs/", "/var/logs"},
      {"/var//logs/./A.DAT", "/var/logs/A.DAT"},
      {"/", "/"},
  };
  for (const auto& c : kCases) EXPECT_EQ(os::AbsolutePath(c.path), c.absolute) << c.path;
}

}  // namespace
