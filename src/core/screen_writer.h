// The bytes that bring a text terminal from what it shows to a new picture:
// only the cells that look different are sent, by the shortest cursor moves
// and rendition changes the terminal's codes allow, and the rendition stays
// as it is between pictures rather than being reset after each one.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/console.h"

namespace console {

// How one PC attribute shows on the terminal.
struct TerminalStyle {
  int foreground = -1;  // terminal colour number; -1 the terminal's own
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool hidden = false;  // the cell shows as a blank
  bool operator==(const TerminalStyle&) const = default;
};

// The terminal's control sequences. Rows and columns are 0-based; a code
// the terminal lacks is empty (a function without target, an empty text).
struct TerminalCodes {
  std::function<std::string(int row, int column)> moveTo;  // needed
  std::function<std::string(int column)> toColumn;
  std::function<std::string(int row)> toRow;
  std::function<std::string(int count)> forward;
  std::function<std::string(int count)> eraseCharacters;  // from the cursor on, which stays
  std::function<std::string(int colour)> foreground;
  std::function<std::string(int colour)> background;
  std::string carriageReturn;
  std::string normal;          // all attributes off
  std::string defaultColours;  // the terminal's own colours
  std::string bold, blink, reverse, underline;
  std::string clearScreen;      // and the cursor to the top left
  std::string clearToLineEnd;
  std::string insertLine, deleteLine;  // at the cursor's row
  bool erasesInBackground = false;  // clearing fills with the current background
  bool wrapsLate = false;           // writing the last column does not wrap yet
  bool wrapsAtEdge = false;         // a glyph after the last column goes to the next row
};

struct TerminalCell {
  char32_t glyph = U' ';
  TerminalStyle style;
  bool operator==(const TerminalCell&) const = default;
};
using TerminalRow = std::array<TerminalCell, kColumns>;

struct TerminalPosition {
  int row = 0;
  int column = 0;
};

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalCodes codes) : codes_(std::move(codes)) {}

  // What the terminal shows is unknown: the next picture clears it first.
  void Forget();
  // The bytes that show `rows` from the terminal's top left on a terminal
  // of `width` x `height`, then put the cursor at `cursor` when given.
  std::string Update(std::span<const TerminalRow> rows, int width, int height,
                     std::optional<TerminalPosition> cursor);
  // The bytes that give the terminal its normal rendition, before anyone
  // else writes to it.
  std::string Normal();
  // The bytes that move the terminal's rows from `row` (0-based) to its
  // last one down by one (`down`, a line inserted at `row`) or up by one (a
  // line deleted there), for rows of a picture that move as a whole; the
  // row that comes free is drawn by the next Update. Nothing where the
  // terminal cannot or its content is not known.
  std::string MoveRows(int row, bool down);

 private:
  struct Pen {
    TerminalStyle style;
    bool known = false;
  };
  void MoveTo(std::string& out, int row, int column, const TerminalRow* rowCells, bool glyphFollows);
  void SetPen(std::string& out, const TerminalCell& look);
  bool PenShows(const TerminalCell& look) const;
  void Put(std::string& out, const TerminalCell& look, int width);
  void ClearScreen(std::string& out, size_t rows, int background);
  void Draw(std::string& out, std::span<const TerminalRow> rows, int width, int height,
            std::optional<TerminalPosition> cursor);

  TerminalCodes codes_;
  std::vector<TerminalRow> shown_;  // as each cell looks, see Look()
  std::vector<std::optional<TerminalRow>> given_;  // the rows last drawn
  bool valid_ = false;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  Pen pen_;
  int row_ = -1;  // the cursor; -1 where unknown
  int column_ = -1;
  bool wrapPending_ = false;  // at the right edge, the next glyph wraps
};

// How a cell looks: a blank shows only its background (the foreground,
// bold and blink of a blank do not show).
TerminalCell Look(const TerminalCell& cell);

// Adjacent "ESC [ ... m" sequences joined into one.
std::string JoinRenditions(const std::vector<std::string>& parts);

}  // namespace console
