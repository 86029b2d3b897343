/*
 * Runs a four-function calculator on the text screen, either with its keypad or shrunk to a
 * display. OpenCalculator sets up a fresh calculation when none is open, shows the keypad and
 * hands control to RunCalculator, which returns on F6 or Esc. Each round there collects a number
 * in entry, applies the operation typed before it to accumulator, and keeps the new operation in
 * pendingOp for the next number. After F6 the result and the waiting operation stay in the global
 * calculator, so the next call goes on from them. Screen areas are saved before they are drawn
 * over, and the order of saving and restoring matters.
 */
#include "calculator/calculator.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "core/format.h"
#include "core/key_codes.h"
#include "screen/user_settings.h"

Calculator calculator;

namespace {

constexpr uint8_t kDisplayAttr = 0x07;
// The frame takes columns 57 to 80, while its shadow lies two columns to the left and one row
// down. The saved rectangles therefore start at column 55 and reach one row below the frame.
constexpr int kWindowLeft = 57;
constexpr int kDisplayColumn = 59;
constexpr int kDisplayRow = 3;
// Shared by the T of a total and the E of a scaled result. The number itself ends at column 75.
constexpr int kMarkColumn = 77;
constexpr size_t kDisplayWidth = 17;

// Code page 437 texts of the two windows, 24 cells from column 57.
constexpr std::string_view kKeypadRows[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",  // 2
    "",                                                                                                   // 3
    "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9",  // 4
    "\xBA                      \xBA",                                                                    // 5
    "\xBA   7    8    9    +   \xBA",                                                                    // 6
    "\xBA                      \xBA",                                                                    // 7
    "\xBA   4    5    6    -   \xBA",                                                                    // 8
    "\xBA                      \xBA",                                                                    // 9
    "\xBA   1    2    3    *   \xBA",                                                                    // 10
    "\xBA                      \xBA",                                                                    // 11
    "\xBA   .    0    =    /   \xBA",                                                                    // 12
    "\xBA                      \xBA",                                                                    // 13
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",  // 14
};
constexpr std::string_view kDisplayTop =
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF";
constexpr std::string_view kDisplayBottom =
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9";

constexpr std::string_view kHelpRows[] = {
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xBF",
    "\xB3     Calculator Commands       \xB3",
    "\xB3 +          Add                \xB3",
    "\xB3 -          Subtract           \xB3",
    "\xB3 *          Multiply           \xB3",
    "\xB3 /          Divide             \xB3",
    "\xB3 =          Total              \xB3",
    "\xB3 <Enter>    Total              \xB3",
    "\xB3 C          Clear Entry/Clear  \xB3",
    "\xB3 F6         Toggle Calculator  \xB3",
    "\xB3 <ESC>      Quit               \xB3",
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xC4\xC4\xC4\xC4\xC4\xD9",
};

// Keeps the attribute of screen writes for whoever called.
class AttrKeeper {
 public:
  // Create it before the first change of currentAttr in a scope, because the destructor puts back
  // the value read here.
  AttrKeeper() : saved_(currentAttr) {}
  ~AttrKeeper() { currentAttr = saved_; }
  // A copy would write the attribute back a second time when it is destroyed.
  AttrKeeper(const AttrKeeper&) = delete;
  AttrKeeper& operator=(const AttrKeeper&) = delete;

