/*
 * Runs the full-screen record browser: it draws the window, reads keys and carries out the command
 * for each. FoodBrowser opens the window and loads record 0, then BrowseRecords redraws
 * currentFood on each pass, so commands need only change that record. The food file's position is
 * shared state: it stands one past the record on display, and moving back or forward is reckoned
 * from it. Changes go to the food file first and to the keys after, and a failed write puts back
 * both currentFood and the position.
 */
#include "food/food_editor.h"

#include <string>
#include <string_view>

#include "core/console.h"
#include "core/fat_percent.h"
#include "core/format.h"
#include "core/os.h"
#include "food/edit_fields.h"
#include "food/food_key_commands.h"
#include "food/food_keys.h"
#include "food/food_search.h"
#include "food/key_files.h"
#include "screen/commands.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

EditorWindow editorWindow;

namespace {

// The area is 59 - 25 + 1 = 35 columns wide, the same as kFieldWidth, and its rows 7 to 16 take
// one value for each of the ten labels.
constexpr int kValueLeft = 25, kValueTop = 7, kValueRight = 59, kValueBottom = 16;
constexpr int kInnerWidth = EditorWindow::kRight - EditorWindow::kLeft - 1;
constexpr int kHelpRow = 16;
constexpr int kStatusRow = 25;

constexpr std::string_view kStatusLine = "        A=Add record  N=Next  P=Previous  F=Find  E=Edit  ESC=Quit";
constexpr std::string_view kLabels[] = {"Food",   "Comments",    "Calories", "Fat",      "Percent",
                                        "Sodium", "Cholesterol", "Source",   "File Pos", "Created by"};
constexpr std::string_view kEditHelp = "   ESC=Exit w/o saving         F2=Save changes   ";
constexpr std::string_view kCreatedBy = "Created by       ";

constexpr std::string_view kNotAvailable = "Food data file is not available";
constexpr std::string_view kCannotEdit = "This record cannot be edited";
constexpr std::string_view kAlreadyDeleted = "This record is already deleted";
constexpr std::string_view kCannotUpdate = "File error. Cannot update database";
constexpr std::string_view kDiskFileError = "Disk file error";

// The build stamp, shown only on one date and record.
constexpr DayNumber kStampDate = 726658;
constexpr uint16_t kStampRecord = 500;
constexpr std::string_view kStampBuildDate = "6-02-91";
constexpr std::string_view kStampPlace = "Orvendale, KQ";

std::string Line(char left, std::string_view middle, char right) {
  std::string line(1, left);
  line.append(middle);
  line.push_back(right);
  return line;
}

std::string Horizontal(int n) { return std::string(static_cast<size_t>(n), frame::kSingleHorizontal); }

std::string BottomLine() { return Line(frame::kSingleBottomLeft, Horizontal(kInnerWidth), frame::kSingleBottomRight); }

void ComposeEditorFrame() {
  using W = EditorWindow;
  ComposeFrame(W::kLeft, W::kTop, W::kRight, W::kBottom, FrameStyle::SingleSides);
}

// The food file's position, which stands after the record on display.
uint32_t FilePosition() {
  uint32_t position = 0;
  if (FoodFilePosition(foodDatabase.records, position) != os::kOk) position = 0;
  return position;
}

// A food file or key file without write bits (or in such a directory) is
// never changed: a change of the food file whose keys cannot follow would
// leave the two out of step.
bool DatabaseIsReadOnly() {
  return os::IsReadOnly(foodDatabase.records.openedPath) || os::IsReadOnly(kKeyFileName) ||
         os::IsReadOnly(kIndexFileName);
}

// The message for a record that could not be written: the disk's own
// failures (full, a write error) are told as such.
std::string_view WriteFailureText(os::Status error) {
  return error == os::kDiskFull || error == os::kDeviceFault ? kDiskFileError : kCannotUpdate;
}

// Back to where the file stood, after a write that failed.
void ReturnTo(uint32_t position) { os::IgnoreFailure(os::Seek(foodDatabase.records, position)); }

void RunCalculator() { RunCommand(Command::Calculator); }

void BrowseRecords(DayNumber workingDate) {
  for (;;) {
    ShowFoodRecord(currentFood);
    const KeyCode key = ReadKeyCode();
    if (!IsExtended(key)) {
      switch (CodeChar(key)) {
        case 'a': EditRecord(true); break;
        case 'e':
          // Factory records are kept from editing here; EditRecord makes no such test itself. A
          // deleted record does pass, and F2 in the field editor turns it into a User record
          // again.
          if (currentFood.origin == Factory)
            ShowMessageAndWait(kCannotEdit);
          else
            EditRecord(false);
          break;
        case 'n': NextRecord(); break;
        case 'p': PreviousRecord(); break;
        case 'f': FindRecord(); break;
        case key::kEsc: return;
        default: break;
      }
      continue;
    }
    switch (CodeScan(key)) {
      case scan::kDelete: DeleteRecord(); break;
      case scan::kF2:
        if (DatabaseIsReadOnly())
          ShowMessageAndWait(kDiskFileError);
        else
          SaveKeysShowingFailures();
        break;
      case scan::kAltC: RunCalculator(); break;
      case scan::kF6:
        if (OverlayActive()) RunCalculator();
        break;
      case scan::kAltF10: VersionStamp(workingDate); break;
      default: break;
    }
  }
}

}  // namespace

