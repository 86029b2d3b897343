// The colour dialog: one of the ten colour settings is picked from a menu,
// its new colour chosen on a grid of the 128 attributes without blink, and
// the main screen behind the dialog shows the change at once. Changed
// colours hold for the rest of the run; on leaving, the user may save them
// to zelvora.cfg.
#pragma once

// Tools > Change Colors.
void ChangeColors();

// Some preview regions move when the current list view is zoomed. The
// list views live above this subsystem, so the program hands the question
// in at start-up; without it the list counts as not zoomed.
using ListZoomQuery = bool (*)();
void SetColorDialogZoomQuery(ListZoomQuery query);
