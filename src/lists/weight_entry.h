// The weight of the working date, typed in a small box over the screen;
// the DAYS list is drawn again afterwards.
#pragma once

#include <cstdint>

// firstChar is the digit that started it, or 0 (Insert).
void EnterWeight(uint8_t firstChar);