void EditorWindow::Open() {
  Init(kLeft, kTop, kRight, kBottom);
  SaveRect(1, kStatusRow, console::kColumns, kStatusRow, statusRow);
  editing = false;
}

void EditorWindow::Draw() {
  currentAttr = settings.colors.editor;
  PutText(kLeft, kTop, Line(frame::kSingleTopLeft, Horizontal(kInnerWidth), frame::kSingleTopRight));
  int row = kTop + 1;
  for (std::string_view label : kLabels)
    PutText(kLeft, row++, Line(frame::kSingleVertical, PadRight(label, kInnerWidth), frame::kSingleVertical));
  PutText(kLeft, kBottom, BottomLine());
  currentAttr = settings.colors.shadows;
  PaintShadow(kLeft - 2, kTop + 1, kRight - 2, kBottom + 1);
  if (!editing) return;
  ShowFoodRecord(currentFood);
  // ShowFoodRecord left currentAttr at the editor colour, so the frame's colour is set again.
  currentAttr = settings.colors.titles;
  // One line character and the four of "Edit" make up the 5 taken off, so the title line keeps the
  // full width.
  PutText(kLeft, kTop,
          Line(frame::kSingleTopLeft, Horizontal(1) + "Edit" + Horizontal(kInnerWidth - 5), frame::kSingleTopRight));
  for (row = kTop + 1; row < kHelpRow; ++row) {
    PutText(kLeft, row, std::string(1, frame::kSingleVertical));
    PutText(kRight, row, std::string(1, frame::kSingleVertical));
  }
  PutText(kLeft, kHelpRow, Line(frame::kSingleVertical, kEditHelp, frame::kSingleVertical));
  PutText(kLeft, kBottom, BottomLine());
}

void EditorWindow::Done() {
  if (!IsOpen()) return;
  PopupWindow::Done();
  RestoreRect(1, kStatusRow, console::kColumns, kStatusRow, statusRow);
}

void FoodBrowser(DayNumber workingDate) {
  {
    const OverlayOff overlayOff;
    editorWindow.Open();
    editorWindow.Draw();
  }

  currentAttr = settings.colors.menus;
  PutText(1, kStatusRow, PadRight(kStatusLine, console::kColumns));
  console::SetTextAttr(settings.colors.editor);

  // The read is tried only after the reopening worked. It leaves the file standing at 1, the
  // position from which NextRecord goes on.
  if (ReopenFoodFile(foodDatabase.records) != os::kOk || ReadFoodRecord(foodDatabase.records, 0, currentFood) != os::kOk)
    ShowMessageAndWait(kNotAvailable);
  else
    BrowseRecords(workingDate);

  // The calculator's display is taken off first, so that what it keeps to
  // put back later is the screen without the editor.
  const OverlayOff overlayOff;
  editorWindow.Done();
}

void ShowFoodRecord(const FoodRecord& record) {
  CursorOff();
  SetTextWindow(kValueLeft, kValueTop, kValueRight, kValueBottom);
  console::SetTextAttr(settings.colors.editor);
  // Clears just the value area, so a shorter value leaves no end of the longer one before it; the
  // labels beside it stay.
  console::ClearWindow();
  currentAttr = settings.colors.editor;
  const Real6 percent = FatPercent(record.fat, record.calories);
  PutText(kValueLeft, 7, record.name);
  PutText(kValueLeft, 8, record.comments);
  PutText(kValueLeft, 9, FormatInt(record.calories, 0));
  PutText(kValueLeft, 10, FormatReal(record.fat, 0, 1));
  PutText(kValueLeft, 11, FormatReal(percent, 0, 1));
  PutText(kValueLeft, 12, FormatInt(record.sodium, 0));
  PutText(kValueLeft, 13, record.cholesterol == NotAvailable ? std::string("N.A.") : FormatInt(record.cholesterol, 0));
  PutText(kValueLeft, 14, record.source);
  PutText(kValueLeft, 15, FormatInt(record.filePos, 0));
  // Whatever is not Factory shows as User, a deleted record included.
  PutText(kValueLeft, 16, record.origin == Factory ? "Quentrix" : "User    ");
}

