// The File Options dialog: the directory of the diet data files
// (dataPath). The path is shown, cleared with Delete or typed anew; a
// directory that does not exist may be created. The path stays in memory;
// only "Save options" writes it to zelvora.cfg.
#pragma once

// File > File Options. Afterwards dataPath is empty or a directory ending
// in "/" that could be entered, and the data file's name has lost its
// directory part, so that it is looked for in dataPath.
void ChangeFileOptions();

