// install: puts the delivered files of its own directory into the
// directory the user names.
#include <cstdio>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/os.h"
#include "core/terminal_backend.h"
#include "install/installer.h"

int main() {
  std::string error;
  std::unique_ptr<console::Backend> terminal = console::OpenTerminal({}, error);
  if (!terminal) {
    std::fprintf(stderr, "install: %s\n", error.c_str());
    return 1;
  }
  console::InstallBackend(std::move(terminal));
  distributionDirectory = os::ProgramDirectory();
  const int status = RunInstaller();
  console::Shutdown();
  return status;
}