void NextRecord() {
  uint32_t position = 0, count = 0;
  if (FoodFilePosition(foodDatabase.records, position) != os::kOk || CountFoodRecords(foodDatabase.records, count) != os::kOk) {
    ShowMessageAndWait("End of list");
    return;
  }
  // Records count from 0, so the position equals the count once the last one is shown: with 10
  // records, record 9 is on display at position 10. The test comes before the read, which leaves
  // currentFood as it is.
  if (position >= count) {
    ShowMessageAndWait("This is the end of the list");
    return;
  }
  if (ReadNextFoodRecord(foodDatabase.records, currentFood) != os::kOk) {
    ShowMessageAndWait("End of list");
    return;
  }
  // One deleted record is stepped over; a second in a row is shown.
  if (currentFood.origin == Deleted && ReadNextFoodRecord(foodDatabase.records, currentFood) != os::kOk) ShowMessageAndWait("End of list");
}

void PreviousRecord() {
  uint32_t position = 0;
  if (FoodFilePosition(foodDatabase.records, position) != os::kOk) {
    ShowMessageAndWait("Beginning of list");
    return;
  }
  // At position 1 the first record is on display. The test also keeps the unsigned position - 2
  // from wrapping round.
  if (position < 2) {
    ShowMessageAndWait("This is the very beginning of the list");
    return;
  }
  // With record 7 on display the position is 8, so 8 - 2 reads record 6; if that one is deleted, 8
  // - 3 below reads record 5.
  if (ReadFoodRecord(foodDatabase.records, position - 2, currentFood) != os::kOk) {
    ShowMessageAndWait("Beginning of list");
    return;
  }
  if (currentFood.origin != Deleted) return;
  if (position < 3 || ReadFoodRecord(foodDatabase.records, position - 3, currentFood) != os::kOk) ShowMessageAndWait("Beginning of list");
}

void FindRecord() {
  CursorOn();
  ShowMessage("Find:  ");
  SetTextWindow(19, 19, 77, 19);
  console::GotoXY(1, 1);
  currentAttr = settings.colors.messages;
  console::SetTextAttr(settings.colors.messages);
  const LineInputResult input = LineInput("", FieldText::kGlyphs);
  CursorOff();
  CloseMessage();
  if (input.text.empty()) return;
  // The copy is taken after the prompt is closed, so putting it back removes the pick list without
  // bringing the prompt back.
  CopyImage(Screen(), savedImage);
  FindFood(input.text, currentFood);
  pickListWindow.Done();
  CopyImage(savedImage, Screen());
}

void EditRecord(bool addMode) {
  SetTextWindow(1, 1, console::kColumns, console::kRows);
  CopyImage(Screen(), composeImage);
  currentAttr = settings.colors.titles;
  ComposeEditorFrame();
  ComposeText(EditorWindow::kLeft + 2, EditorWindow::kTop, "Edit");
  ComposeText(EditorWindow::kLeft + 1, kHelpRow, kEditHelp);
  ShowComposed();
  editorWindow.editing = true;

  // EditFields counts its rows in this window: kNameRow 1 is screen row 7 and kSourceRow 8 is row
  // 14, where ShowFoodRecord put those values.
  SetTextWindow(kValueLeft, kValueTop, kValueRight, kValueBottom);
  console::GotoXY(1, 1);
  currentAttr = settings.colors.editor;

  // EditFields changes currentFood field by field, also before an Esc, so undoing an edit needs a
  // full copy.
  const FoodRecord before = currentFood;
  const uint32_t positionBefore = FilePosition();
  Keywords oldKeywords;
  bool room = true;
  if (addMode) {
    const std::string directory = os::SplitPath(foodDatabase.records.openedPath).directory;
    // A path without a directory part means the current directory. Only adding makes the file
    // longer, so an edit needs no space check.
    room = os::FreeDiskSpace(directory.empty() ? "." : directory) > kFoodRecordSize;
  } else {
    // These must come from the name before the edit; afterwards the old words are gone, and their
    // keys could not be found for removal.
    oldKeywords = MakeKeywords(currentFood.name);
  }

  if (!room) {
    ShowMessageAndWait("Insufficient disk space");
  } else if (EditFields(addMode)) {
    currentFood = before;
  } else if (!(addMode ? AddRecord() : UpdateRecord(oldKeywords))) {
    // The record on display stays the one on disk, so that a later change
    // or delete works from the keys that the file really has.
    currentFood = before;
    // The failed write may have moved the file, and NextRecord and PreviousRecord reckon from its
    // position.
    ReturnTo(positionBefore);
  }

  SetTextWindow(1, 1, console::kColumns, console::kRows);
  CopyImage(Screen(), composeImage);
  currentAttr = settings.colors.editor;
  ComposeEditorFrame();
  // Puts the label back where the edit help stood; the value beside it returns when BrowseRecords
  // next calls ShowFoodRecord.
  ComposeText(EditorWindow::kLeft + 1, kHelpRow, kCreatedBy);
  ShowComposed();
  editorWindow.editing = false;
  CursorOff();
}

