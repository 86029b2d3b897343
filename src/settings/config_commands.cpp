#include "settings/config_commands.h"

#include "core/console.h"
#include "screen/message_box.h"
#include "settings/config.h"

namespace {

// A failed save must not pass for a saved one.
void ReportSaveFailure() {
  SetMessage("Disk file error");
  WaitAndCloseMessage();
}

}  // namespace

os::Status SaveColors() {
  ShowMessage("Saving colors in file ZELVORA.CFG");
  const os::Status status = StoreColors();
  if (!status.ok()) {
    ReportSaveFailure();
    return status;
  }
  CloseMessage();
  return status;
}

os::Status SaveOptions() {
  ShowMessage("Saving options...");
  const os::Status status = StoreOptions();
  if (!status.ok()) {
    ReportSaveFailure();
    return status;
  }
  console::Wait(100);
  CloseMessage();
  return status;
}
