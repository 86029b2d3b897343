#include "settings/config_commands.h"

#include <string_view>

#include "core/console.h"
#include "screen/message_box.h"
#include "settings/config.h"

namespace {

// The message stands while `store` writes the file, and `pauseMs` longer
// on success. A failed save must not pass for a saved one: it is reported
// and waits for a key.
os::Status SaveShowing(std::string_view message, os::Status (*store)(), int pauseMs) {
  ShowMessage(message);
  const os::Status status = store();
  if (!status.ok()) {
    SetMessage("Disk file error");
    WaitAndCloseMessage();
    return status;
  }
  if (pauseMs > 0) console::Wait(pauseMs);
  CloseMessage();
  return status;
}

}  // namespace

os::Status SaveColors() { return SaveShowing("Saving colors in file ZELVORA.CFG", StoreColors, 0); }

os::Status SaveOptions() { return SaveShowing("Saving options...", StoreOptions, 100); }
