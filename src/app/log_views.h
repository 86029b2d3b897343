// The list views' side of loading and saving the data file.
#pragma once

// Hands the data file the operations it needs of the three list views.
void RegisterLogViewHooks();
