/*
 * Lists the *.DAT files of the data path in a framed pop-up and lets the user pick one with the
 * arrows. ChooseDataFile drives it: a first search only counts, and a second one, made after the
 * frame is drawn, builds the list and prints its first 11 names. The names hang in a ring closed
 * by head; top is the entry on the first line, current the highlighted one. Done frees the ring,
 * so Select copies the picked name out before that.
 */
#include "screen/file_picker.h"

#include "core/console.h"
#include "core/format.h"
#include "core/memory.h"
#include "core/os.h"
#include "screen/message_box.h"
#include "screen/screen.h"
#include "screen/user_settings.h"

FilePicker filePicker;

namespace {

constexpr size_t kMaxNameLength = 79;

std::string Shown(const std::string& name) { return TruncateText(name, FilePicker::kShownLength); }

}  // namespace

void FilePicker::Init(int left, int topRow) {
  PopupMenu::InitKeepSelection(left, topRow, left + 19, topRow + 12);
  count = 0;
  selection = 0;
  // An empty list is head linked to itself; meeting &head from either side means the end of the
  // names.
  head.next = head.prev = &head;
  top = current = &head;
  SetTextWindow(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
}

void FilePicker::Draw() {
  SaveBackground();
  currentAttr = settings.colors.menus;
  std::string horizontal(19, frame::kDoubleHorizontal);
  std::string middle = frame::kDoubleVertical + std::string(19, ' ') + frame::kDoubleVertical;
  PutText(x1, y1, frame::kDoubleTopLeft + horizontal + frame::kDoubleTopRight);
  for (int row = y1 + 1; row <= y1 + kLines; ++row) PutText(x1, row, middle);
  PutText(x1, y1 + kLines + 1, frame::kDoubleBottomLeft + horizontal + frame::kDoubleBottomRight);
  currentAttr = settings.colors.shadows;
  PaintShadow(x1 - 2, y1 + 1, x2 - 2, y2 + 1);
}

int FilePicker::Fill(bool show) {
  count = 0;
  outOfMemory = false;
  if (!settings.dataPath.empty()) {
    // The whole path or nothing: a shortened path would be another place.
    std::string directory = settings.dataPath;
    // A trailing slash goes, so "/diet/" becomes "/diet", but "/" alone stays the root.
    if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
    // A data path that cannot be entered lists the start directory.
    os::IgnoreFailure(os::ChangeDirectory(directory));
  }
  os::SearchState search;
  std::string name;
  currentAttr = settings.colors.menus;
  for (os::Status error = os::FindFirst("*.DAT", os::kPlainFiles, search, name); error == os::kOk;
       error = os::FindNext(search, name)) {
    if (show) {
      auto* entry = memory::New<FileEntry>();
      if (entry == nullptr) {
        outOfMemory = true;
        break;
      }
      entry->name = name;
      // Linking in before head appends, so the list keeps the order of the search.
      entry->next = &head;
      entry->prev = head.prev;
      head.prev->next = entry;
      head.prev = entry;
    }
    ++count;
    // count is already raised here: name 1 lands on row y1 + 1, name 11 on the last line, and
    // later names wait for scrolling.
    if (show && count < 12) PutText(x1 + 2, y1 + count, Shown(name));
  }
  os::IgnoreFailure(os::ChangeDirectory(settings.startDirectory));
  return count;
}

void FilePicker::Select(std::string& name, bool& chosen) {
  // Files can vanish between the counting search and this one; an empty list then answers like
  // Esc.
  if (head.next == &head) {
    name.clear();
    chosen = true;
    return;
  }
  line = 1;
  Highlight(1, 1);
  top = current = head.next;
  for (;;) {
    // Non-zero on entry makes Enter end the reading as Esc does.
    KeyCode key = 1;
    int dRow = 0, dCol = 0;
    if (!ReadNavKey(key, dRow, dCol)) {
      name = CodeChar(key) == key::kEsc ? std::string() : current->name;
      chosen = true;
      return;
    }
    if (dRow == 0) {
      // An extended key that is no up or down arrow, such as the left arrow, comes back as the
      // character 0.
      name = std::string(1, static_cast<char>(IsExtended(key) ? 0 : CodeChar(key)));
      chosen = false;
      return;
    }
    int old = line;
    line += dRow;
    if (dRow > 0) {
      if (current->next != &head)
        current = current->next;
      else
        line = old;
    } else {
      if (current->prev != &head)
        current = current->prev;
      else
        line = old;
    }
    if (line < 1) {
      ScrollUp();
      line = 1;
      old = 2;
    } else if (line > kLines) {
      ScrollDown();
      line = kLines;
      old = kLines - 1;
    }
    Highlight(old, line);
  }
}

void FilePicker::RedrawLine(int listLine, const FileEntry& entry) {
  currentAttr = settings.colors.menuHighlight;
  PutText(x1 + 1, y1 + listLine, " " + PadRight(Shown(entry.name), 18));
}

void FilePicker::ScrollUp() {
  if (top->prev == &head) return;
  top = top->prev;
  CursorOn();
  console::GotoXY(1, 1);
  // Bits 4 to 6 of the attribute are the background, so 0x1F gives 1.
  console::SetTextBackground((settings.colors.menuHighlight >> 4) & 0x07);
  console::InsertLine();
  RedrawLine(1, *top);
}

// The line end written on the last line scrolls the window up. Select has already moved current,
// which is therefore the entry for the freed line.
void FilePicker::ScrollDown() {
  top = top->next;
  CursorOn();
  console::GotoXY(18, kLines);
  console::SetTextBackground((settings.colors.menuHighlight >> 4) & 0x07);
  console::WriteLineEnd();
  RedrawLine(kLines, *current);
}

void FilePicker::FreeEntries() {
  FileEntry* entry = head.next;
  // The null test covers a picker that was never initialised, whose head has no links yet.
  while (entry != nullptr && entry != &head) {
    FileEntry* next = entry->next;
    memory::Delete(entry);
    entry = next;
  }
  head.next = head.prev = &head;
}

void FilePicker::Done() {
  FreeEntries();
  PopupMenu::Done();
  // Scrolling showed the cursor; the screens under the picker have none.
  CursorOff();
}

void ChooseDataFile(std::string& name, bool& chosen) {
  filePicker.Init(5, 5);
  if (filePicker.Fill(false) > 0) {
    filePicker.Draw();
    filePicker.Fill(true);
    if (filePicker.OutOfMemory()) {
      // A list short of names would hide files that are there; nothing is
      // picked, as after Esc.
      filePicker.Done();
      ShowMessageAndWait("Out of memory");
      name.clear();
      chosen = true;
      return;
    }
    filePicker.Select(name, chosen);
    name = TruncateText(name, kMaxNameLength);
  } else {
    name.clear();
    chosen = false;
  }
  filePicker.Done();
}
