// The program-wide state that several subsystems read and change. Each
// value has one owner that sets it; the others only read it.
#pragma once

#include <cstdint>
#include <string>

#include "core/daynumber.h"

// Colour roles (PC text attributes), set by the configuration.
extern uint8_t colorBackground;
extern uint8_t colorTitles;
extern uint8_t colorLists;
extern uint8_t colorScrollBar;
extern uint8_t colorEditor;
extern uint8_t colorShadows;
extern uint8_t colorMenus;
extern uint8_t colorHotLetter;
extern uint8_t colorMenuHighlight;
extern uint8_t colorMessages;

// Options of the configuration.
extern std::string dataPath;  // empty, or ending in "/"
extern uint8_t printSelection;  // 0 meals, 1 days, 2 weeks, 3 all
extern uint8_t printDestination;  // non-zero printer, 0 file
extern bool monoDisplay;

// The directory current at start-up, made current again after every
// visit to the data path.
extern std::string startDirectory;

// The system date at start-up, and the day whose meals are shown.
extern DayNumber today;
extern DayNumber workingDate;

// The current list view.
enum ViewMode : uint8_t { MEALS = 0, DAYS = 1, WEEKS = 2 };
extern uint8_t viewMode;

// The data file: "]" while untitled.
extern std::string dataFileName;
extern bool dataModified;

extern bool calculatorOpen;

// The colours of a colour display before any configuration is read.
void SetDefaultColors();
// The two attributes of a monochrome display.
inline constexpr uint8_t kMonoNormal = 0x02;
inline constexpr uint8_t kMonoReverse = 0x70;
void SetMonochromeColors();
