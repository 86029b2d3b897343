#include "settings/file_options.h"

#include <string>
#include <string_view>

#include "core/console.h"
#include "core/key_codes.h"
#include "core/os.h"
#include "screen/line_input.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"
#include "screen/window.h"
#include "settings/config.h"

namespace {

constexpr int kLeft = 35, kTop = 7, kRight = 75, kBottom = 10;
// The input line: one row of 37 columns inside the box.
constexpr int kInputLeft = 38, kInputRow = 9, kInputRight = 74;
constexpr int kInputWidth = kInputRight - kInputLeft + 1;

constexpr std::string_view kInvalidPathText = "Invalid path or file name";

class FileOptionsWindow final : public PopupMenu {
 public:
  void Open() {
    Init(kLeft, kTop, kRight, kBottom);
    SetTextWindow(kInputLeft, kInputRow, kInputRight, kInputRow);
  }
  void Draw() override {
    const std::string horizontal(39, frame::kSingleHorizontal);
    currentAttr = settings.colors.menus;
    PutText(kLeft, kTop, frame::kSingleTopLeft + horizontal + frame::kSingleTopRight);
    PutText(kLeft, kTop + 1,
            frame::kSingleVertical + std::string("Path for data files:                   ") + frame::kSingleVertical);
    PutText(kLeft, kTop + 2, frame::kSingleVertical + std::string(39, ' ') + frame::kSingleVertical);
    PutText(kLeft, kBottom, frame::kSingleBottomLeft + horizontal + frame::kSingleBottomRight);
    currentAttr = settings.colors.shadows;
    PaintShadow(33, 8, 73, 11);
  }
};

FileOptionsWindow optionsWindow;

// The whole input line is blanked first, so a shorter path leaves nothing
// of a longer one behind; a path longer than the line runs on past the box.
void ShowPath() {
  currentAttr = settings.colors.menus;
  PutText(kInputLeft, kInputRow, std::string(kInputWidth, ' '));
  PutText(kInputLeft, kInputRow, settings.dataPath);
}

// Keys until Enter or Esc (the path as it stands) or the first character
// of a new path, which the line editor continues.
std::string ReadPath() {
  for (;;) {
    const uint8_t ch = console::ReadKeyByte();
    if (ch == key::kEnter || ch == key::kEsc) return settings.dataPath;
    if (ch == 0) {
      const uint8_t code = console::ReadKeyByte();
      if (code == scan::kDelete) {
        settings.dataPath.clear();
        ShowPath();
      }
      if (code == scan::kNoGlyph) RefuseCharacter();
      continue;
    }
    if (ch >= 0x80) RefuseCharacter();  // a path is ASCII
    if (ch == key::kBackspace || !IsTypeable(ch)) continue;
    currentAttr = settings.colors.menus;
    console::SetTextAttr(settings.colors.menus);
    console::ClearWindow();
    settings.dataPath = std::string(1, static_cast<char>(ch));
    std::string text = os::NormalizeSeparators(LineInput(settings.dataPath).text);
    if (text.empty() || text.back() != '/') text += '/';
    return text;
  }
}

// The directory must exist or be made now; every failure leaves dataPath
// empty, so the data files stay in the current directory.
void CheckDataPath() {
  const std::string directory = settings.dataPath.substr(0, settings.dataPath.size() - 1);
  if (os::ChangeDirectory(directory) != os::kOk) {
    ShowMessage("Path doesn't exist. Create it?  Y/N");
    if (ReadYesNo() == 'N') {
      settings.dataPath.clear();
    } else if (os::MakeDirectory(directory) != os::kOk) {
      SetMessage("Can't make directory");
      console::Wait(1000);
      settings.dataPath.clear();
    } else {
      SetMessage(settings.dataPath + " created");
      console::Wait(750);
    }
    CloseMessage();
  }
  // A failure leaves the directory where it is.
  os::IgnoreFailure(os::ChangeDirectory(settings.startDirectory));
}

// The data file is looked for in the data path from now on.
void DropDataFileDirectory(std::string& dataFileName) {
  if (dataFileName == "]") return;
  const size_t slash = dataFileName.rfind('/');
  if (slash != std::string::npos) dataFileName.erase(0, slash + 1);
}

}  // namespace

void ChangeFileOptions(std::string& dataFileName) {
  const TextWindowBounds callerWindow = textWindow;
  const uint8_t callerTextAttr = console::TextAttr();
  optionsWindow.Open();
  optionsWindow.Draw();
  console::GotoXY(1, 1);
  CursorOn();
  ShowPath();

  settings.dataPath = ReadPath();
  if (!settings.dataPath.empty() && settings.dataPath.back() != '/') settings.dataPath += '/';
  // Cutting the path would name another directory.
  if (settings.dataPath.size() > kConfigPathCapacity) {
    ShowMessageAndWait(kInvalidPathText);
    settings.dataPath.clear();
  }
  if (!settings.dataPath.empty()) CheckDataPath();
  DropDataFileDirectory(dataFileName);

  optionsWindow.Done();
  CursorOff();
  SetTextWindow(callerWindow.left, callerWindow.top, callerWindow.right, callerWindow.bottom);
  console::SetTextAttr(callerTextAttr);
}
