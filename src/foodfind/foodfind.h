// foodfind: the program's own food search from the command line.
//
//   foodfind [--dir DIR] TEXT...
//
// Prints the pick list the program would show for TEXT over the food files
// (FOOD.NTX, FOOD.WRD, FOOD.IDX) of the current directory or of DIR: one
// food a line, "NAME | COMMENT", the code page 437 texts as UTF-8.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

// Exit statuses.
inline constexpr int kFoodfindFound = 0;
inline constexpr int kFoodfindNotFound = 1;     // "Food not found" on err
inline constexpr int kFoodfindCannotSearch = 2;  // usage, or no usable food files

// The program, minus main: gives the exit status. The current directory
// is the same afterwards.
int RunFoodfind(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);
