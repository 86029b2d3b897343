// What the user chose: the colours of every screen, the data path, the
// print options and the kind of display. The configuration file fills it
// at start-up and the settings dialogs change it; everything else reads it.
#pragma once

#include <cstdint>
#include <string>

// The attributes of the ten colour roles (PC text attributes). A default
// palette is the one of a colour display before any configuration is read.
struct Palette {
  uint8_t background = 0x17;
  uint8_t titles = 0x4F;
  uint8_t lists = 0x70;
  uint8_t scrollBar = 0x20;
  uint8_t editor = 0x30;
  uint8_t shadows = 0x06;
  uint8_t menus = 0x30;
  uint8_t hotLetter = 0x34;
  uint8_t menuHighlight = 0x0B;
  uint8_t messages = 0x47;

  // The two attributes of a monochrome display, given to every role.
  static constexpr uint8_t kMonoNormal = 0x02;
  static constexpr uint8_t kMonoReverse = 0x70;
  static constexpr Palette Monochrome() {
    return Palette{kMonoNormal,  kMonoReverse, kMonoNormal, kMonoReverse, kMonoNormal,
                   kMonoNormal,  kMonoNormal,  kMonoReverse, kMonoReverse, kMonoNormal};
  }
  friend bool operator==(const Palette&, const Palette&) = default;
};

struct Settings {
  Palette colors;
  std::string dataPath;          // empty, or ending in "/"
  uint8_t printSelection = 0;    // 0 meals, 1 days, 2 weeks, 3 all
  uint8_t printDestination = 1;  // non-zero printer, 0 file
  bool monoDisplay = false;
  // The directory current at start-up, made current again after every
  // visit to the data path.
  std::string startDirectory;
};

// The one instance; a test starts from `settings = Settings{}`.
extern Settings settings;
