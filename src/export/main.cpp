// zelvora-export: a diet log as CSV on standard output.
#include <iostream>
#include <string_view>
#include <vector>

#include "export/export.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return RunExport(arguments, std::cout, std::cerr);
}
