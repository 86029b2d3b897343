// The File Options dialog: the directory of the diet data files
// (settings.dataPath). The path is shown, cleared with Delete or typed anew; a
// directory that does not exist may be created. The path stays in memory;
// only "Save options" writes it to zelvora.cfg.
#pragma once

#include <string>

// File > File Options. Afterwards settings.dataPath is empty or a directory
// ending in "/" that could be entered, and dataFileName (the log's data
// file) has lost its directory part, so that it is looked for there.
void ChangeFileOptions(std::string& dataFileName);