bool AddRecord() {
  if (DatabaseIsReadOnly()) {
    ShowMessageAndWait(kDiskFileError);
    return false;
  }
  uint32_t count = 0;
  if (CountFoodRecords(foodDatabase.records, count) != os::kOk || count >= kMaxKeyedRecords) {
    // Record numbers are 16-bit: a full file takes no more.
    ShowMessageAndWait(kCannotUpdate);
    return false;
  }
  // Numbers start at 0, so with 12 records the new one is number 12. The limit checked above keeps
  // the cast from losing bits.
  currentFood.filePos = static_cast<uint16_t>(count);
  // A record not written whole is cut off again by the write.
  if (const os::Status error = WriteFoodRecord(foodDatabase.records, count, currentFood); error != os::kOk) {
    ShowMessageAndWait(WriteFailureText(error));
    return false;
  }
  // The record is written: the keys are saved whatever came of adding them.
  AddRecordKeysShowingFailure(currentFood);
  SaveKeysShowingFailures();
  // True even if the keys failed: the record is on disk, and false would make EditRecord put the
  // old record back on display.
  return true;
}

bool UpdateRecord(const Keywords& oldKeywords) {
  if (DatabaseIsReadOnly()) {
    ShowMessageAndWait(kDiskFileError);
    return false;
  }
  if (const os::Status error = WriteFoodRecord(foodDatabase.records, currentFood.filePos, currentFood);
      error != os::kOk) {
    ShowMessageAndWait(WriteFailureText(error));
    return false;
  }
  // Old keys go before new ones are added: the other way round, a word found in both names would
  // lose its key again. A failed write returns earlier, so the keys are then left untouched.
  RemoveRecordKeys(oldKeywords, currentFood.filePos);
  AddRecordKeysShowingFailure(currentFood);
  SaveKeysShowingFailures();
  return true;
}

void DeleteRecord() {
  if (currentFood.origin == Factory) {
    ShowMessageAndWait(kCannotEdit);
    return;
  }
  if (currentFood.origin == Deleted) {
    ShowMessageAndWait(kAlreadyDeleted);
    return;
  }
  if (DatabaseIsReadOnly()) {
    ShowMessageAndWait(kDiskFileError);
    return;
  }
  ShowMessage("Deleting record");
  const uint8_t origin = currentFood.origin;
  const uint32_t positionBefore = FilePosition();
  // The record keeps its place and is only marked, so the numbers of the records after it, which
  // the keys refer to, stay valid.
  currentFood.origin = Deleted;
  if (const os::Status error = WriteFoodRecord(foodDatabase.records, currentFood.filePos, currentFood);
      error != os::kOk) {
    // Without this the record in memory would count as deleted, and a second try would be refused.
    currentFood.origin = origin;
    ReturnTo(positionBefore);
    SetMessage(WriteFailureText(error));
    WaitAndCloseMessage();
    return;
  }
  SetMessage("Deleting keys");
  RemoveRecordKeys(MakeKeywords(currentFood.name), currentFood.filePos);
  SaveKeysShowingFailures();
  CloseMessage();
}

void VersionStamp(DayNumber workingDate) {
  // Both the date passed in and the record number must match; otherwise Alt-F10 does nothing.
  if (workingDate != kStampDate || currentFood.filePos != kStampRecord) return;
  std::string stamp(kStampBuildDate);
  stamp += "  " + FormatInt(1, 8) + "  " + FormatReal(Real6(2.04), 5, 1) + "  ";
  stamp += kStampPlace;
  ShowMessageAndWait(stamp);
}
