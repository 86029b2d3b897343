// The diet log program: start-up, the main key loop and shut-down.
#pragma once

#include <cstdint>
#include <string>

#include "log/log_record.h"

// What the command line asks of the start.
struct StartOptions {
  std::string file;     // a log to open at start, as typed
  bool reopen = false;  // without file: the log of the last run
};

// Sets everything up in its fixed order and draws the first screen, then
// opens the log the options name.
void StartUp(const StartOptions& options = {});
// Reads one key at a time and runs its command; returns after Alt-X.
void MainKeyLoop();
// Closes the food file and gives back a plain grey-on-black screen.
void ShutDown();

// The whole run on the installed console backend; returns the exit status.
int RunZelvora(const StartOptions& options = {});
