/*
 * Draws the data file's name or the loading text on the menu bar row.
 */
#include "log/file_name_label.h"

#include <string>

#include "core/format.h"
#include "core/os.h"
#include "log/diet_log.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {
constexpr int kColumn = 65;
constexpr size_t kShownLength = 15;
}  // namespace

void ShowFileName() {
  currentAttr = settings.colors.menus;
  // Blanks the whole field first, so a shorter name leaves no letters of a longer one behind.
  PutText(kColumn, 1, std::string(kShownLength, ' '));
  if (dietLog.fileName != "]") PutText(kColumn, 1, TruncateText(UpperCase(os::SplitPath(dietLog.fileName).name), kShownLength));
}

void ShowLoadingLabel() {
  currentAttr = settings.colors.menus;
  PutText(kColumn, 1, std::string(16, ' '));
  PutText(kColumn, 1, "Loading ... ");
}
