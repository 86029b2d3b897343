// The menu that lists the diet data files of the data path.
#pragma once

#include <string>

#include "screen/window.h"

struct FileEntry {
  FileEntry* next = nullptr;
  FileEntry* prev = nullptr;
  std::string name;
};

class FilePicker : public PopupMenu {
 public:
  static constexpr int kLines = 11;
  static constexpr size_t kShownLength = 17;

  // Frame from (left, top) to (left + 20, top + 12); keeps the selection.
  void Init(int left, int topRow);
  void Draw() override;
  // The number of data files; when `show`, lists them and shows the first.
  int Fill(bool show);
  void Select(std::string& name, bool& chosen);
  void ScrollUp();
  void ScrollDown();
  void Done() override;

  int Count() const { return count; }
  // The last Fill(true) could not hold every name it found.
  bool OutOfMemory() const { return outOfMemory; }

 private:
  void RedrawLine(int listLine, const FileEntry& entry);
  void FreeEntries();

  FileEntry head;
  int count = 0;
  bool outOfMemory = false;
  int line = 1;
  FileEntry* top = nullptr;
  FileEntry* current = nullptr;
};

extern FilePicker filePicker;

// Lets the user pick a data file. A non-empty name with chosen true is the
// file picked; empty with chosen true is Esc; empty with chosen false means
// there are no data files; a one-character name with chosen false is a key
// typed to start entering a name.
void ChooseDataFile(std::string& name, bool& chosen);
