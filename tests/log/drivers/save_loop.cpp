// Loads the log T.DAT of a directory and saves it again and again through
// the program's own save command, a meal of today added and taken away in
// turn, so that the saves alternate between two logs. The log tests kill
// it at random moments. Every message the save shows goes to stdout.
//
//   save_loop DIRECTORY SAVES   (SAVES 0: until killed)
// Exit status: 0 after the saves, 2 when the load failed, 3 when a save did.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/console.h"
#include "core/headless_backend.h"
#include "core/os.h"
#include "log/data_file.h"
#include "log/data_file_commands.h"
#include "log/diet_log.h"
#include "log/log_lists.h"
#include "log/totals.h"
#include "screen/message_box.h"
#include "screen/user_settings.h"

namespace {

constexpr const char* kToggleName = "Toggle";

// The meal the saves add and take away in turn.
void ToggleMeal() {
  LogRecord& today = mealLists[0];
  for (LogRecord* meal = today.next; meal != &today; meal = meal->next) {
    if (meal->meal.foodName.View() == kToggleName) {
      NoteMealChanged(*meal);
      UnlinkAndFree(meal);
      return;
    }
  }
  LogRecord* meal = NewLogRecord();
  if (meal == nullptr) std::exit(4);
  meal->kind = kMealEntry;
  meal->meal.foodName.Assign(kToggleName);
  meal->meal.calories = 95;
  meal->meal.fat = Real6(0.3);
  meal->meal.date = dietLog.today;
  meal->meal.portions = Real6(1);
  if (!LinkMealEntry(meal)) std::exit(4);
  NoteMealChanged(*meal);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_loop DIRECTORY SAVES\n");
    return 1;
  }
  const long saves = std::strtol(argv[2], nullptr, 10);
  auto backend = std::make_unique<console::HeadlessBackend>();
  backend->OnBlock([] {
    if (messageBox.IsOpen()) std::printf("%s\n", console::ScreenText(19, 12, 77).c_str());
    std::fflush(stdout);
  });
  console::InstallBackend(std::move(backend));
  if (os::ChangeDirectory(argv[1]) != os::kOk || !os::SetDate({2026, 3, 10})) return 1;
  settings.startDirectory = os::CurrentDirectory();
  dietLog.today = dietLog.workingDate = TodayDayNumber();

  std::string name = "T.DAT";
  if (LoadDataFile(name, true) != LoadResult::kDone) return 2;
  dietLog.fileName = name;
  for (long done = 0; saves == 0 || done < saves; ++done) {
    ToggleMeal();
    dietLog.modified = true;
    if (SaveDataFile(false) != SaveResult::kSaved) return 3;
  }
  return 0;
}
