#include "core/keymap.h"

#include <array>
#include <charconv>
#include <string_view>
#include <vector>

#include "core/cp437.h"

namespace keymap {
namespace {

using console::CharKey;
using console::ExtKey;
using console::KeyEvent;

constexpr size_t kLongestSequence = 24;

// The modifier of an xterm-style sequence, whose parameter is 1 plus
// Shift 1, Alt 2, Ctrl 4.
enum class Modifier { kNone, kShift, kAlt, kCtrl, kOther };

Modifier ModifierOf(int parameter) {
  switch (parameter) {
    case 0:
    case 1: return Modifier::kNone;
    case 2: return Modifier::kShift;
    case 3: return Modifier::kAlt;
    case 5: return Modifier::kCtrl;
    default: return Modifier::kOther;
  }
}

std::optional<KeyEvent> FunctionKey(int number, Modifier modifier) {
  if (number >= 1 && number <= 10) {
    auto n = static_cast<uint8_t>(number - 1);
    switch (modifier) {
      case Modifier::kNone: return ExtKey(static_cast<uint8_t>(scan::kF1 + n));
      case Modifier::kShift: return ExtKey(static_cast<uint8_t>(scan::kShiftF1 + n));
      case Modifier::kCtrl: return ExtKey(static_cast<uint8_t>(scan::kCtrlF1 + n));
      case Modifier::kAlt: return ExtKey(static_cast<uint8_t>(scan::kAltF1 + n));
      case Modifier::kOther: return std::nullopt;
    }
  }
  if (number == 11 || number == 12) {
    // F11/F12 and their Shift, Ctrl, Alt forms come in pairs from 133 on.
    auto n = static_cast<uint8_t>(number - 11);
    switch (modifier) {
      case Modifier::kNone: return ExtKey(static_cast<uint8_t>(133 + n));
      case Modifier::kShift: return ExtKey(static_cast<uint8_t>(135 + n));
      case Modifier::kCtrl: return ExtKey(static_cast<uint8_t>(137 + n));
      case Modifier::kAlt: return ExtKey(static_cast<uint8_t>(139 + n));
      case Modifier::kOther: return std::nullopt;
    }
  }
  return std::nullopt;
}

// A cursor-pad key (arrows, Home, End, PgUp, PgDn, Insert, Delete) by its
// plain scan code. Shift keeps the code and sets the shift flag, as the
// BIOS does; Ctrl has codes of its own for some of them.
std::optional<KeyEvent> CursorKey(uint8_t plainScan, Modifier modifier) {
  switch (modifier) {
    case Modifier::kNone: return ExtKey(plainScan);
    case Modifier::kShift: return ExtKey(plainScan, true);
    case Modifier::kCtrl:
      switch (plainScan) {
        case scan::kLeft: return ExtKey(scan::kCtrlLeft);
        case scan::kRight: return ExtKey(scan::kCtrlRight);
        case scan::kHome: return ExtKey(scan::kCtrlHome);
        case scan::kEnd: return ExtKey(scan::kCtrlEnd);
        case scan::kPgUp: return ExtKey(scan::kCtrlPgUp);
        case scan::kPgDn: return ExtKey(scan::kCtrlPgDn);
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

std::optional<KeyEvent> KeyForCode(int code) {
  if (code >= term::Function(1) && code <= term::Function(60)) {
    int n = code - term::Function(0);
    if (n <= 12) return FunctionKey(n, Modifier::kNone);
    if (n <= 24) return FunctionKey(n - 12, Modifier::kShift);
    if (n <= 36) return FunctionKey(n - 24, Modifier::kCtrl);
    if (n <= 48) return std::nullopt;  // Ctrl-Shift: no PC code
    return FunctionKey(n - 48, Modifier::kAlt);
  }
  switch (code) {
    case term::kUp: return ExtKey(scan::kUp);
    case term::kDown: return ExtKey(scan::kDown);
    case term::kLeft: return ExtKey(scan::kLeft);
    case term::kRight: return ExtKey(scan::kRight);
    case term::kHome: return ExtKey(scan::kHome);
    case term::kEnd: return ExtKey(scan::kEnd);
    case term::kPageUp: return ExtKey(scan::kPgUp);
    case term::kPageDown: return ExtKey(scan::kPgDn);
    case term::kInsert: return ExtKey(scan::kInsert);
    case term::kDelete: return ExtKey(scan::kDelete);
    case term::kShiftUp: return ExtKey(scan::kUp, true);
    case term::kShiftDown: return ExtKey(scan::kDown, true);
    case term::kShiftLeft: return ExtKey(scan::kLeft, true);
    case term::kShiftRight: return ExtKey(scan::kRight, true);
    case term::kShiftHome: return ExtKey(scan::kHome, true);
    case term::kShiftEnd: return ExtKey(scan::kEnd, true);
    case term::kShiftPageUp: return ExtKey(scan::kPgUp, true);
    case term::kShiftPageDown: return ExtKey(scan::kPgDn, true);
    case term::kShiftInsert: return ExtKey(scan::kInsert, true);
    case term::kShiftDelete: return ExtKey(scan::kDelete, true);
    case term::kBackspace: return CharKey(key::kBackspace);
    case term::kEnter: return CharKey(key::kEnter);
    case term::kBackTab: return ExtKey(scan::kShiftTab);
    case term::kCtrlLeft: return ExtKey(scan::kCtrlLeft);
    case term::kCtrlRight: return ExtKey(scan::kCtrlRight);
    case term::kCtrlHome: return ExtKey(scan::kCtrlHome);
    case term::kCtrlEnd: return ExtKey(scan::kCtrlEnd);
    case term::kCtrlPageUp: return ExtKey(scan::kCtrlPgUp);
    case term::kCtrlPageDown: return ExtKey(scan::kCtrlPgDn);
    default: return std::nullopt;
  }
}

// The parameters of a sequence body such as "15;3"; nothing when the body
// holds anything but digits and semicolons (private sequences).
std::optional<std::vector<int>> Parameters(std::string_view body) {
  std::vector<int> values;
  if (body.empty()) return values;
  size_t start = 0;
  while (true) {
    size_t end = body.find(';', start);
    std::string_view part = body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    int value = 0;
    if (!part.empty()) {
      auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (ec != std::errc() || ptr != part.data() + part.size()) return std::nullopt;
    }
    values.push_back(value);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return values;
}

std::optional<uint8_t> CursorScanForFinal(char final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    default: return std::nullopt;
  }
}

// "Esc [ n ~" keys by n.
std::optional<KeyEvent> TildeKey(int n, Modifier modifier) {
  switch (n) {
    case 1:
    case 7: return CursorKey(scan::kHome, modifier);
    case 2: return CursorKey(scan::kInsert, modifier);
    case 3: return CursorKey(scan::kDelete, modifier);
    case 4:
    case 8: return CursorKey(scan::kEnd, modifier);
    case 5: return CursorKey(scan::kPgUp, modifier);
    case 6: return CursorKey(scan::kPgDn, modifier);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return FunctionKey(n - 10, modifier);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return FunctionKey(n - 11, modifier);
    case 23:
    case 24: return FunctionKey(n - 12, modifier);
    default: return std::nullopt;
  }
}

// A whole sequence after the Esc: introducer, parameters, final byte.
std::optional<KeyEvent> KeyForSequence(std::string_view sequence) {
  char intro = sequence.front();
  char final = sequence.back();
  auto params = Parameters(sequence.substr(1, sequence.size() - 2));
  if (!params) return std::nullopt;
  auto param = [&](size_t i) { return i < params->size() ? (*params)[i] : 0; };
  // "Esc O 2 P" (older xterm) carries the modifier as its only parameter.
  Modifier modifier = (intro == 'O' && params->size() == 1) ? ModifierOf(param(0)) : ModifierOf(param(1));
  bool firstIsOne = params->empty() || param(0) <= 1 || intro == 'O';

  if (final == '~' && intro == '[') return TildeKey(param(0), ModifierOf(param(1)));
  if (auto cursorScan = CursorScanForFinal(final); cursorScan && firstIsOne)
    return CursorKey(*cursorScan, modifier);
  if (final >= 'P' && final <= 'S' && firstIsOne) return FunctionKey(final - 'P' + 1, modifier);
  if (intro == '[' && final == 'Z' && params->empty()) return ExtKey(scan::kShiftTab);
  if (intro == 'O' && params->empty()) {
    // The numeric keypad in application mode.
    if (final == 'M') return CharKey(key::kEnter);
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (final >= 'j' && final <= 'y') return CharKey(static_cast<uint8_t>(kKeypad[static_cast<size_t>(final - 'j')]));
  }
  return std::nullopt;
}

}  // namespace

uint8_t AltScanCode(char ch) {
  // Scan codes of the letter keys, by row of the keyboard.
  static constexpr std::array<uint8_t, 26> kLetters = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
  };
  if (ch >= 'a' && ch <= 'z') return kLetters[static_cast<size_t>(ch - 'a')];
  if (ch >= 'A' && ch <= 'Z') return kLetters[static_cast<size_t>(ch - 'A')];
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(scan::kAlt1 + (ch - '1'));
  if (ch == '0') return scan::kAlt1 + 9;
  if (ch == '-') return scan::kAlt1 + 10;
  if (ch == '=') return scan::kAlt1 + 11;
  return 0;
}

void KeyDecoder::EmitByte(uint8_t byte) {
  if (pasting_) {
    EmitPastedByte(byte);
    return;
  }
  switch (byte) {
    case 0: Emit(ExtKey(scan::kCtrlAt)); break;
    case 10: Emit(CharKey(key::kEnter)); break;
    case 127: Emit(CharKey(key::kBackspace)); break;
    default: Emit(CharKey(byte)); break;
  }
}

// A pasted CR LF is one line end, refused once.
void KeyDecoder::EmitPastedByte(uint8_t byte) {
  const bool lineEndGoesOn = pastedCr_ && byte == '\n';
  pastedCr_ = byte == '\r';
  if (lineEndGoesOn) return;
  if (byte >= 0x20 && byte < 0x7F) {
    Emit(CharKey(byte));
  } else {
    Emit(ExtKey(scan::kNoGlyph));
  }
}

// Esc then a printable character: Alt with it, or, when that combination
// has no PC code, the two keys one after the other.
void KeyDecoder::EmitAlt(char ch) {
  if (uint8_t code = AltScanCode(ch)) {
    Emit(ExtKey(code));
  } else {
    Emit(CharKey(key::kEsc));
    Emit(CharKey(static_cast<uint8_t>(ch)));
  }
}

// A partial sequence ends without its rest.
void KeyDecoder::Abandon() {
  switch (state_) {
    case State::kNormal: break;
    case State::kEscape: Emit(pasting_ ? ExtKey(scan::kNoGlyph) : CharKey(key::kEsc)); break;
    case State::kSequence:
      // "Esc O" alone is Alt-O (and "Esc [" Esc then "[").
      if (sequence_.size() == 1) EmitAlt(sequence_.front());
      break;
    case State::kUtf8: Emit(ExtKey(scan::kNoGlyph)); break;
  }
  state_ = State::kNormal;
  sequence_.clear();
}

std::optional<int64_t> KeyDecoder::Deadline() const {
  if (state_ == State::kNormal) return std::nullopt;
  return lastAt_ + windowMs_;
}

void KeyDecoder::Expire(int64_t nowMs) {
  if (auto deadline = Deadline(); deadline && nowMs > *deadline) Abandon();
}

void KeyDecoder::EscapeWindowPassed() {
  if (state_ == State::kEscape) Abandon();
}

void KeyDecoder::Feed(int input, int64_t atMs) {
  Expire(atMs);
  if (pasting_ && atMs - pastedAt_ > kPasteIdleMs) pasting_ = false;
  pastedAt_ = atMs;
  if (input >= 0 && input <= 255) {
    FeedByte(static_cast<uint8_t>(input), atMs);
  } else {
    Abandon();
    if (auto key = KeyForCode(input)) Emit(*key);
  }
}

void KeyDecoder::FeedByte(uint8_t byte, int64_t atMs) {
  switch (state_) {
    case State::kNormal:
      if (byte == key::kEsc) {
        state_ = State::kEscape;
        lastAt_ = atMs;
      } else if (byte >= 0xC2 && byte <= 0xF4) {
        utf8Length_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        utf8Left_ = utf8Length_ - 1;
        utf8Value_ = byte & (0x7F >> utf8Length_);
        state_ = State::kUtf8;
        lastAt_ = atMs;
      } else if (byte < 0x80) {
        EmitByte(byte);
      } else {
        // Bytes of 128 and up that cannot begin a character.
        Emit(ExtKey(scan::kNoGlyph));
      }
      return;

    case State::kEscape:
      if (pasting_ && byte != '[') {
        // Pasted text holds no keys; only the paste's end is looked for.
        state_ = State::kNormal;
        Emit(ExtKey(scan::kNoGlyph));
        FeedByte(byte, atMs);
      } else if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        sequence_.assign(1, static_cast<char>(byte));
        lastAt_ = atMs;
      } else if (byte == key::kEsc) {
        Emit(CharKey(key::kEsc));
        lastAt_ = atMs;
      } else if (byte >= 0x20 && byte <= 0x7E) {
        state_ = State::kNormal;
        EmitAlt(static_cast<char>(byte));
      } else {
        Abandon();
        FeedByte(byte, atMs);
      }
      return;

    case State::kSequence:
      if (byte >= 0x20 && byte <= 0x3F) {
        sequence_ += static_cast<char>(byte);
        lastAt_ = atMs;
        if (sequence_.size() > kLongestSequence) {
          state_ = State::kNormal;
          sequence_.clear();
        }
      } else if (byte >= 0x40 && byte <= 0x7E) {
        sequence_ += static_cast<char>(byte);
        if (sequence_ == "[200~" || sequence_ == "[201~") {
          pasting_ = sequence_ == "[200~";
          pastedCr_ = false;
        } else if (pasting_) {
          Emit(ExtKey(scan::kNoGlyph));
        } else if (auto key = KeyForSequence(sequence_)) {
          Emit(*key);
        }
        state_ = State::kNormal;
        sequence_.clear();
      } else {
        // A sequence broken off: what was read of it carries no key.
        state_ = State::kNormal;
        sequence_.clear();
        FeedByte(byte, atMs);
      }
      return;

    case State::kUtf8:
      if (byte >= 0x80 && byte <= 0xBF) {
        utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
        lastAt_ = atMs;
        if (--utf8Left_ == 0) {
          state_ = State::kNormal;
          EndUtf8();
        }
      } else {
        state_ = State::kNormal;
        Emit(ExtKey(scan::kNoGlyph));
        FeedByte(byte, atMs);
      }
      return;
  }
}

// A whole UTF-8 character: its code page 437 glyph is the key typed. The
// glyphs that stand for control codes (the smiling face is 1) are not
// typeable as such, nor is a character without a glyph: those come as
// kNoGlyph, so that what cannot be taken is refused, not lost unseen.
void KeyDecoder::EndUtf8() {
  char32_t ch = utf8Value_;
  bool overlong = (utf8Length_ == 3 && ch < 0x800) || (utf8Length_ == 4 && ch < 0x10000);
  uint8_t byte = cp437::FromUnicode(ch);
  bool valid = !overlong && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF;
  if (valid && byte >= 0x80 && cp437::ToUnicode(byte) == ch) {
    Emit(CharKey(byte));
  } else {
    Emit(ExtKey(scan::kNoGlyph));
  }
}

std::optional<console::KeyEvent> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Clear() {
  keys_.clear();
  pasting_ = false;
  state_ = State::kNormal;
  sequence_.clear();
}

}  // namespace keymap
