/*
 * Both overloads end in one capped division, guarded against zero calories.
 */
#include "core/fat_percent.h"

#include <algorithm>

Real6 ShownFatPercent(Real6 percent) { return std::min(percent, Real6(100)); }

Real6 FatPercent(Real6 fat, Real6 calories) {
  // Negative calories give 0 too, not just zero.
  if (!(calories > Real6())) return Real6();
  return ShownFatPercent(fat * Real6(900) / calories);
}

Real6 FatPercent(Real6 fat, uint16_t calories) { return FatPercent(fat, Real6(static_cast<int>(calories))); }
