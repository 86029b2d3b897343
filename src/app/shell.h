// File > Operating System: the command interpreter runs in the terminal,
// and the program takes the screen back afterwards.
#pragma once

// The food file and the data file are closed around the shell and opened
// again after it.
void CloseDataFiles();
void ReopenDataFiles();
void DosShell();
