// The diet log program: start-up, the main key loop and shut-down.
#pragma once

#include <cstdint>

#include "log/log_record.h"

// Sets everything up in its fixed order and draws the first screen.
void StartUp();
// Reads one key at a time and runs its command; returns after Alt-X.
void MainKeyLoop();
// Closes the food file and gives back a plain grey-on-black screen.
void ShutDown();

// The whole run on the installed console backend; returns the exit status.
int RunZelvora();
