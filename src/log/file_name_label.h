// The data file's name at the right of the menu bar.
#pragma once

// The name part of the current data file, in capitals (blank while untitled).
void ShowFileName();
// "Loading ... " in the same place while a file is read.
void ShowLoadingLabel();
