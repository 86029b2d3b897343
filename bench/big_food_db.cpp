/*
 * Reads the delivered food records, groups them by the first comma-separated part of their names,
 * and writes a larger food file followed by its key files. Delivered records are copied first, in
 * order; the remaining places get foods drawn at random and renamed within their group. The groups
 * hold pointers into the vector of delivered records, so that vector must keep its size while
 * foods are being made. Failures travel back as text, and an empty string means success.
 */
#include "big_food_db.h"

#include <array>
#include <map>
#include <random>
#include <vector>

#include "core/os.h"
#include "food/food_record.h"
#include "idxbld/key_builder.h"

namespace {

// The comma-separated parts of a name, blanks around them dropped.
std::vector<std::string> NameParts(std::string_view name) {
  std::vector<std::string> parts;
  size_t p = 0;
  // The bound includes name.size(), so the last part, which no comma ends, goes through the same
  // steps. For "Beef, ground" the first pass ends at 4 and p becomes 5; the second ends at 12 and
  // p becomes 13, which stops the loop.
  while (p <= name.size()) {
    const size_t end = std::min(name.find(',', p), name.size());
    std::string_view part = name.substr(p, end - p);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    p = end + 1;
  }
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string name;
  for (const std::string& part : parts) {
    if (!name.empty()) name += ", ";
    name += part;
  }
  // The cut counts characters, not parts, so a long name may end in the middle of a part.
  return name.substr(0, kFoodNameLength);
}

std::string ReadDelivered(std::string_view directory, std::vector<FoodRecord>& records) {
  os::RecordFile file;
  if (!OpenFoodFile(file, std::string(directory) + "/" + std::string(kFoodFileName)).ok())
    return "no FOOD.NTX in " + std::string(directory);
  uint32_t count = 0;
  if (!CountFoodRecords(file, count).ok() || count == 0) return "the delivered FOOD.NTX holds no records";
  std::vector<uint16_t> numbers(count);
  for (uint32_t n = 0; n < count; ++n) numbers[n] = static_cast<uint16_t>(n);
  records.resize(count);
  std::vector<os::Status> statuses(count);
  ReadFoodRecords(file, numbers, records, statuses);
  // One unreadable record rejects the whole database.
  for (const os::Status& status : statuses)
    if (!status.ok()) return "the delivered FOOD.NTX cannot be read";
  return {};
}

// A food of the same kind as `model`: its first part, the rest taken from
// other foods of that first part; the values and the comment are the
// model's.
FoodRecord MixedFood(const FoodRecord& model, const std::vector<const FoodRecord*>& sameKind, std::mt19937& random) {
  FoodRecord food = model;
  std::vector<std::string> parts = NameParts(model.name);
  if (parts.empty()) return food;
  // The range needs a non-empty list; it holds because the caller passes the group the model
  // itself belongs to.
  std::uniform_int_distribution<size_t> pick(0, sameKind.size() - 1);
  std::vector<std::string> mixed{parts.front()};
  for (int donors = 0; donors < 2; ++donors) {
    const std::vector<std::string> other = NameParts(sameKind[pick(random)]->name);
    // The first donor can supply only the second part and the second donor only the third. Where a
    // donor's name is too short the model's own part is used, and if the model has none either,
    // the name stays shorter.
    const size_t at = 1 + static_cast<size_t>(donors);
    if (at < other.size()) mixed.push_back(other[at]);
    else if (at < parts.size()) mixed.push_back(parts[at]);
  }
  food.name = JoinParts(mixed);
  return food;
}

}  // namespace

std::string MakeBigFoodDatabase(std::string_view deliveredDirectory, std::string_view directory, uint32_t records) {
  std::vector<FoodRecord> delivered;
  if (std::string failure = ReadDelivered(deliveredDirectory, delivered); !failure.empty()) return failure;
  std::map<std::string, std::vector<const FoodRecord*>> kinds;
  for (const FoodRecord& food : delivered) {
    const std::vector<std::string> parts = NameParts(food.name);
    if (!parts.empty()) kinds[parts.front()].push_back(&food);
  }

  if (!os::DirectoryExists(directory) && !os::MakeDirectory(directory).ok())
    return "cannot make " + std::string(directory);
  os::RecordFile file;
  os::NameFile(file, std::string(directory) + "/" + std::string(kFoodFileName));
  if (!os::Create(file, 1).ok()) return "cannot create FOOD.NTX in " + std::string(directory);
  // The fixed seed makes repeated runs draw the same sequence.
  std::mt19937 random(20260101);
  // ReadDelivered fails on an empty file, so size() - 1 cannot wrap here.
  std::uniform_int_distribution<size_t> anyFood(0, delivered.size() - 1);
  std::vector<uint8_t> bytes(static_cast<size_t>(records) * kFoodRecordSize);
  for (uint32_t n = 0; n < records; ++n) {
    FoodRecord food;
    if (n < delivered.size()) {
      food = delivered[n];
    } else {
      const FoodRecord& model = delivered[anyFood(random)];
      const std::vector<std::string> parts = NameParts(model.name);
      food = parts.empty() ? model : MixedFood(model, kinds[parts.front()], random);
      food.origin = Factory;
    }
    // With the default 65,536 records the last number is 65,535, the largest a uint16_t holds.
    food.filePos = static_cast<uint16_t>(n);
    EncodeFoodRecord(food, std::span<uint8_t, kFoodRecordSize>(bytes.data() + n * kFoodRecordSize, kFoodRecordSize));
  }
  if (!os::WriteBlock(file, bytes).ok()) return "cannot write FOOD.NTX in " + std::string(directory);
  os::Close(file);

  // BuildKeyFiles takes no path and works in the current directory, so it is entered for the build
  // and left again before the result is examined, even when the build failed.
  const std::string back = os::CurrentDirectory();
  if (!os::ChangeDirectory(directory).ok()) return "cannot enter " + std::string(directory);
  const KeyBuildResult built = BuildKeyFiles();
  os::IgnoreFailure(os::ChangeDirectory(back));
  return built.ok() ? std::string() : built.failure;
}
