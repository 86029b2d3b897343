/*
 * Keeps one function pointer per command in a table indexed by the enum value; a slot stays null
 * until SetCommandHandler fills it.
 */
#include "screen/commands.h"

#include <array>
#include <cstddef>

namespace {

std::array<CommandHandler, static_cast<size_t>(Command::Count)> handlers{};

}  // namespace

void SetCommandHandler(Command command, CommandHandler handler) { handlers[static_cast<size_t>(command)] = handler; }

void RunCommand(Command command) {
  if (auto handler = handlers[static_cast<size_t>(command)]) handler();
}

bool HasCommandHandler(Command command) { return handlers[static_cast<size_t>(command)] != nullptr; }
