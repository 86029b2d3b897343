// idxbld: builds the key files FOOD.WRD and FOOD.IDX for FOOD.NTX.
#include <iostream>
#include <string_view>
#include <vector>

#include "idxbld/key_builder.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return RunIdxbld(arguments, std::cout, std::cerr);
}