 private:
  uint8_t saved_;
};

class CalcHelpWindow final : public PopupWindow {
 public:
  void Draw() override {
    currentAttr = settings.colors.menus;
    for (int i = 0; i < static_cast<int>(std::size(kHelpRows)); ++i) PutText(42, 12 + i, kHelpRows[i]);
    currentAttr = settings.colors.menuHighlight;
    PaintAttr(43, 13, 31);
    currentAttr = settings.colors.shadows;
    PaintShadow(40, 13, 74, 24);
  }
};
CalcHelpWindow helpWindow;

enum class KeyKind { Entry, Command, Toggle, Help, Ignored };

// Sorts a key and sets op on each call, to kCalcNone when the key carries no operation. Alt-C and
// 'c' are commands without an operation, so RunCalculator tells 'c' apart by its key code; Alt-C
// just ends the entry, and the next number then replaces the result.
KeyKind Classify(KeyCode code, uint8_t& op) {
  op = kCalcNone;
  if (IsExtended(code)) {
    switch (CodeScan(code)) {
      case scan::kAltC: return KeyKind::Command;
      case scan::kF6: op = kCalcToggle; return KeyKind::Toggle;
      case scan::kF10: return KeyKind::Help;
      default: return KeyKind::Ignored;
    }
  }
  const uint8_t ch = CodeChar(code);
  if ((ch >= '0' && ch <= '9') || ch == '.') return KeyKind::Entry;
  switch (ch) {
    case '+': op = kCalcAdd; return KeyKind::Command;
    case '-': op = kCalcSubtract; return KeyKind::Command;
    case '*': op = kCalcMultiply; return KeyKind::Command;
    case '/': op = kCalcDivide; return KeyKind::Command;
    case '=':
    case key::kEnter: op = kCalcTotal; return KeyKind::Command;
    case key::kEsc: op = kCalcQuit; return KeyKind::Command;
    case 'c': return KeyKind::Command;
    default: return KeyKind::Ignored;
  }
}

// FormatCalc with the fewest decimals dropped that make it fit `width`.
std::optional<std::string> FormatWithin(Real6 x, size_t width, int decimals) {
  // Formats anew for each count of decimals, so the last digit shown is rounded rather than cut
  // off. Gives nullopt when the whole part alone is wider than width.
  for (int d = decimals; d >= 0; --d) {
    std::string text = FormatCalc(x, static_cast<int>(width), d);
    if (text.size() <= width) return text;
  }
  return std::nullopt;
}

// Rounded to fewer decimals when that is enough, otherwise cut.
std::string FitColumns(Real6 x, size_t width, int decimals) {
  if (auto text = FormatWithin(x, width, decimals)) return *text;
  return TruncateText(FormatCalc(x, static_cast<int>(width), 0), width);
}

}  // namespace

