// The MEALS, DAYS and WEEKS lists in the lower part of the main screen.
// Each view shows one in-memory log list; the views never own the list.
#pragma once

#include <cstdint>
#include <string_view>

#include "log/log_record.h"

class ListView {
 public:
  virtual ~ListView() = default;

  void InitView(uint8_t viewKind);
  bool IsZoomed() const { return zoomed; }
  // Sets the geometry and the console text window; draws nothing.
  void SetZoom(bool zoom);
  void ToggleZoom();
  // Composes and shows the whole main screen around this view.
  void DrawScreen(bool loading);
  // Binds the view to the list and draws all its lines.
  void ShowList(LogRecord* listHead);
  // Draws a record just linked in at the end of the bound list.
  void AppendLine(LogRecord* record);
  // Unbinds the list and empties the view.
  void Reset();
  LogRecord* FirstShownLine() const;

  // The highlight mode (F3): a selection bar over the lines, a marked range,
  // deleting; the view is drawn again from the end of its list afterwards.
  void Browse();
  // Draws the window from topLine on; moves `current`, which callers set again.
  void ShowPage();
  // The rows of marked lines in the bar colour, the other rows in the list colour.
  void PaintRange();
  // Deletes the marked lines, or the current one, and places the bar.
  void DeleteMarked();

  // Repaints every window row in the list colour, then the status line.
  virtual void ClearHighlight();
  // Draws `current` on the next row, scrolling the window when it is full.
  virtual void DrawLine();
  // Row 25 while browsing.
  virtual void ShowKeyHelp();
  // An extended key while browsing, other than Up and Down.
  virtual void HandleKey(uint8_t /*scanCode*/) {}

  uint8_t left = 3, top = 11, right = 78, bottom = 23;
  uint8_t rows = 13;
  uint8_t barWidth = 76;
  int16_t curRow = 0;
  uint16_t count = 0;
  bool zoomed = false;
  uint8_t kind = 0;
  LogRecord* head = nullptr;
  LogRecord* topLine = nullptr;
  LogRecord* current = nullptr;
  int16_t range = 1;

 protected:
  virtual std::string_view Heading() const = 0;
  virtual std::string_view Title() const = 0;
  virtual void WriteLine(int row, const LogRecord& record) = 0;
  // Row 25 as it stands, and row 25 after a fresh ShowList.
  virtual void ShowStatusLine() = 0;
  virtual void RecomputeStatusLine() {}
  // Background, bar (and title box when not zoomed), heading and frame.
  void ComposeScreen(int headingRow);
  // The screen row for the next line, after scrolling when needed.
  int NextRow();
  void PrepareWindow();
};

class MealsView final : public ListView {
 public:
  void DrawLine() override;

 protected:
  std::string_view Heading() const override;
  std::string_view Title() const override { return " MEALS "; }
  void WriteLine(int row, const LogRecord& record) override;
  void ShowStatusLine() override;
  void RecomputeStatusLine() override;
};

class DaysView final : public ListView {
 public:
  void ShowKeyHelp() override;
  // Insert makes a week of the marked days.
  void HandleKey(uint8_t scanCode) override;
  void MakeWeek();

 protected:
  std::string_view Heading() const override;
  std::string_view Title() const override { return " DAYS "; }
  void WriteLine(int row, const LogRecord& record) override;
  void ShowStatusLine() override;
  void RecomputeStatusLine() override;
};

class WeeksView final : public ListView {
 protected:
  std::string_view Heading() const override;
  std::string_view Title() const override { return " WEEKS "; }
  void WriteLine(int row, const LogRecord& record) override;
  void ShowStatusLine() override;
};

enum ViewMode : uint8_t { MEALS = 0, DAYS = 1, WEEKS = 2 };

// The three list views of the main screen and the one shown.
struct Views {
  ViewMode mode = MEALS;
  MealsView meals;
  DaysView days;
  WeeksView weeks;
};

// The one instance; a test starts from `views.mode` and Reset on each view.
extern Views views;

// The meal list of the working date, or nullptr outside the seven kept days.
LogRecord* WorkingDayMealList();
// Fills the MEALS view with the meals of the working date ("No meals"
// outside the kept days).
void ShowWorkingDayMeals();

// The view of views.mode.
ListView& CurrentView();
// F3 and Screen > Highlight: Browse on the current view.
void BrowseCurrentView();
// The attribute of the list frame and its title.
uint8_t ListFrameAttr();
