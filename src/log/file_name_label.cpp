#include "log/file_name_label.h"

#include <string>

#include "core/format.h"
#include "core/os.h"
#include "core/shared_state.h"
#include "screen/screen.h"

namespace {
constexpr int kColumn = 65;
constexpr size_t kShownLength = 15;
}  // namespace

void ShowFileName() {
  currentAttr = colorMenus;
  PutText(kColumn, 1, std::string(kShownLength, ' '));
  if (dataFileName != "]") PutText(kColumn, 1, TruncateText(UpperCase(os::SplitPath(dataFileName).name), kShownLength));
}

void ShowLoadingLabel() {
  currentAttr = colorMenus;
  PutText(kColumn, 1, std::string(16, ' '));
  PutText(kColumn, 1, "Loading ... ");
}
