// What the database editor tells the user about the key list: the model in
// food_keys.h only says what went wrong, these show it.
#pragma once

#include "food/food_keys.h"

// Saves the key files; each failure is shown in the message box, the key
// file's first, and waits for a key. True when the new pair is in place.
bool SaveKeysShowingFailures();

// Adds the record's keys; "Out of memory" is shown (waiting for a key)
// when the nodes could not be had. True when the keys were added.
bool AddRecordKeysShowingFailure(const FoodRecord& record);
