// Keys as the PC keyboard BIOS reports them: the 16-bit key code of the
// program (an ordinary key's character in the high byte, or 0 there and
// the extended scan code in the low byte), the scan codes of the extended
// keys, and names for the control characters the program reads.
#pragma once

#include <cstdint>

using KeyCode = uint16_t;
constexpr KeyCode CharCode(uint8_t ch) { return static_cast<KeyCode>(ch << 8); }
constexpr KeyCode ScanCode(uint8_t scan) { return scan; }
constexpr uint8_t CodeChar(KeyCode code) { return static_cast<uint8_t>(code >> 8); }
constexpr uint8_t CodeScan(KeyCode code) { return static_cast<uint8_t>(code & 0xFF); }
constexpr bool IsExtended(KeyCode code) { return CodeChar(code) == 0; }

// The character keys the program gives a meaning of their own.
namespace key {
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEsc = 27;
}  // namespace key

// A letter key in capitals; other characters as they are.
constexpr char UpperKey(uint8_t ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : static_cast<char>(ch); }
constexpr char UpperKey(KeyCode code) { return UpperKey(CodeChar(code)); }

// PC scan codes of the extended keys.
namespace scan {
inline constexpr uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65, kF8 = 66, kF9 = 67,
                         kF10 = 68;                          // F1-F10: 59-68
inline constexpr uint8_t kShiftF1 = 84;                      // 84-93
inline constexpr uint8_t kCtrlF1 = 94;                       // 94-103
inline constexpr uint8_t kAltF1 = 104, kAltF2 = 105, kAltF10 = 113;  // 104-113
inline constexpr uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                         kPgDn = 81, kInsert = 82, kDelete = 83;
inline constexpr uint8_t kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117, kCtrlPgDn = 118, kCtrlHome = 119,
                         kCtrlPgUp = 132;
inline constexpr uint8_t kAlt1 = 120;                        // Alt-1..Alt-9, Alt-0, Alt--, Alt-=: 120-131
inline constexpr uint8_t kF11 = 133, kF12 = 134;
inline constexpr uint8_t kShiftTab = 15;
inline constexpr uint8_t kCtrlAt = 3;                        // Ctrl-@ (byte 0)
// Not a BIOS code: a character was typed or pasted that the PC character
// set cannot hold as a key (no code page 437 form, a broken UTF-8
// sequence, a line end inside a paste). Fields refuse it with a beep;
// elsewhere it is an unknown key.
inline constexpr uint8_t kNoGlyph = 0xFF;
inline constexpr uint8_t kAltW = 17, kAltD = 32, kAltL = 38, kAltX = 45, kAltC = 46, kAltM = 50;
}  // namespace scan