// For example, -1234.5 with width 17 and 6 decimals becomes "1,234.500000", then "1,234.5", then
// "- 1,234.5" with 8 blanks in front. The sign is taken off first, so commas and zeros are handled
// on plain digits.
std::string FormatCalc(Real6 x, int width, int decimals) {
  const bool negative = x.Value() < 0.0;
  std::string text = InsertThousandsCommas(Real6ToText(negative ? -x : x, decimals));
  // Without decimals the zeros at the end belong to the number: 100 would shrink to 1.
  if (decimals > 0) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  if (negative) text.insert(0, "- ");
  if (width > 0 && text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// ".5" is read as "0.5", "5." as "5.0", and a lone "." grows into "0.0".
Real6 ParseEntry(std::string_view entry) {
  std::string text(entry);
  if (!text.empty() && text.front() == '.') text.insert(0, "0");
  if (!text.empty() && text.back() == '.') text.push_back('0');
  return TextToReal6(text).value_or(Real6());
}

// Expects text to be made from the accumulator as it stands now, since the choice below depends on
// both. It may change the accumulator, so it is more than a formatter.
std::string Calculator::FitDisplay(const std::string& text, int decimals) {
  if (accumulator.IsZero()) return std::string(kDisplayWidth - 1, ' ') + "0";
  if (text.size() <= kDisplayWidth) return text;
  // Large results are shown in units of 100,000,000, marked " E"; the
  // accumulator keeps the scaled value. Scaling only happens when it makes
  // the text fit, so a redraw never scales a second time.
  if (accumulator >= Real6(100000000)) {
    // 2,500,000,000,000,000 needs 21 columns. Divided, it is 25,000,000, which is padded to 17
    // columns and followed by " E".
    const Real6 scaled = accumulator / Real6(100000000);
    if (auto fitted = FormatWithin(scaled, kDisplayWidth, 7)) {
      accumulator = scaled;
      return *fitted + " E";
    }
  }
  // Eight digits, two commas, a point and seven decimals need 18 columns, so such a value loses
  // one decimal here. Long negative values come this way too, as the scaling above takes positive
  // ones only.
  return FitColumns(accumulator, kDisplayWidth, decimals);
}

void Calculator::WriteDisplay(int row) {
  currentAttr = kDisplayAttr;
  // A scaled text runs two columns further, into the blanks before the frame.
  PutText(kDisplayColumn, row, entry.size() <= kDisplayWidth ? RightJustify(entry, kDisplayWidth) : entry);
}

void Calculator::Draw() {
  shown = true;
  // Reuses entry for the result, so digits typed but not yet applied when F6 was pressed are
  // dropped.
  entry = FitDisplay(FormatCalc(accumulator, 17, 6), 6);
  currentAttr = settings.colors.menus;
  PutText(kWindowLeft, 2, kDisplayTop);
  PutText(kWindowLeft, 3, "\xB3 ");
  PutText(76, 3, "   ");
  PutText(79, 3, " \xB3");
  PutText(kWindowLeft, 4, kDisplayBottom);
  WriteDisplay(kDisplayRow);
  currentAttr = settings.colors.shadows;
  PaintShadow(55, 3, 78, 5);
}

void Calculator::RestoreBackground() {
  if (!open) return;
  PopupWindow::RestoreBackground();
  // Lets the next ShowCalculator save the screen afresh, so that it picks up whatever was drawn in
  // the meantime.
  shown = false;
}

// Puts back the keypad area only while keypadShown is set, because otherwise keypadBuffer holds an
// old picture or none. Reset comes last, as it clears the flags tested here.
void Calculator::Done() {
  if (open) {
    RestoreBackground();
    if (keypadShown) RestoreRect(kLeft, kKeypadTop, kRight, kKeypadBottom, keypadBuffer);
  }
  Reset();
}

void Calculator::ShowCalculator() {
  if (!open) return;
  AttrKeeper keep;
  // Saving over the window itself would leave its picture behind later.
  if (!shown) SaveBackground();
  Draw();
}

void Calculator::SaveUnderToAlt() {
  SaveRect(kLeft, kTop, kRight, kBottom, altBuffer);
  altRecorded = true;
}

void Calculator::AdoptAltBuffer() {
  // One record serves one hand-over; an old one would bring back a screen
  // that is gone.
  if (!altRecorded) return;
  // Both buffers describe the same rectangle, (55, 2)-(80, 5); saveBuffer must have room for
  // kAltBytes.
  std::copy(altBuffer.begin(), altBuffer.end(), saveBuffer.begin());
  altRecorded = false;
}

// Clears the state flags only. The numbers are set back by Open, and active is left to
// OpenCalculator.
void Calculator::Reset() {
  open = false;
  keypadShown = false;
  altRecorded = false;
  running = false;
  shown = false;
}

void Calculator::Open() {
  InitNarrow(57, 2, 80, 4);
  keypadShown = false;
  altRecorded = false;
  altBuffer.fill(0);
  accumulator = Real6();
  keyCode = 0;
  entry.clear();
  lastOperand = Real6();
  operand = Real6();
  decimalSeen = false;
  isCommand = false;
  prevOp = kCalcNone;
  pendingOp = kCalcNone;
}

// Takes the display down before saving the keypad area. Row 5 belongs to both rectangles, and the
// display's shadow on it would otherwise be stored in keypadBuffer and come back when the keypad
// closes.
void Calculator::ShowKeypad() {
  entry = FitDisplay(FormatCalc(accumulator, 17, 6), 6);
  currentAttr = settings.colors.menus;
  RestoreBackground();
  SaveRect(kLeft, kKeypadTop, kRight, kKeypadBottom, keypadBuffer);
  keypadShown = true;
  currentAttr = settings.colors.menus;
  for (int i = 0; i < static_cast<int>(std::size(kKeypadRows)); ++i) {
    // The display row is put together from pieces below, leaving columns 59 to 75 to WriteDisplay.
    if (i + 2 != kDisplayRow) PutText(kWindowLeft, 2 + i, kKeypadRows[i]);
  }
  PutText(kWindowLeft, 3, "\xBA ");
  PutText(76, 3, "   ");
  PutText(79, 3, " \xBA");
  currentAttr = settings.colors.menuHighlight;
  // Key labels stand at columns 61, 66, 71 and 76 on every second row; each highlight covers the
  // label and one cell on either side.
  for (int row = 6; row <= 12; row += 2)
    for (int column = 60; column <= 75; column += 5) PaintAttr(column, row, 3);
  WriteDisplay(kDisplayRow);
  currentAttr = settings.colors.shadows;
  PaintShadow(55, 3, 78, 15);
  shown = true;
}

// Leaves the frame on rows 2 to 4 alone; Draw has to follow to turn it into the display.
void Calculator::CloseKeypad() {
  RestoreRect(kLeft, kKeypadTop, kRight, kKeypadBottom, keypadBuffer);
  keypadShown = false;
}

void Calculator::ShowEntry() {
  currentAttr = kDisplayAttr;
  // With nothing typed the last result stays visible, and only the mark behind it is wiped.
  if (!entry.empty()) PutText(kDisplayColumn, kDisplayRow, RightJustify(entry, kDisplayWidth));
  PutText(kMarkColumn, kDisplayRow, " ");
}

void Calculator::ShowHelp() {
  helpWindow.Init(42, 12, 74, 23);
  helpWindow.Draw();
  // Keys other than the closing ones are read and dropped, so none of them reaches the
  // calculation.
  for (;;) {
    const KeyCode code = ReadKeyCode();
    // A capital D has the code of F10's scan code in the other byte and
    // closes the list too.
    if (code == CharCode(key::kEsc) || code == ScanCode(scan::kF10) || code == CharCode('D')) break;
  }
  helpWindow.Done();
}

// A zero operand skips the operation. This keeps a division by zero from being run, and lets an
// operator typed without a number leave the result as it is.
void Calculator::Apply() {
  if (!operand.IsZero()) {
    switch (pendingOp) {
      case kCalcNone:
      case kCalcTotal: accumulator = operand; break;
      case kCalcMultiply: accumulator = accumulator * operand; break;
      case kCalcDivide: accumulator = accumulator / operand; break;
      case kCalcAdd: accumulator = accumulator + operand; break;
      case kCalcSubtract: accumulator = accumulator - operand; break;
      default: break;
    }
  }
  operand = Real6();
}

// Typing 2 + 3 = stores 2, then adds 3 for 5. A further = finds no entry, takes lastOperand 3 and
// prevOp kCalcAdd, and gives 8. A number typed after = starts afresh, because pendingOp is then
// kCalcTotal.
uint8_t Calculator::RunCalculator() {
  currentAttr = kDisplayAttr;
  // After F6 running is still set and pendingOp survives: 2 +, F6, F6 again, 3 = still gives 5.
  if (!running) {
    running = true;
    pendingOp = kCalcNone;
  } else {
    PutText(kDisplayColumn, kDisplayRow, RightJustify(entry, kDisplayWidth));
    PutText(kMarkColumn, kDisplayRow, " ");
  }
  for (;;) {
    entry.clear();
    decimalSeen = false;
    uint8_t op = kCalcNone;
    for (;;) {
      keyCode = ReadKeyCode();
      const KeyKind kind = Classify(keyCode, op);
      isCommand = kind == KeyKind::Command;
      if (kind == KeyKind::Entry) {
        const char ch = static_cast<char>(CodeChar(keyCode));
        // A second point and characters beyond kEntryMax are dropped without a sound.
        if (!(ch == '.' && decimalSeen) && entry.size() < kEntryMax) {
          entry.push_back(ch);
          if (ch == '.') decimalSeen = true;
        }
      } else if (kind == KeyKind::Toggle) {
        return kCalcToggle;
      } else if (kind == KeyKind::Help) {
        ShowHelp();
        // Also sets the display attribute again, which the help window has changed.
        ShowEntry();
        continue;
      } else if (keyCode == CharCode('c')) {
        if (!entry.empty()) {
          entry.clear();
          decimalSeen = false;
          // Clearing a typed number is no command: the inner loop goes on, and the result and the
          // waiting operation stay. With an empty entry, 'c' zeroes the result and ends the round.
          isCommand = false;
        } else {
          accumulator = Real6();
        }
        currentAttr = kDisplayAttr;
        // One column in from the display's left edge and 16 wide, so it ends at column 75 like the
        // other texts.
        PutText(60, kDisplayRow, FitColumns(accumulator, 16, 6));
      }
      ShowEntry();
      if (isCommand) break;
    }
    if (op == kCalcTotal) {
      // Written before the result, which stops at column 75 and leaves the T standing; a scaled
      // result puts its E over it.
      PutText(kMarkColumn, kDisplayRow, "T");
    } else if (keyCode == CharCode('c')) {
      operand = lastOperand = Real6();
      prevOp = pendingOp = kCalcNone;
    } else if (entry.empty()) {
      // An operator typed straight after another, or after a total, must not repeat the last
      // operand. With zero, Apply does nothing, so in 2 + * 3 the * simply takes the place of the
      // +.
      lastOperand = Real6();
    }
    if (!entry.empty()) {
      operand = ParseEntry(entry);
    } else {
      operand = lastOperand;
      // Brings back the operation last applied, for a repeated =. The outcome is stored in prevOp
      // again below, so any number of repeats works.
      pendingOp = prevOp;
    }
    lastOperand = operand;
    Apply();
    prevOp = pendingOp;
    pendingOp = op;
    entry = FitDisplay(FormatCalc(accumulator, 17, 7), 7);
    WriteDisplay(kDisplayRow);
    if (op == kCalcQuit) {
      PutText(kDisplayColumn, kDisplayRow, RightJustify("0", kDisplayWidth));
      return kCalcQuit;
    }
  }
}

namespace {

// The calculator's display as the overlay that the screens under it know.
class CalculatorOverlay final : public Overlay {
 public:
  bool IsActive() const override { return calculator.active; }
  bool IsShown() const override { return calculator.IsShown(); }
  int Bottom() const override { return Calculator::kBottom; }
  void TakeDown() override { calculator.RestoreBackground(); }
  void PutBack() override { calculator.ShowCalculator(); }
};

// SetOverlay receives the address of this object, so it lives as long as the program.
CalculatorOverlay calculatorOverlay;

}  // namespace

void ResetCalculator() {
  calculator.Reset();
  SetOverlay(&calculatorOverlay);
}

bool OpenCalculator(PopupWindow* editorWindow) {
  AttrKeeper keep;
  CursorOff();
  if (!calculator.active || !calculator.IsOpen()) {
    calculator.Open();
    if (editorWindow != nullptr) {
      // Must come after Open, which clears altRecorded. The editor is drawn again before
      // ShowKeypad, so the keypad ends up on top.
      editorWindow->RestoreBackground();
      calculator.SaveUnderToAlt();
      editorWindow->SaveBackground();
      editorWindow->Draw();
    }
    calculator.ShowKeypad();
    calculator.active = true;
  } else {
    calculator.ShowKeypad();
  }
  if (calculator.RunCalculator() == kCalcQuit) {
    calculator.Done();
    calculator.active = false;
    return true;
  }
  // Restoring the keypad area also rewrites row 5, so the display with its shadow is drawn
  // afterwards.
  calculator.CloseKeypad();
  calculator.Draw();
  return false;
}

void CalculatorCommand() { OpenCalculator(nullptr); }

