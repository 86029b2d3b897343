/*
 * Defines the shared globals with their start-up values, and two functions that each overwrite all
 * ten colour roles, so a palette switch leaves no colour of the previous one.
 */
#include "core/shared_state.h"

// Same values as in SetDefaultColors; a changed default must change in both. In 0x17 the
// background is 1, the foreground 7.
uint8_t colorBackground = 0x17;
uint8_t colorTitles = 0x4F;
uint8_t colorLists = 0x70;
uint8_t colorScrollBar = 0x20;
uint8_t colorEditor = 0x30;
uint8_t colorShadows = 0x06;
uint8_t colorMenus = 0x30;
uint8_t colorHotLetter = 0x34;
uint8_t colorMenuHighlight = 0x0B;
uint8_t colorMessages = 0x47;

std::string dataPath;
uint8_t printSelection = 0;
uint8_t printDestination = 1;
bool monoDisplay = false;

std::string startDirectory;

DayNumber today = 0;
DayNumber workingDate = 0;

uint8_t viewMode = MEALS;

std::string dataFileName = "]";
bool dataModified = false;

bool calculatorOpen = false;

void SetDefaultColors() {
  colorBackground = 0x17;
  colorTitles = 0x4F;
  colorLists = 0x70;
  colorScrollBar = 0x20;
  colorEditor = 0x30;
  colorShadows = 0x06;
  colorMenus = 0x30;
  colorHotLetter = 0x34;
  colorMenuHighlight = 0x0B;
  colorMessages = 0x47;
}

// Touches the colours only: monoDisplay keeps its value.
void SetMonochromeColors() {
  colorBackground = kMonoNormal;
  colorTitles = kMonoReverse;
  colorLists = kMonoNormal;
  colorScrollBar = kMonoReverse;
  colorEditor = kMonoNormal;
  colorShadows = kMonoNormal;
  colorMenus = kMonoNormal;
  colorHotLetter = kMonoReverse;
  colorMenuHighlight = kMonoReverse;
  colorMessages = kMonoNormal;
}
