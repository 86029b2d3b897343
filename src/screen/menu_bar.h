// Row 1 of the main screen: the menu bar with the Screen, File and Tools
// pull-downs, and the title box at the top right.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/daynumber.h"
#include "screen/commands.h"
#include "screen/window.h"

struct MenuItem {
  std::string_view text;
  uint8_t hotColumn;  // screen column of the hot letter
  char hotLetter;     // matched in either case
  uint8_t scanCode;   // the key that chooses the item, 0 for none
  Command command;
};

class PullDownMenu : public PopupMenu {
 public:
  PullDownMenu(int barIndex, int left, int right, std::span<const MenuItem> items, bool altXLeaves)
      : barIndex_(barIndex), left_(left), right_(right), items_(items), altXLeaves_(altXLeaves) {}

  void Open();
  void Draw() override;
  void Highlight(int oldItem, int newItem) override;
  int HotKey(KeyCode& key, int current) override;
  Command CommandOf(int item) const { return items_[static_cast<size_t>(item - 1)].command; }

 private:
  int barIndex_;
  int left_, right_;
  std::span<const MenuItem> items_;
  bool altXLeaves_;
};

extern PullDownMenu screenMenu;
extern PullDownMenu fileMenu;
extern PullDownMenu toolsMenu;

struct MenuBar {
  int16_t current = 1;  // 1 Screen, 2 File, 3 Tools
};
extern MenuBar menuBar;

// current := 1, and the bar is composed into composeImage.
void ComposeMenuBar();
// The background, the bar and the title box with the working date.
void ComposeUpperScreen(DayNumber workingDate);
// The bar's normal colours on the screen.
void RestoreMenuBarColors();
// The bar selection loop: 1 to 3, or 0 for Esc.
int SelectOnMenuBar();
// F10: the bar, its pull-downs and the chosen command.
void MainMenu();
