// Pop-up windows and menus: rectangles that save what they cover when they
// open and put it back when they close, and menus with a selection loop.
//
// Every window is a static object, opened with Init and closed with Done
// each time it is used; windows close in the reverse order of opening.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/key_codes.h"
#include "screen/key_input.h"

class PopupWindow {
 public:
  // Big enough for a saved rectangle that covers the whole screen.
  static constexpr size_t kSaveCapacity = (80 + 5) * (25 + 2) * 2;

  virtual ~PopupWindow() = default;

  // Stores the bounds and saves the rectangle (x1 - 2, y1)-(x2 + 2, y2 + 1).
  void Init(int left, int top, int right, int bottom);
  // The same, saving only (x1 - 2, y1)-(x2, y2 + 1).
  void InitNarrow(int left, int top, int right, int bottom);

  virtual void SaveBackground();
  virtual void Draw() {}
  virtual void RestoreBackground();
  // Puts the saved screen back; a window that is not open does nothing.
  virtual void Done();

  bool IsOpen() const { return open; }

  uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t width = 0, height = 0;
  uint16_t saveSize = 0;
  std::array<uint8_t, kSaveCapacity> saveBuffer{};

 protected:
  int SavedRight() const { return narrow ? x2 : x2 + 2; }
  void SetBounds(int left, int top, int right, int bottom);

  bool open = false;
  bool narrow = false;
};

class PopupMenu : public PopupWindow {
 public:
  // Opens the menu on item 1.
  void Init(int left, int top, int right, int bottom);
  // Opens the menu on the item chosen last time.
  void InitKeepSelection(int left, int top, int right, int bottom);
  void SetSelection(int n) { selection = static_cast<int16_t>(n); }

  // The chosen item (1 to height), 0 for Esc, -1 for Left, -2 for Right,
  // or 256 when HotKey asks to leave the program.
  virtual int Run();
  virtual void Highlight(int oldItem, int newItem);
  // Maps a key to an item; sets key to 0 when it is not a choice.
  virtual int HotKey(KeyCode& key, int current);

  int16_t selection = 1;
};

inline constexpr int kLeaveProgram = 256;
