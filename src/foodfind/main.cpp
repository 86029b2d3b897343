// foodfind: lists the foods the program's search finds for a text.
#include <iostream>
#include <string_view>
#include <vector>

#include "foodfind/foodfind.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return RunFoodfind(arguments, std::cout, std::cerr);
}
