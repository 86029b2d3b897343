#include "lists/weight_entry.h"

#include <string>

#include "core/console.h"
#include "core/real6.h"
#include "lists/list_view.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/log_messages.h"
#include "log/totals.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

namespace {

// The DAYS line has seven columns for a weight: 1,000 and more would run
// over the list's frame.
constexpr int kWeightLimit = 1000;

}  // namespace

void EnterWeight(uint8_t firstChar) {
  CopyImage(Screen(), savedImage);
  CopyImage(savedImage, composeImage);
  currentAttr = settings.colors.shadows;
  ComposeShadow(15, 5, 43, 8);
  currentAttr = settings.colors.menus;
  ComposeFrame(17, 4, 45, 7, FrameStyle::FilledDouble);
  ComposeText(18, 5, "Weight");
  ShowComposed();

  SetTextWindow(19, 6, 44, 6);
  console::SetTextAttr(settings.colors.menus);
  console::ClearWindow();
  CursorOn();
  std::string initial = firstChar != 0 ? std::string(1, static_cast<char>(firstChar)) : std::string();
  LineInputResult input = LineInput(initial);
  CursorOff();

  if (!input.text.empty()) {
    auto weight = TextToReal6(input.text);
    if (weight && (*weight >= Real6(kWeightLimit) || *weight <= Real6(-kWeightLimit))) weight.reset();
    if (weight) {
      // A day gets its entry at the next save; make it now so the weight
      // typed today is not lost.
      LogRecord* day = FindDayEntry();
      if (day == nullptr) {
        if (!UpdateDayEntry().ok()) ShowOutOfMemory();
        day = FindDayEntry();
      }
      if (day != nullptr) {
        NoteDayEntryChanged(*day);
        day->totals.weight = *weight;
        MarkDayChanged(dietLog.workingDate);
        dietLog.modified = true;
      }
    } else {
      ShowMessageAndWait("Invalid number");
    }
  }
  CopyImage(savedImage, Screen());
  views.days.DrawScreen(false);
  views.days.ShowList(&dayList);
}
