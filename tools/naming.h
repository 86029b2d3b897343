// Delivered names from USDA descriptions.
//
// A USDA description is a list of parts ("Chicken, broilers or fryers,
// breast, meat only, cooked, roasted"). Each part is rewritten by fixed
// rules and given a weight:
//   0 what the food is (the first parts: "Chicken", "breast")
//   1 how it is prepared ("raw", "roasted", "canned")
//   2 other detail ("chopped", "with skin")
//   3 details that mostly tell similar foods apart (brand, grade, trim)
//   4 the usual case, said only when needed to tell foods apart
//     ("broilers or fryers", "meat only", "without salt")
// A name holds the parts of weight 0, then as many of the others, lightest
// first, as fit in 30 characters, in their original order; brands go last.
// Parts that would make the name too long are shortened with common
// abbreviations ("with" -> "w/", "chocolate" -> "choc.") or left out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace naming {

inline constexpr size_t kNameLimit = 30;

struct Part {
  std::string full;
  std::string brief;  // the abbreviated form; may equal full
  int weight = 2;
  int order = 0;      // place in the name
  std::string key;    // what the part means, to compare parts of two foods
};

struct Description {
  std::vector<Part> parts;
  bool branded = false;
};

// The parts of a USDA description of the given food group (code "0500").
Description Analyse(std::string_view longDesc, std::string_view groupCode);

// How the table builder moves a part when it tells foods apart.
enum Mark : int { kPlain = 0, kForced = 1, kDemoted = -1 };

// A name from the parts, in this order of preference: weight 0, weight 1
// (a forced one first), other forced parts, weights 2 and 3, demoted
// parts. Weight 4 comes in only when forced. A part that does not fit is
// shortened, and one that must be said is cut after its last word that
// fits. `marks` may be shorter than the parts (the rest are plain).
// `leftover` receives the brief forms of forced parts that did not fit, in
// name order.
std::string Compose(const Description& description, const std::vector<int>& marks,
                    std::vector<std::string>* leftover = nullptr, size_t limit = kNameLimit);

// Analyse and Compose with nothing forced.
std::string MakeName(std::string_view longDesc, std::string_view groupCode);

// Text helpers shared with the table builder.
std::string ToAscii(std::string_view text);
std::string Lower(std::string_view text);

}  // namespace naming
