/*
 * Draws one bordered box over the screen and changes its text in place. ShowMessage on a closed
 * box saves the covered rectangle through Init and then draws; until CloseMessage, later calls
 * rewrite only the text field. The drawing code borrows currentAttr for the message colour and
 * gives the caller's value back.
 */
#include "screen/message_box.h"

#include <string>

#include "core/format.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

MessageBox messageBox;

namespace {

void WriteTextField(std::string_view text) {
  uint8_t callerAttr = currentAttr;
  currentAttr = settings.colors.messages;
  // The padding fills columns 12 to 77 of row 19, so a shorter text leaves nothing of a longer one
  // behind.
  PutText(MessageBox::kLeft + 2, MessageBox::kTop + 2, PadRight(text, MessageBox::kTextWidth));
  currentAttr = callerAttr;
}

}  // namespace

void ShowMessage(std::string_view text) {
  if (messageBox.IsOpen()) {
    SetMessage(text);
    return;
  }
  // Init must come before the first PutText: it saves the screen that Done puts back.
  messageBox.Init(MessageBox::kLeft, MessageBox::kTop, MessageBox::kRight, MessageBox::kBottom);
  uint8_t callerAttr = currentAttr;
  currentAttr = settings.colors.messages;
  constexpr size_t inner = MessageBox::kRight - MessageBox::kLeft - 1;
  std::string horizontal(inner, frame::kSingleHorizontal);
  std::string blankRow = frame::kSingleVertical + std::string(inner, ' ') + frame::kSingleVertical;
  PutText(MessageBox::kLeft, MessageBox::kTop, frame::kSingleTopLeft + horizontal + frame::kSingleTopRight);
  PutText(MessageBox::kLeft, MessageBox::kTop + 1, blankRow);
  std::string textRow(1, frame::kSingleVertical);
  textRow.push_back(' ');
  // Border, space, 66 characters and border make 69 cells, the same as the 67-cell horizontal with
  // its two corners.
  textRow.append(PadRight(text, MessageBox::kTextWidth));
  textRow.push_back(frame::kSingleVertical);
  PutText(MessageBox::kLeft, MessageBox::kTop + 2, textRow);
  PutText(MessageBox::kLeft, MessageBox::kTop + 3, blankRow);
  PutText(MessageBox::kLeft, MessageBox::kBottom, frame::kSingleBottomLeft + horizontal + frame::kSingleBottomRight);
  currentAttr = callerAttr;
}

void SetMessage(std::string_view text) {
  if (messageBox.IsOpen()) WriteTextField(text);
}

void WaitAndCloseMessage() {
  ReadKeyCode();
  CloseMessage();
}

void CloseMessage() { messageBox.Done(); }

void ShowMessageAndWait(std::string_view text) {
  ShowMessage(text);
  WaitAndCloseMessage();
}
