/*
 * Shows a last message, widens the text window again to the whole console so that clearing covers
 * all of it, and ends the program.
 */
#include "screen/fatal_error.h"

#include "core/console.h"
#include "core/os.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

void FatalErrorWithStatus(std::string_view message, int status) {
  settings.colors.messages = 0x07;
  ShowMessageAndWait(message);
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  console::SetTextAttr(0x07);
  console::ClearWindow();
  CursorOn();
  os::ExitProgram(status);
}

void FatalError(std::string_view message) { FatalErrorWithStatus(message, 0); }
