/*
 * Runs the install step and the installed commands as child processes through e2e::RunProgram, and
 * reads, writes and encodes the food files the tests compare.
 */
#include "installed_prefix.h"

#include <array>
#include <fstream>
#include <span>
#include <sstream>

#include "food/food_record.h"
#include "tmux_session.h"

namespace package_test {

bool InstallInto(const fs::path& prefix) {
  std::string output;
  return e2e::RunProgram({ZELVORA_CMAKE, "--install", kBuildDir.string(), "--prefix", prefix.string()}, &output) == 0;
}

Finished RunWith(const Environment& environment, const std::vector<std::string>& command) {
  // env carries out the removals before the assignments, so a HOME given in `environment` still
  // reaches the command.
  std::vector<std::string> full = {"env", "-u", "HOME", "-u", "XDG_DATA_HOME", "-u", "XDG_STATE_HOME", "-u", "ZELVORA_HOME"};
  for (const auto& [name, value] : environment) full.push_back(name + "=" + value);
  full.insert(full.end(), command.begin(), command.end());
  Finished run;
  run.status = e2e::RunProgram(full, &run.output);
  return run;
}

// A file that can't be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// `number` is the record's zero-based place in the file it will be appended to; the result keeps
// zero bytes, being built from iterators.
std::string UserFoodRecord(const std::string& name, uint16_t number) {
  FoodRecord record;
  record.name = name;
  record.comments = "1 bowl";
  record.calories = 250;
  record.sodium = 300;
  record.cholesterol = 20;
  record.origin = User;
  record.filePos = number;
  std::array<uint8_t, kFoodRecordSize> bytes{};
  EncodeFoodRecord(record, bytes);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace package_test
