#include "core/screen_writer.h"

#include <algorithm>
#include <map>

#include "core/cp437.h"

namespace console {
namespace {

bool IsBlank(const TerminalCell& cell) {
  return cell.glyph == U' ' && !cell.style.reverse && !cell.style.underline;
}

// "ESC [ params m", the parameters without the brackets; nothing otherwise.
std::optional<std::string> RenditionParameters(const std::string& code) {
  if (code.size() < 3 || code[0] != '\x1b' || code[1] != '[' || code.back() != 'm') return std::nullopt;
  std::string parameters = code.substr(2, code.size() - 3);
  if (parameters.find_first_not_of("0123456789;") != std::string::npos) return std::nullopt;
  return parameters.empty() ? std::string("0") : parameters;
}

}  // namespace

TerminalCell Look(const TerminalCell& cell) {
  if (!IsBlank(cell)) return cell;
  TerminalCell blank;
  blank.style.background = cell.style.background;
  return blank;
}

std::string JoinRenditions(const std::vector<std::string>& parts) {
  std::string out;
  std::string pending;  // parameters of renditions not yet written
  for (const std::string& part : parts) {
    if (auto parameters = RenditionParameters(part)) {
      pending += (pending.empty() ? "" : ";") + *parameters;
      continue;
    }
    if (!pending.empty()) out += "\x1b[" + pending + "m";
    pending.clear();
    out += part;
  }
  if (!pending.empty()) out += "\x1b[" + pending + "m";
  return out;
}

void ScreenWriter::Forget() {
  valid_ = false;
  pen_.known = false;
  row_ = column_ = -1;
  wrapPending_ = false;
}

std::string ScreenWriter::Normal() {
  if (pen_.known && pen_.style == TerminalStyle{}) return {};
  pen_ = Pen{TerminalStyle{}, true};
  return codes_.normal + codes_.defaultColours;
}

std::string ScreenWriter::MoveRows(int row, bool down) {
  const std::string& code = down ? codes_.insertLine : codes_.deleteLine;
  const int rows = static_cast<int>(shown_.size());
  if (!valid_ || code.empty() || row < 0 || row >= rows || rows != shownHeight_) return {};
  std::string out;
  MoveTo(out, row, 0, nullptr, false);
  out += code;
  // The terminal puts the cursor at the start of the row; the freed row
  // is blank in the pen's background where erasing uses it.
  row_ = column_ = -1;
  TerminalCell freed;
  freed.style.background = codes_.erasesInBackground && pen_.known ? pen_.style.background : -1;
  const auto first = static_cast<std::ptrdiff_t>(row);
  if (down) {
    std::rotate(shown_.begin() + first, shown_.end() - 1, shown_.end());
    std::rotate(given_.begin() + first, given_.end() - 1, given_.end());
    shown_[static_cast<size_t>(row)].fill(freed);
    given_[static_cast<size_t>(row)].reset();
  } else {
    std::rotate(shown_.begin() + first, shown_.begin() + first + 1, shown_.end());
    std::rotate(given_.begin() + first, given_.begin() + first + 1, given_.end());
    shown_.back().fill(freed);
    given_.back().reset();
  }
  return out;
}

// Whether text written with the pen as it is looks as `look` asks.
bool ScreenWriter::PenShows(const TerminalCell& look) const {
  if (!pen_.known) return false;
  if (IsBlank(look))
    return pen_.style.background == look.style.background && !pen_.style.reverse && !pen_.style.underline;
  return pen_.style == look.style;
}

void ScreenWriter::SetPen(std::string& out, const TerminalCell& look) {
  if (PenShows(look)) return;
  const bool blank = IsBlank(look);
  TerminalStyle want = look.style;
  TerminalStyle pen = pen_.known ? pen_.style : TerminalStyle{};
  if (blank) {
    // A blank takes whatever foreground, bold and blink the pen has.
    want.foreground = pen.foreground;
    want.bold = pen.bold;
    want.blink = pen.blink;
  }
  std::vector<std::string> parts;
  const bool dropsAttribute = (pen.bold && !want.bold) || (pen.blink && !want.blink) ||
                              (pen.reverse && !want.reverse) || (pen.underline && !want.underline);
  if (!pen_.known || dropsAttribute) {
    parts.push_back(codes_.normal);
    if (!pen_.known) parts.push_back(codes_.defaultColours);
    pen = TerminalStyle{};
    if (blank) want.foreground = -1, want.bold = want.blink = false;
  }
  if (want.bold && !pen.bold) parts.push_back(codes_.bold);
  if (want.blink && !pen.blink) parts.push_back(codes_.blink);
  if (want.reverse && !pen.reverse) parts.push_back(codes_.reverse);
  if (want.underline && !pen.underline) parts.push_back(codes_.underline);
  if ((want.foreground < 0 && pen.foreground >= 0) || (want.background < 0 && pen.background >= 0)) {
    parts.push_back(codes_.defaultColours);
    pen.foreground = pen.background = -1;
  }
  if (want.foreground >= 0 && want.foreground != pen.foreground && codes_.foreground)
    parts.push_back(codes_.foreground(want.foreground));
  if (want.background >= 0 && want.background != pen.background && codes_.background)
    parts.push_back(codes_.background(want.background));
  out += JoinRenditions(parts);
  want.hidden = false;
  pen_ = Pen{want, true};
}

// The cheapest way from the cursor to (row, column): an absolute move, a
// move along the row or column, or, along the row, the cells in between
// written again when the pen already shows them as they are. When a glyph
// follows, the start of the next row is reached by the late wrap itself.
void ScreenWriter::MoveTo(std::string& out, int row, int column, const TerminalRow* rowCells, bool glyphFollows) {
  if (wrapPending_) {
    wrapPending_ = false;
    if (glyphFollows && row == row_ + 1 && column == 0) {
      row_ = row;
      column_ = column;
      return;
    }
  } else if (row_ == row && column_ == column) {
    return;
  }
  std::string best = codes_.moveTo(row, column);
  auto consider = [&](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (row_ == row && column_ >= 0) {
    if (codes_.toColumn) consider(codes_.toColumn(column));
    if (column == 0 && !codes_.carriageReturn.empty()) consider(codes_.carriageReturn);
    if (column > column_ && codes_.forward) consider(codes_.forward(column - column_));
    if (column > column_ && rowCells != nullptr) {
      std::string again;
      bool possible = true;
      for (int c = column_; c < column && possible && again.size() < best.size(); ++c) {
        const TerminalCell& cell = (*rowCells)[static_cast<size_t>(c)];
        possible = PenShows(cell);
        cp437::AppendUtf8(again, cell.glyph);
      }
      if (possible) consider(std::move(again));
    }
  } else if (column_ == column && row_ >= 0 && codes_.toRow) {
    consider(codes_.toRow(row));
  }
  out += best;
  row_ = row;
  column_ = column;
}

void ScreenWriter::Put(std::string& out, const TerminalCell& look, int width) {
  SetPen(out, look);
  cp437::AppendUtf8(out, look.glyph);
  shown_[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = look;
  if (++column_ < width) return;
  // At the right edge the cursor stays, waiting to wrap with the next
  // glyph, or it has wrapped already.
  if (codes_.wrapsLate && codes_.wrapsAtEdge && width == kColumns) {
    column_ = width - 1;
    wrapPending_ = true;
  } else {
    row_ = column_ = -1;
  }
}

void ScreenWriter::ClearScreen(std::string& out, size_t rows, int background) {
  if (background < 0) out += Normal();
  TerminalCell clearWith;
  clearWith.style.background = background;
  SetPen(out, clearWith);
  TerminalCell cleared;
  if (codes_.clearScreen.empty()) {
    cleared.glyph = U'\0';  // unknown: every cell is written
  } else {
    out += codes_.clearScreen;
    row_ = column_ = 0;
    wrapPending_ = false;
    cleared.style.background = codes_.erasesInBackground ? pen_.style.background : -1;
  }
  shown_.assign(rows, TerminalRow{});
  for (TerminalRow& row : shown_) row.fill(cleared);
  given_.assign(rows, std::nullopt);
  valid_ = true;
}

std::string ScreenWriter::Update(std::span<const TerminalRow> rows, int width, int height,
                                 std::optional<TerminalPosition> cursor) {
  if (valid_ && width == shownWidth_ && height == shownHeight_ && shown_.size() == rows.size()) {
    std::string out;
    Draw(out, rows, width, height, cursor);
    return out;
  }
  shownWidth_ = width;
  shownHeight_ = height;
  // Clearing colours the whole terminal, so it clears in a colour only
  // where the picture covers the terminal exactly; of the backgrounds that
  // blanks have most, the one that leaves the fewest bytes to send is taken.
  std::vector<int> backgrounds = {-1};
  if (width == kColumns && height == static_cast<int>(rows.size()) && codes_.erasesInBackground) {
    std::map<int, int> blanks;  // background -> cells
    for (const TerminalRow& row : rows)
      for (const TerminalCell& cell : row)
        if (IsBlank(cell) && cell.style.background >= 0) ++blanks[cell.style.background];
    std::vector<std::pair<int, int>> byCount(blanks.begin(), blanks.end());
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (size_t i = 0; i < byCount.size() && i < 3; ++i) backgrounds.push_back(byCount[i].first);
  }
  std::optional<ScreenWriter> best;
  std::string bestBytes;
  for (int background : backgrounds) {
    ScreenWriter trial = *this;
    std::string bytes;
    trial.ClearScreen(bytes, rows.size(), background);
    trial.Draw(bytes, rows, width, height, cursor);
    if (!best || bytes.size() < bestBytes.size()) {
      best = std::move(trial);
      bestBytes = std::move(bytes);
    }
  }
  *this = std::move(*best);
  return bestBytes;
}

void ScreenWriter::Draw(std::string& out, std::span<const TerminalRow> rows, int width, int height,
                        std::optional<TerminalPosition> cursor) {
  const int rowCount = static_cast<int>(rows.size());
  // Without the late wrap, the last cell of the terminal would scroll it.
  const bool lastCellScrolls = !codes_.wrapsLate && height == rowCount && width == kColumns;
  given_.resize(rows.size());
  for (int r = 0; r < rowCount; ++r) {
    // A row given as before is shown as before.
    auto& given = given_[static_cast<size_t>(r)];
    if (given && *given == rows[static_cast<size_t>(r)]) continue;
    given = rows[static_cast<size_t>(r)];
    TerminalRow target;
    for (int c = 0; c < kColumns; ++c)
      target[static_cast<size_t>(c)] = Look(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    TerminalRow& shown = shown_[static_cast<size_t>(r)];
    // The row ends in blanks of one background from `tailStart` on.
    int tailStart = kColumns;
    while (tailStart > 0 && target[static_cast<size_t>(tailStart) - 1] == target[kColumns - 1] &&
           IsBlank(target[kColumns - 1]))
      --tailStart;
    for (int c = 0; c < kColumns; ++c) {
      const TerminalCell& want = target[static_cast<size_t>(c)];
      if (shown[static_cast<size_t>(c)] == want) continue;
      if (r == rowCount - 1 && c == kColumns - 1 && lastCellScrolls) break;
      // Erasing fills with the pen's background where the terminal can, and
      // with its own colours elsewhere.
      const bool erasable = IsBlank(want) && (codes_.erasesInBackground || want.style.background < 0);
      if (c >= tailStart && erasable && (width == kColumns || want.style.background < 0) &&
          !codes_.clearToLineEnd.empty()) {
        int differing = 0;
        for (int k = c; k < kColumns; ++k) differing += shown[static_cast<size_t>(k)] == want ? 0 : 1;
        if (differing > static_cast<int>(codes_.clearToLineEnd.size())) {
          MoveTo(out, r, c, &shown, false);
          SetPen(out, want);
          out += codes_.clearToLineEnd;
          std::fill(shown.begin() + c, shown.end(), want);
          break;
        }
      }
      if (erasable && codes_.eraseCharacters) {
        // A run of blanks erased in place: the cursor stays where it is.
        int run = 1;
        while (c + run < tailStart && target[static_cast<size_t>(c + run)] == want) ++run;
        std::string erase = codes_.eraseCharacters(run);
        // Writing the blanks would leave the cursor after them; erasing
        // costs the move there too.
        std::string skip = codes_.forward ? codes_.forward(run) : codes_.moveTo(r, c + run);
        if (run > static_cast<int>(erase.size() + skip.size())) {
          MoveTo(out, r, c, &shown, false);
          SetPen(out, want);
          out += erase;
          std::fill(shown.begin() + c, shown.begin() + c + run, want);
          c += run - 1;
          continue;
        }
      }
      MoveTo(out, r, c, &shown, true);
      Put(out, want, width);
    }
  }
  if (cursor) MoveTo(out, cursor->row, cursor->column, nullptr, false);
}

}  // namespace console
