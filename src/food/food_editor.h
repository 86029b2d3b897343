// The food database editor: the food file browsed one record at a time,
// foods found by name, the user's own foods added, changed and deleted,
// and the key files written back after every change.
#pragma once

#include <array>
#include <cstdint>

#include "core/daynumber.h"
#include "food/food_record.h"
#include "food/keywords.h"
#include "screen/window.h"

// The window of the editor, with a copy of the status row under it.
class EditorWindow : public PopupWindow {
 public:
  static constexpr int kLeft = 10, kTop = 6, kRight = 60, kBottom = 17;

  // Init over the editor's bounds, and the copy of row 25.
  void Open();
  // The labels; while editing, also the values and the editing frame.
  void Draw() override;
  // Row 25 comes back with the screen under the window.
  void Done() override;

  bool editing = false;

 private:
  std::array<uint8_t, 160> statusRow{};
};

extern EditorWindow editorWindow;

// F1 and Tools > Edit Database: the whole editor, until Esc.
void FoodBrowser(DayNumber workingDate);

void ShowFoodRecord(const FoodRecord& record);
// One record on or back, stepping over one deleted record.
void NextRecord();
void PreviousRecord();
// Asks for a name and shows the food chosen from the pick list.
void FindRecord();
// The add or change dialog.
void EditRecord(bool addMode);
// Write currentFood and keep the keys in step; false (after "Disk file
// error" for a read-only database, a full disk or a write error, else "File
// error. Cannot update database") when the record could not be written,
// the food file, the keys and the key files then being untouched.
bool AddRecord();
bool UpdateRecord(const Keywords& oldKeywords);
void DeleteRecord();
void VersionStamp(DayNumber workingDate);
