/*
 * Feeds the program keys from two queues and records what it asks of the display. ReadKey drains
 * type-ahead before the script; PollKey sees type-ahead alone. The screen readers look at video
 * memory directly, so they need no Present first.
 */
#include "core/headless_backend.h"

#include <cstdio>
#include <cstdlib>

#include "core/cp437.h"
#include "core/key_codes.h"

namespace console {

void HeadlessBackend::ScriptText(std::string_view text) {
  for (char ch : text) Script(CharKey(static_cast<uint8_t>(ch)));
}

void HeadlessBackend::Present(const VideoBytes&, const CursorState& cursor) {
  ++presents_;
  cursor_ = cursor;
}

KeyEvent HeadlessBackend::ReadKey() {
  // Runs before the queues are checked, so a key the handler adds can be returned by this same
  // read.
  if (onBlock_) onBlock_();
  if (!typed_.empty()) {
    KeyEvent key = typed_.front();
    typed_.pop_front();
    return key;
  }
  if (!script_.empty()) {
    KeyEvent key = script_.front();
    script_.pop_front();
    return key;
  }
  if (onScriptEnd_) return onScriptEnd_();
  // The count is never reset: the 10001st such read aborts.
  if (++readsPastEnd_ > 10000) {
    std::fputs("headless console: the program keeps reading keys after the script ended\n", stderr);
    std::abort();
  }
  return CharKey(key::kEsc);
}

std::optional<KeyEvent> HeadlessBackend::PollKey() {
  if (typed_.empty()) return std::nullopt;
  KeyEvent key = typed_.front();
  typed_.pop_front();
  return key;
}

std::string ScreenRowText(int row) { return ScreenText(row, 1, kColumns); }

std::string ScreenText(int row, int first, int last) {
  const auto& video = VideoMemory();
  std::string out;
  for (int c = first; c <= last; ++c)
    cp437::AppendUtf8(out, cp437::ToUnicode(video[(row - 1) * 160 + (c - 1) * 2]));
  return out;
}

std::vector<uint8_t> ScreenRowAttrs(int row) {
  const auto& video = VideoMemory();
  std::vector<uint8_t> attrs;
  for (int c = 1; c <= kColumns; ++c) attrs.push_back(video[(row - 1) * 160 + (c - 1) * 2 + 1]);
  return attrs;
}

// Column 3 of row 2 is byte 160 + 4 + 1 = 165.
uint8_t ScreenAttr(int column, int row) { return VideoMemory()[(row - 1) * 160 + (column - 1) * 2 + 1]; }

}  // namespace console
