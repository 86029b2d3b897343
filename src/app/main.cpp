#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "core/console.h"
#include "core/terminal_backend.h"

int main() {
  std::string error;
  std::unique_ptr<console::Backend> terminal = console::OpenTerminal({}, error);
  if (!terminal) {
    std::fprintf(stderr, "zelvora: %s\n", error.c_str());
    return 1;
  }
  console::InstallBackend(std::move(terminal));
  return RunZelvora();
}
