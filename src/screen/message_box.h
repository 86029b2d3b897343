// The one message box near the bottom of the screen, for every status
// text, question and error report of the program.
#pragma once

#include <string_view>

#include "screen/window.h"

class MessageBox : public PopupWindow {
 public:
  static constexpr int kLeft = 10, kTop = 17, kRight = 78, kBottom = 21;
  static constexpr size_t kTextWidth = 66;
};

extern MessageBox messageBox;

// Opens the box with the text (cut or padded to 66 characters).
void ShowMessage(std::string_view text);
// Replaces the text of the open box.
void SetMessage(std::string_view text);
// Reads one whole key (both bytes of an extended key), then closes the box.
void WaitAndCloseMessage();
// ShowMessage, then WaitAndCloseMessage: a message the user must see.
void ShowMessageAndWait(std::string_view text);
// Closes the box; the screen under it comes back.
void CloseMessage();
