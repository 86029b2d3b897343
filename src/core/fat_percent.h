// The percentage of calories that comes from fat, as every screen and
// report shows it.
#pragma once

#include <cstdint>

#include "core/real6.h"

// The share of the calories that come from fat: fat x 900 / calories, or
// 0 for no calories. Never above 100: the 9 kcal a gram is a rounded
// factor, so the fat of a rounded calorie count (butter) can come to more.
Real6 FatPercent(Real6 fat, uint16_t calories);
Real6 FatPercent(Real6 fat, Real6 calories);
// A percentage kept in a day or week entry, as it is shown: entries
// written before the cap may hold more than 100.
Real6 ShownFatPercent(Real6 percent);
