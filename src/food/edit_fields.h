// The field editor of the food database editor: the values of currentFood
// edited in place, one field row at a time, each field converted and
// checked when the cursor leaves it.
//
// The caller sets the text window to the value area, the colours and the
// cursor first; field row r is row r of that window.
#pragma once

#include <string>
#include <string_view>

#include "food/food_record.h"

// The record on display in the database editor, which the fields edit.
// The food file stands right after the record it was read from or
// written to.
extern FoodRecord currentFood;

// Field rows of the value area.
enum FieldRow : int {
  kNameRow = 1,
  kCommentsRow = 2,
  kCaloriesRow = 3,
  kFatRow = 4,
  kPercentRow = 5,  // computed; the cursor never stops on it
  kSodiumRow = 6,
  kCholesterolRow = 7,
  kSourceRow = 8,
};
inline constexpr int kFieldRowCount = 8;
// The width of the value area, to which a loaded field is padded.
inline constexpr int kFieldWidth = 35;

// Edits currentFood until F2 (false) or Esc (true). The fields left before
// an Esc stay changed in currentFood; the caller decides whether they stay.
// After F2 the record is a User record numbered as the food file's count
// (addMode) or as the record being edited, the one the file stands after.
bool EditFields(bool addMode);

// The text a field is edited as, padded with blanks to kFieldWidth.
std::string LoadFieldText(int row);
// Stores the field's text into currentFood. A number that does not
// convert (whole numbers must lie in 0 to 65535) changes nothing: after
// "Invalid number" the kept value is shown again and the cursor goes back
// to column 1 of the row. False then.
bool CommitField(std::string_view text, int row);

// Editing steps at the cursor on the field row it stands on; each redraws
// the text. InsertChar pushes the rest right within the field's width.
void InsertChar(std::string& text, char ch);
void DeleteChar(std::string& text);
void Backspace(std::string& text);
