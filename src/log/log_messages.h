// Messages that more than one command of the log shows.
#pragma once

// "Out of memory" in the message box until a key is pressed: what a
// command shows when the log could not have a record it needed.
void ShowOutOfMemory();
