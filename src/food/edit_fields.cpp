/*
 * Edits one food record in place inside the current text window, a row per field. EditFields runs
 * the key loop on a working string for the cursor's row; InsertChar, DeleteChar and Backspace
 * change that string and the screen, and leaving a row sends it through CommitField into
 * currentFood before LoadFieldText fetches the next row's text. The console cursor itself holds
 * the position: the helpers read their column and row from it, so window and cursor must be set
 * before they are called.
 */
#include "food/edit_fields.h"

#include <algorithm>
#include <optional>

#include "core/console.h"
#include "core/format.h"
#include "food/food_database.h"
#include "screen/commands.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

// Filled a row at a time, so it already holds the rows left earlier while a later one is still
// being edited.
FoodRecord currentFood;

namespace {

constexpr size_t kCommittedLength = 30;

// Both bounds belong to the window: 21 to 50 is 30 columns.
int WindowWidth() { return textWindow.right - textWindow.left + 1; }
// Field rows count from 1 within the window, while PutText takes screen rows: with top at 8, row 3
// is screen row 10.
int ScreenRowOf(int fieldRow) { return textWindow.top + fieldRow - 1; }
void Redraw(std::string_view text) { PutText(textWindow.left, ScreenRowOf(console::WhereY()), text); }

void SetWindow(const TextWindowBounds& bounds) {
  SetTextWindow(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

// What the row shows again after a number that did not convert.
std::string KeptValueText(int row) {
  // The blanks after a value overwrite what is left of the longer text typed there.
  switch (row) {
    case kCaloriesRow:
      return currentFood.calories > 0 ? FormatInt(currentFood.calories, 0) + Blanks(7) : Blanks(15);
    case kFatRow: return !currentFood.fat.IsZero() ? FormatReal(currentFood.fat, 0, 1) + Blanks(7) : Blanks(12);
    case kSodiumRow: return currentFood.sodium > 0 ? FormatInt(currentFood.sodium, 0) + Blanks(6) : Blanks(15);
    case kCholesterolRow:
      if (currentFood.cholesterol == NotAvailable) return "N.A.";
      return currentFood.cholesterol > 0 ? FormatInt(currentFood.cholesterol, 0) + Blanks(7) : Blanks(14);
    default: return {};
  }
}

// Whole numbers fill 16-bit fields; anything outside them is refused
// rather than stored as some other number.
std::optional<uint16_t> ToWholeNumber(std::string_view text) {
  // An emptied field counts as zero, not as a failed conversion.
  if (text.empty()) return uint16_t{0};
  std::optional<int32_t> value = TextToInt(text);
  // The check comes before the cast, which would turn 70000 into 4464.
  if (!value || *value < 0 || *value > 65535) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

// The dotted form matches in capitals only, the undotted one in either case.
bool IsNotAvailableText(std::string_view text) { return text == "N.A." || UpperCase(text) == "NA"; }

void RunCalculatorFromField(const TextWindowBounds& field, int column, int row) {
  RunCommand(Command::Calculator);
  // The calculator may leave another window, colour and cursor behind; the editing loop reads its
  // position from the cursor, so all are put back.
  SetWindow(field);
  console::SetTextAttr(settings.colors.editor);
  console::GotoXY(column, row);
  CursorOn();
}

// Fat and sodium are neighbours whatever their row numbers. Neither function checks the first or
// last row; the callers do.
int NextFieldRow(int row) { return row == kFatRow ? kSodiumRow : row + 1; }
int PreviousFieldRow(int row) { return row == kSodiumRow ? kFatRow : row - 1; }

void ClearRecordForAdding() {
  currentFood.name.clear();
  currentFood.comments.clear();
  currentFood.source.clear();
  currentFood.calories = 0;
  currentFood.sodium = 0;
  currentFood.cholesterol = 0;
  currentFood.fat = Real6();
}

// The number the finished record gets: a new one at the end, or the one
// the file stands after.
uint16_t FinishedRecordNumber(bool addMode) {
  // With 12 records in the file, an added one gets number 12; when editing, a file position of 13
  // means record 12 was the last one read.
  uint32_t number = 0;
  if (addMode) {
    if (CountFoodRecords(foodDatabase.records, number) != os::kOk) number = 0;
  } else if (FoodFilePosition(foodDatabase.records, number) == os::kOk && number > 0) {
    --number;
  }
  // A full file keeps no 16-bit number here; adding refuses it.
  return static_cast<uint16_t>(number);
}

// The names and comments of the delivered foods also use brackets, "%"
// and "+" ("Milk, 2% fat", "(2)", "[canned]"), and a user's may hold the
// glyphs above 127 (é, ½); the other inputs keep the narrower set of
// IsTypeable.
bool IsFoodTextChar(uint8_t ch) {
  if (ch >= 0x80) return true;
  switch (ch) {
    case '(': case ')': case '[': case ']': case '%': case '+':
      return true;
    default:
      return IsTypeable(ch);
  }
}

bool IsTypeableOnRow(uint8_t ch, int row) {
  return row == kNameRow || row == kCommentsRow ? IsFoodTextChar(ch) : IsTypeable(ch);
}

}  // namespace

void InsertChar(std::string& text, char ch) {
  const int column = console::WhereX();
  const size_t at = static_cast<size_t>(column - 1);
  // Text shorter than the cursor's column is filled up first: "x" at column 5 of "abc" gives "abc
  // x".
  if (text.size() < at) text.resize(at, ' ');
  text.insert(at, 1, ch);
  // Only a field that is full loses its last character.
  if (text.size() > static_cast<size_t>(WindowWidth())) text.pop_back();
  Redraw(text);
  console::GotoXY(column + 1, console::WhereY());
}

void DeleteChar(std::string& text) {
  const int column = console::WhereX();
  if (static_cast<size_t>(column) > text.size()) return;
  text.erase(static_cast<size_t>(column - 1), 1);
  // The extra blank wipes the cell the last character moved out of.
  Redraw(text + " ");
}

void Backspace(std::string& text) {
  const int column = console::WhereX();
  if (column <= 1) return;
  // The character left of the cursor is at index column - 2. Past the end of the text there is
  // nothing to erase and only the cursor moves.
  if (static_cast<size_t>(column - 1) <= text.size()) text.erase(static_cast<size_t>(column - 2), 1);
  const int row = console::WhereY();
  console::GotoXY(1, row);
  console::ClearToEndOfLine();
  Redraw(text);
  console::GotoXY(column - 1, row);
}

std::string LoadFieldText(int row) {
  std::string text;
  switch (row) {
    case kNameRow: text = currentFood.name; break;
    case kCommentsRow: text = currentFood.comments; break;
    case kCaloriesRow: text = std::to_string(currentFood.calories); break;
    case kFatRow:
      if (!currentFood.fat.IsZero()) text = Real6ToText(currentFood.fat, 1);
      break;
    case kSodiumRow:
      if (currentFood.sodium != 0) text = std::to_string(currentFood.sodium);
      break;
    case kCholesterolRow:
      if (currentFood.cholesterol != 0) text = std::to_string(currentFood.cholesterol);
      break;
    case kSourceRow: text = currentFood.source; break;
    default: break;
  }
  // One leading blank is dropped, whichever field it comes from.
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return PadRight(text, kFieldWidth);
}

// Stores the text in the field of the given row. Expects trailing blanks already trimmed, since a
// blank number must arrive empty to count as zero. On a number that does not convert, the stored
// value stays, the cursor returns to the start of that row and the result is false.
bool CommitField(std::string_view text, int row) {
  text = text.substr(0, std::min(text.size(), kCommittedLength));
  bool converted = true;
  switch (row) {
    case kNameRow: currentFood.name = std::string(text); break;
    case kCommentsRow: currentFood.comments = std::string(text); break;
    case kSourceRow: currentFood.source = std::string(text.substr(0, std::min(text.size(), kFoodSourceLength))); break;
    case kCaloriesRow:
    case kSodiumRow:
    case kCholesterolRow: {
      std::optional<uint16_t> value;
      if (row == kCholesterolRow && IsNotAvailableText(text))
        value = NotAvailable;
      else
        value = ToWholeNumber(text);
      converted = value.has_value();
      if (!converted) break;
      uint16_t& field = row == kCaloriesRow ? currentFood.calories
                        : row == kSodiumRow ? currentFood.sodium
                                            : currentFood.cholesterol;
      field = *value;
      break;
    }
    case kFatRow: {
      std::optional<Real6> value = text.empty() ? std::optional<Real6>(Real6()) : TextToReal6(text);
      converted = value.has_value();
      if (converted) currentFood.fat = *value;
      break;
    }
    default: break;
  }
  if (converted) return true;

  // ScreenRowOf and the cursor both depend on the window, so it is restored after the message and
  // before anything is drawn.
  const TextWindowBounds field = textWindow;
  ShowMessageAndWait(row == kFatRow ? "Invalid number" : "Invalid number ");
  SetWindow(field);
  console::GotoXY(1, row);
  currentAttr = settings.colors.editor;
  PutText(textWindow.left, ScreenRowOf(row), KeptValueText(row));
  return false;
}

// Returns true when Esc abandons the edit and false when F2 finishes it. Unless adding, editing
// starts on the row where the caller left the cursor.
bool EditFields(bool addMode) {
  const TextWindowBounds field = textWindow;
  bool insertMode = false;
  bool reload = true;
  bool done = false;
  std::string text;
  CursorOn();
  if (addMode) {
    for (int row = 1; row <= kFieldRowCount; ++row) {
      console::GotoXY(1, row);
      console::ClearToEndOfLine();
    }
    ClearRecordForAdding();
    console::GotoXY(1, 1);
  }
  while (!done) {
    currentAttr = settings.colors.editor;
    const int x = console::WhereX();
    const int y = console::WhereY();
    if (reload) {
      text = LoadFieldText(y);
      reload = false;
    }
    // Overtyping writes to index x - 1 directly, so the string must reach the cursor's column.
    if (text.size() < static_cast<size_t>(x)) text.resize(static_cast<size_t>(x), ' ');

    const KeyCode key = ReadKeyCode();
    const uint8_t ch = CodeChar(key);
    // Other control characters pass on to the handling of Esc and Enter below.
    if ((IsExtended(key) && CodeScan(key) == scan::kNoGlyph) || (ch >= 0x80 && !IsTypeableOnRow(ch, y))) {
      RefuseCharacter();
      continue;
    }
    if (!IsExtended(key) && IsTypeableOnRow(ch, y)) {
      // Backspace is reached only because IsTypeable accepts its code.
      if (ch == key::kBackspace) {
        Backspace(text);
      } else if (insertMode) {
        InsertChar(text, static_cast<char>(ch));
      } else {
        text[static_cast<size_t>(x - 1)] = static_cast<char>(ch);
        Redraw(text);
        console::GotoXY(x + 1, y);
      }
      continue;
    }

    // Removes the padding LoadFieldText added, before the text can be committed.
    TrimTrailingBlanks(text);
    if (!IsExtended(key)) {
      // The current row is not committed, but rows left earlier stay changed in currentFood.
      if (ch == key::kEsc) return true;
      if (ch == key::kEnter && y < kSourceRow) {
        console::GotoXY(1, NextFieldRow(y));
        reload = true;
      }
    } else {
      switch (CodeScan(key)) {
        case scan::kUp:
          if (y > kNameRow) {
            console::GotoXY(1, PreviousFieldRow(y));
            reload = true;
          }
          break;
        case scan::kDown:
          if (y < kSourceRow) {
            console::GotoXY(1, NextFieldRow(y));
            reload = true;
          }
          break;
        case scan::kLeft:
          if (x > 1) console::GotoXY(x - 1, y);
          break;
        case scan::kRight: console::GotoXY(x + 1, y); break;  // stops at the window's edge
        case scan::kInsert: insertMode = !insertMode; break;
        case scan::kDelete: DeleteChar(text); break;
        case scan::kAltC: RunCalculatorFromField(field, x, y); break;
        case scan::kF6:
          if (OverlayActive()) RunCalculatorFromField(field, x, y);
          break;
        case scan::kF2: done = true; break;
        default: break;
      }
    }
    // The cursor is already on the new row, so the old row y is passed. If the number is refused,
    // CommitField moves the cursor back, and reload, still set, fetches the kept value.
    if (reload) CommitField(text, y);
  }
  // F2 leaves the loop without changing rows, so the last row is stored here.
  CommitField(text, console::WhereY());
  currentFood.origin = User;
  currentFood.filePos = FinishedRecordNumber(addMode);
  return false;
}
