// The print command of the Tools menu: the print menu, the options menu,
// the report file dialog and the printer checks. The command opens the
// report channel (reports/report_channel.h) and shows what its failures
// mean.
#pragma once

#include <string>
#include <string_view>

#include "screen/window.h"

// The Tools menu's Print command.
void PrintCommand();
// The chosen report to the chosen destination, asking for the file name.
void StartPrinting();
void PrintToPrinter();
// The report into the file `name` (an existing one only after a Y).
void PrintToFile(std::string_view name);
// False, after its message, for a printer that is not ready or out of paper.
bool PrinterReady();
// The name of the report file for a typed text: the name part, at most 8
// characters, with ".PRN"; the directory and extension typed are dropped.
std::string ReportFileName(std::string_view typed);

class PrintMenu : public PopupMenu {
 public:
  void Draw() override;
  int HotKey(KeyCode& key, int current) override;
};

class PrintOptionsMenu : public PopupMenu {
 public:
  void Draw() override;
  int HotKey(KeyCode& key, int current) override;

 private:
  void CycleSelection();
  void ToggleDestination();
};

class PrintFileDialog : public PopupWindow {
 public:
  void Draw() override;
  std::string text;  // as typed last
};

extern PrintMenu printMenu;
extern PrintOptionsMenu printOptionsMenu;
extern PrintFileDialog printFileDialog;
