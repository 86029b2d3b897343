// A console backend without a terminal, for tests: keys come from a script,
// pauses take no time, and the screen is read back as text and attributes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/console.h"

namespace console {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(bool monochrome = false) : monochrome_(monochrome) {}

  // Keys the user will type, one each time the program waits for a key.
  void Script(const KeyEvent& key) { script_.push_back(key); }
  // Each character of the text as an ordinary key.
  void ScriptText(std::string_view text);
  // Keys already typed before the program looks (type-ahead).
  void TypeAhead(const KeyEvent& key) { typed_.push_back(key); }
  size_t ScriptLeft() const { return script_.size(); }
  // Called when the program waits for a key and the script is used up;
  // the default answers Esc and, after many such reads, aborts the test.
  void OnScriptEnd(std::function<KeyEvent()> handler) { onScriptEnd_ = std::move(handler); }
  // Called each time the program blocks for a key, before the key is given.
  void OnBlock(std::function<void()> handler) { onBlock_ = std::move(handler); }

  bool IsMonochrome() const override { return monochrome_; }
  void Present(const VideoBytes& video, const CursorState& cursor) override;
  KeyEvent ReadKey() override;
  std::optional<KeyEvent> PollKey() override;
  void Bell() override { ++bells_; }
  void Pause(int milliseconds) override { pausedMs_ += milliseconds; }
  void Suspend() override { ++suspends_; }
  void Resume() override {}
  void Shutdown() override { shutdown_ = true; }

  int Bells() const { return bells_; }
  long PausedMs() const { return pausedMs_; }
  int Presents() const { return presents_; }
  int Suspends() const { return suspends_; }
  bool IsShutdown() const { return shutdown_; }
  const CursorState& LastCursor() const { return cursor_; }

 private:
  bool monochrome_;
  std::deque<KeyEvent> script_;
  std::deque<KeyEvent> typed_;
  std::function<KeyEvent()> onScriptEnd_;
  std::function<void()> onBlock_;
  int bells_ = 0;
  long pausedMs_ = 0;
  int presents_ = 0;
  int suspends_ = 0;
  int readsPastEnd_ = 0;
  bool shutdown_ = false;
  CursorState cursor_;
};

// Row r (1-based) of video memory: its glyphs as UTF-8, or its attributes.
std::string ScreenRowText(int row);
std::vector<uint8_t> ScreenRowAttrs(int row);
// The text of columns first..last of a row.
std::string ScreenText(int row, int first, int last);
uint8_t ScreenAttr(int column, int row);

}  // namespace console
