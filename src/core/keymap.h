// Turns what a terminal sends (bytes, and the key codes that ncurses has
// already recognised) into keys as the PC keyboard BIOS reports them.
//
// The decoder is pure: it is fed inputs with the time they arrived and
// hands out the keys that are complete. Whether an Esc starts a sequence or
// an Alt combination, or stands alone, is told by the time the next input
// takes to arrive.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "core/console.h"
#include "core/key_codes.h"

namespace keymap {

// Keys that the terminal recognised whole, before the decoder sees them.
// The terminal backend translates its library's key codes into these; the
// decoder knows no terminal library. Far above the byte values and above
// the codes the terminal library hands out for keys of its own.
namespace term {
inline constexpr int kFirst = 0x2000;
// F1 to F60, numbered as xterm numbers them: 12 plain, then 12 each with
// Shift, Ctrl, Ctrl-Shift and Alt.
constexpr int Function(int n) { return kFirst + n; }
inline constexpr int kUp = kFirst + 0x100, kDown = kUp + 1, kLeft = kUp + 2, kRight = kUp + 3, kHome = kUp + 4,
                     kEnd = kUp + 5, kPageUp = kUp + 6, kPageDown = kUp + 7, kInsert = kUp + 8, kDelete = kUp + 9;
inline constexpr int kShiftUp = kFirst + 0x110, kShiftDown = kShiftUp + 1, kShiftLeft = kShiftUp + 2,
                     kShiftRight = kShiftUp + 3, kShiftHome = kShiftUp + 4, kShiftEnd = kShiftUp + 5,
                     kShiftPageUp = kShiftUp + 6, kShiftPageDown = kShiftUp + 7, kShiftInsert = kShiftUp + 8,
                     kShiftDelete = kShiftUp + 9;
inline constexpr int kCtrlLeft = kFirst + 0x120, kCtrlRight = kCtrlLeft + 1, kCtrlHome = kCtrlLeft + 2,
                     kCtrlEnd = kCtrlLeft + 3, kCtrlPageUp = kCtrlLeft + 4, kCtrlPageDown = kCtrlLeft + 5;
inline constexpr int kBackspace = kFirst + 0x130, kEnter = kBackspace + 1, kBackTab = kBackspace + 2;
// Anything the terminal reported that is no key (a resize, the mouse, a
// key the PC lacks).
inline constexpr int kNone = kFirst + 0x1FF;
}  // namespace term

// How long an Esc waits for the rest of a sequence or for the letter of an
// Alt combination.
inline constexpr int kEscapeWindowMs = 25;
// A paste the terminal began ("Esc [ 200 ~") and whose end never came is
// taken as over after this long without input.
inline constexpr int kPasteIdleMs = 500;

// The scan code of Alt with a letter, digit, '-' or '=' (either case of a
// letter), or 0 when that combination has none.
uint8_t AltScanCode(char ch);

class KeyDecoder {
 public:
  explicit KeyDecoder(int escapeWindowMs = kEscapeWindowMs) : windowMs_(escapeWindowMs) {}

  // One input that arrived at atMs: a byte (0-255) from the terminal or an
  // terminal key (term::). Codes that are not keys
  // (term::kNone, unknown ones) give nothing.
  void Feed(int input, int64_t atMs);
  // When input must arrive by to continue a sequence begun; nothing when no
  // sequence is partly read.
  std::optional<int64_t> Deadline() const;
  // Nothing more arrived until nowMs: a sequence whose time is up ends (a
  // lone Esc becomes the Esc key, an unfinished sequence is dropped).
  void Expire(int64_t nowMs);
  // The terminal library has already waited its own escape window after
  // the Esc just fed and nothing came: a lone Esc is a key now, without a
  // second window. A sequence begun keeps its deadline.
  void EscapeWindowPassed();
  // The next complete key, taken from the queue.
  std::optional<console::KeyEvent> Next();
  bool HasKey() const { return !keys_.empty(); }
  // Forgets keys and partial sequences (pending input flushed).
  void Clear();

 private:
  enum class State { kNormal, kEscape, kSequence, kUtf8 };

  void FeedByte(uint8_t byte, int64_t atMs);
  void EndUtf8();
  void Abandon();
  void Emit(console::KeyEvent key) { keys_.push_back(key); }
  void EmitByte(uint8_t byte);
  void EmitPastedByte(uint8_t byte);
  void EmitAlt(char ch);

  int windowMs_;
  State state_ = State::kNormal;
  int64_t lastAt_ = 0;
  std::string sequence_;  // after the Esc: the introducer ('[' or 'O') and what followed
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  int utf8Length_ = 0;
  // Inside a bracketed paste: line ends and control characters are text
  // that no field takes, never keys.
  bool pasting_ = false;
  int64_t pastedAt_ = 0;
  bool pastedCr_ = false;
  std::deque<console::KeyEvent> keys_;
};

}  // namespace keymap
