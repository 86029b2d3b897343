// The commands that the menu bar and the main key loop share. Their code
// lives in the subsystems that own them; the program registers each one
// at start-up, so the menus do not depend on those subsystems.
#pragma once

#include <cstdint>

enum class Command : uint8_t {
  EnterFood,
  ShowMeals,
  ShowDays,
  ShowWeeks,
  Zoom,
  Highlight,
  LoadFile,
  SaveFile,
  SaveAs,
  FileOptions,
  OperatingSystem,
  Directory,
  Quit,
  EditDatabase,
  Calculator,
  Print,
  ChangeDate,
  ChangeColors,
  SaveOptions,
  LeaveProgram,  // the quit question, then exit status 0
  Count
};

using CommandHandler = void (*)();

void SetCommandHandler(Command command, CommandHandler handler);
// Runs the command; one that has no handler yet does nothing.
void RunCommand(Command command);
bool HasCommandHandler(Command command);
