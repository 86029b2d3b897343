/*
 * Checks that the out-of-memory box shows its text, waits for one key and leaves the screen as it
 * found it.
 */
#include "log/log_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "support/headless_screen.h"

namespace {

class LogMessagesTest : public HeadlessScreenTest {
 protected:
  void SetUp() override {
    HeadlessScreenTest::SetUp();
    settings.colors = Palette{};
  }
};

TEST_F(LogMessagesTest, ShowOutOfMemoryWaitsForAKeyAndRestoresTheScreen) {
  FillPattern();
  const ScreenImage before = Screen();
  std::string shown;
  // The text is captured while the box waits for its key, because it is gone once the call
  // returns. Columns 12 to 24 hold its 13 characters.
  keys().OnBlock([&] { shown = Text(19, 12, 24); });
  keys().Script(console::ExtKey(80));  // a whole extended key closes the box
  ShowOutOfMemory();
  EXPECT_EQ(shown, "Out of memory");
  EXPECT_EQ(keys().ScriptLeft(), 0u);
  EXPECT_FALSE(messageBox.IsOpen());
  EXPECT_EQ(Screen(), before);
  EXPECT_FALSE(console::KeyWaiting());
}

}  // namespace
