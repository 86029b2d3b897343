// The diet log program: start-up, the main key loop and shut-down.
#pragma once

// Runs the whole program on the installed console backend (the terminal
// when none was installed); returns the exit status.
int RunZelvora();
