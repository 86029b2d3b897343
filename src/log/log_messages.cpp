/*
 * Shows the memory shortage through the shared message box.
 */
#include "log/log_messages.h"

#include "screen/message_box.h"

void ShowOutOfMemory() {
  ShowMessageAndWait("Out of memory");
}
