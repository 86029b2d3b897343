// Reads the includes of every source file under a src/ tree and fails when
// one points up the stack of layers, when files include each other in a
// circle (a .cpp and its .h count as one module), or when a file other than
// the terminal backend includes curses.
//
//   check_layers SRC_DIR
//
// Prints every fault found and exits 1 when there is one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders each folder may include from, besides its own. Everything
// not listed here is no folder of the system and is refused.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"core", {}},
    {"screen", {"core"}},
    {"log", {"core", "screen"}},
    {"food", {"core", "screen"}},
    {"settings", {"core", "screen"}},
    {"calculator", {"core", "screen"}},
    {"lists", {"core", "screen", "log", "food"}},
    {"reports", {"core", "screen", "log", "settings"}},
    {"app", {"core", "screen", "log", "food", "settings", "calculator", "lists", "reports"}},
    {"idxbld", {"core", "screen", "food"}},
    {"install", {"core", "screen", "food"}},
    {"foodfind", {"core", "screen", "food"}},
    {"export", {"core", "screen", "log"}},
};

// The one file that may talk to the terminal library.
constexpr std::string_view kTerminalBackend = "core/terminal_backend.cpp";

bool IsCursesHeader(std::string_view header) {
  return header == "curses.h" || header == "ncurses.h" || header == "term.h" || header.starts_with("ncursesw/") ||
         header.starts_with("ncurses/");
}

struct Include {
  std::string header;
  bool quoted = false;
  int line = 0;
};

std::vector<Include> ReadIncludes(const fs::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos || text.compare(start, 1, "#") != 0) continue;
    const size_t word = text.find_first_not_of(" \t", start + 1);
    if (word == std::string::npos || text.compare(word, 7, "include") != 0) continue;
    const size_t open = text.find_first_of("\"<", word + 7);
    if (open == std::string::npos) continue;
    const char close = text[open] == '"' ? '"' : '>';
    const size_t end = text.find(close, open + 1);
    if (end == std::string::npos) continue;
    includes.push_back({text.substr(open + 1, end - open - 1), text[open] == '"', line});
  }
  return includes;
}

std::string FolderOf(std::string_view relative) { return std::string(relative.substr(0, relative.find('/'))); }

// "log/data_file.cpp" and "log/data_file.h" are the module "log/data_file".
std::string ModuleOf(const std::string& relative) { return relative.substr(0, relative.rfind('.')); }

struct Checker {
  fs::path root;
  std::vector<std::string> faults;
  std::map<std::string, std::set<std::string>> moduleEdges;

  void Fault(const std::string& where, int line, const std::string& what) {
    faults.push_back(where + ":" + std::to_string(line) + ": " + what);
  }

  void CheckFile(const fs::path& path) {
    const std::string relative = fs::relative(path, root).generic_string();
    const std::string folder = FolderOf(relative);
    const auto allowed = kMayInclude.find(folder);
    if (allowed == kMayInclude.end()) {
      Fault(relative, 0, "the folder " + folder + " has no place in the layers");
      return;
    }
    for (const Include& include : ReadIncludes(path)) {
      if (!include.quoted) {
        if (IsCursesHeader(include.header) && relative != kTerminalBackend)
          Fault(relative, include.line, "includes <" + include.header + ">: only " + std::string(kTerminalBackend) +
                                            " talks to the terminal library");
        continue;
      }
      if (IsCursesHeader(include.header) && relative != kTerminalBackend)
        Fault(relative, include.line, "includes \"" + include.header + "\" outside the terminal backend");
      if (!fs::exists(root / include.header)) continue;  // not a file of the system
      const std::string target = FolderOf(include.header);
      if (target != folder && !allowed->second.contains(target))
        Fault(relative, include.line, "includes " + include.header + ": " + folder + " may not use " + target);
      const std::string from = ModuleOf(relative), to = ModuleOf(include.header);
      if (from != to) moduleEdges[from].insert(to);
    }
  }

  // Depth-first search; a module met again while on the path closes a circle.
  void FindCycles() {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    auto visit = [&](auto&& self, const std::string& module) -> void {
      state[module] = 1;
      path.push_back(module);
      for (const std::string& next : moduleEdges[module]) {
        if (state[next] == 1) {
          auto at = std::find(path.begin(), path.end(), next);
          std::string circle;
          for (auto it = at; it != path.end(); ++it) circle += *it + " -> ";
          circle += next;
          if (reported.insert(circle).second) faults.push_back("files include each other: " + circle);
        } else if (state[next] == 0) {
          self(self, next);
        }
      }
      path.pop_back();
      state[module] = 2;
    };
    std::vector<std::string> modules;
    for (const auto& [module, edges] : moduleEdges) modules.push_back(module);
    for (const std::string& module : modules)
      if (state[module] == 0) visit(visit, module);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_layers SRC_DIR\n");
    return 2;
  }
  Checker checker;
  checker.root = fs::path(argv[1]);
  std::error_code error;
  if (!fs::is_directory(checker.root, error)) {
    std::fprintf(stderr, "check_layers: %s is not a directory\n", argv[1]);
    return 2;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(checker.root)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) checker.CheckFile(file);
  checker.FindCycles();
  for (const std::string& fault : checker.faults) std::printf("%s\n", fault.c_str());
  if (!checker.faults.empty()) return 1;
  std::printf("check_layers: %zu files, every include points down\n", files.size());
  return 0;
}
