// Fitting the 80 x 25 screen into a terminal one row short: the row left
// out is chosen from what the screen holds at that moment.
#pragma once

#include "core/console.h"

namespace console {

// The terminal rows the screen needs at the least; one row fewer than the
// screen has, since one row can always be spared.
inline constexpr int kFewestRows = kRows - 1;

// The screen row (1-based) that a terminal of 24 rows leaves out:
//  1. row 2, under the menu bar, while it is blank;
//  2. else the first other blank row (nothing on it is lost);
//  3. else row 2 while no window reaches it (no frame glyph on it);
//  4. else row 25 while no window reaches it;
//  5. else the row, below the menu bar, with the most blank cells.
// The row of a shown cursor is never left out.
int RowToLeaveOut(const VideoBytes& video, const CursorState& cursor);

// The terminal row (1-based) of screen row `row` when `leftOut` is left
// out (0 when no row is); 0 for the left-out row itself.
int TerminalRowOf(int row, int leftOut);

}  // namespace console
