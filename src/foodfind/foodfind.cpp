#include "foodfind/foodfind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cp437.h"
#include "core/os.h"
#include "food/food_database.h"
#include "food/food_keys.h"
#include "food/food_record.h"
#include "food/food_search.h"

namespace {

constexpr std::string_view kUsage = "usage: foodfind [--dir DIR] TEXT...\n";

struct Invocation {
  std::string directory;  // empty: the current one
  std::string text;       // the words, joined by blanks
};

// Nothing for a usage error.
std::optional<Invocation> Parse(std::span<const std::string_view> arguments, bool& help) {
  Invocation invocation;
  bool optionsEnded = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool option = !optionsEnded && argument.size() > 1 && argument[0] == '-';
    if (!option) {
      if (!invocation.text.empty()) invocation.text += ' ';
      invocation.text += argument;
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      help = true;
    } else if (argument == "--dir" && i + 1 < arguments.size()) {
      invocation.directory = arguments[++i];
    } else if (argument.starts_with("--dir=") && argument.size() > 6) {
      invocation.directory = argument.substr(6);
    } else {
      return std::nullopt;
    }
  }
  if (invocation.text.empty()) return std::nullopt;
  return invocation;
}

// The food files open and their keys loaded, for one search; the program's
// state is given back and the directory restored at the end.
class OpenFoodFiles {
 public:
  OpenFoodFiles() : previousDirectory_(os::CurrentDirectory()) {}
  ~OpenFoodFiles() {
    FreeKeys();
    CloseFoodFile(foodDatabase.records);
    // Only a test runs on after this; a directory that went away stays left.
    if (changedDirectory_ && !previousDirectory_.empty()) os::IgnoreFailure(os::ChangeDirectory(previousDirectory_));
  }
  OpenFoodFiles(const OpenFoodFiles&) = delete;
  OpenFoodFiles& operator=(const OpenFoodFiles&) = delete;

  // Empty when the files are ready, else the message that says why not.
  std::string Open(const std::string& directory) {
    if (!directory.empty()) {
      if (os::ChangeDirectory(directory) != os::kOk) return "Can't open food data file (no directory " + directory + ")";
      changedDirectory_ = true;
    }
    // The messages of the main program, less its "Press any key".
    if (OpenFoodFile(foodDatabase.records) != os::kOk) return "Can't open food data file. Program terminating.";
    switch (LoadKeys()) {
      case KeyLoadResult::kLoaded: return {};
      case KeyLoadResult::kCannotOpen: return "Can't open key files";
      case KeyLoadResult::kOutOfMemory: return "Out of memory";
      case KeyLoadResult::kDamaged: break;
    }
    return "Key file error. Run idxbld";
  }

 private:
  std::string previousDirectory_;
  bool changedDirectory_ = false;
};

}  // namespace

int RunFoodfind(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err) {
  bool help = false;
  const std::optional<Invocation> invocation = Parse(arguments, help);
  if (help) {
    out << kUsage
        << "Lists the foods that a search for TEXT finds in FOOD.NTX, in the order of the\n"
           "pick list, one a line as NAME | COMMENT. The food files are those of the\n"
           "current directory, or of DIR.\n"
           "Exit status: 0 found, 1 nothing found, 2 usage error or unusable food files.\n";
    return kFoodfindFound;
  }
  if (!invocation) {
    err << kUsage;
    return kFoodfindCannotSearch;
  }

  OpenFoodFiles files;
  if (const std::string failure = files.Open(invocation->directory); !failure.empty()) {
    err << failure << '\n';
    return kFoodfindCannotSearch;
  }
  const std::vector<uint16_t> matches = SearchFoods(invocation->text);
  if (matches.empty()) {
    err << "Food not found\n";
    return kFoodfindNotFound;
  }
  std::string listing;
  for (uint16_t n : matches) {
    FoodRecord record;
    if (ReadFoodRecord(foodDatabase.records, n, record) != os::kOk) {
      err << "Food records are not available\n";
      return kFoodfindCannotSearch;
    }
    listing += cp437::ToUtf8(record.name) + " | " + cp437::ToUtf8(record.comments) + "\n";
  }
  out << listing;
  return kFoodfindFound;
}
