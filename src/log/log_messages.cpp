#include "log/log_messages.h"

#include "screen/message_box.h"

void ShowOutOfMemory() {
  ShowMessage("Out of memory");
  WaitAndCloseMessage();
}
