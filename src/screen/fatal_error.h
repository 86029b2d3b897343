// The exit for start-up steps that cannot go on.
#pragma once

#include <string_view>

// Shows the message in light grey, waits for a key, clears the screen and
// ends the program with exit status 0. Nothing is saved first.
[[noreturn]] void FatalError(std::string_view message);
// The same, ending with the given status.
[[noreturn]] void FatalErrorWithStatus(std::string_view message, int status);
