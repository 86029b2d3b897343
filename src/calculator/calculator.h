// The pop-up four-function calculator in the top right corner. Alt-C opens
// its keypad; F6 shrinks it to a one-line display that stays on the screen
// while the program goes on, and Alt-C or F6 brings the keypad back with
// the same value; Esc closes it and forgets the value.
//
// The display is the program's overlay (screen/overlay.h): whoever redraws
// the screen under it takes it down first and puts it back afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/real6.h"
#include "screen/overlay.h"
#include "screen/screen.h"
#include "screen/window.h"

// The operations of the calculator's keys (values of prevOp and pendingOp).
enum CalcOp : uint8_t {
  kCalcNone = 0,  // the next operand replaces the result
  kCalcMultiply = 1,
  kCalcDivide = 2,
  kCalcAdd = 3,
  kCalcSubtract = 4,
  kCalcTotal = 5,
  kCalcQuit = 7,
  kCalcToggle = 8,
};

class Calculator final : public PopupWindow {
 public:
  // The rectangle the window saves, (55, 2)-(80, 5), and the keypad area
  // below the display, (55, 5)-(80, 15).
  static constexpr int kLeft = 55, kTop = 2, kRight = 80, kBottom = 5;
  static constexpr int kKeypadTop = 5, kKeypadBottom = 15;
  static constexpr size_t kAltBytes = RectBytes(kLeft, kTop, kRight, kBottom);
  static constexpr size_t kKeypadBytes = RectBytes(kLeft, kKeypadTop, kRight, kKeypadBottom);
  // The longest number that may be typed.
  static constexpr size_t kEntryMax = 255;

  // The display-only window.
  void Draw() override;
  // Takes the window off the screen (the saved screen goes back).
  void RestoreBackground() override;
  // Closes the calculator: the screen under the window and the keypad
  // comes back and the calculation is forgotten.
  void Done() override;

  bool IsShown() const { return shown; }
  // Puts the display-only window on the screen again over what is there now.
  void ShowCalculator();
  // Records the screen under the window, for the food database editor.
  void SaveUnderToAlt();
  // Makes the screen last recorded by SaveUnderToAlt the one the next
  // RestoreBackground puts back; without such a record nothing changes.
  void AdoptAltBuffer();

  // Forgets every state; once at start-up.
  void Reset();

  // Opening with the keypad, the key loop, and what the keys do.
  void Open();
  void ShowKeypad();
  uint8_t RunCalculator();  // kCalcQuit or kCalcToggle
  void CloseKeypad();

  // Open, on the screen with its keypad or shrunk to its display, until
  // Esc closes it.
  bool active = false;
  bool running = false;  // the calculation state is set up
  bool shown = false;    // the window is on the screen
  Real6 accumulator;
  KeyCode keyCode = 0;
  std::string entry;  // the number being typed, or the text last shown
  Real6 lastOperand;
  Real6 operand;
  bool decimalSeen = false;
  bool isCommand = false;
  uint8_t prevOp = kCalcNone;
  uint8_t pendingOp = kCalcNone;
  // The screen under the keypad while the keypad is shown.
  std::array<uint8_t, kKeypadBytes> keypadBuffer{};
  bool keypadShown = false;
  std::array<uint8_t, kAltBytes> altBuffer{};
  bool altRecorded = false;

 private:
  void ShowEntry();
  void ShowHelp();
  void Apply();
  // The display text for `text` (accumulator formatted with `decimals`):
  // 17 columns, or 19 with " E" when the accumulator was scaled down.
  std::string FitDisplay(const std::string& text, int decimals);
  void WriteDisplay(int row);
};

extern Calculator calculator;

// Start-up: nothing of the calculator is on the screen or running; its
// display becomes the program's overlay.
void ResetCalculator();

// Opens the calculator, or brings its keypad back while it is open, and
// runs it until F6 or Esc. Returns true when Esc closed it. From the food
// database editor, pass its window: it is taken down for a moment so that
// the main screen under the calculator is recorded (SaveUnderToAlt), then
// saved and drawn again. The attribute of screen writes is kept.
bool OpenCalculator(PopupWindow* editorWindow = nullptr);

// Alt-C, the Tools menu's Calculator, and F6 while calculatorOpen.
void CalculatorCommand();

// x with `decimals` decimals and thousands commas, "- " in front of a
// negative value, trailing zeros of the decimals and a last point removed,
// blanks in front up to width (a longer text is not cut).
std::string FormatCalc(Real6 x, int width, int decimals);
// A typed entry (digits with at most one point) as a number; a point may
// lead or end it. Anything else, or a number beyond the range, is 0.
Real6 ParseEntry(std::string_view entry);
