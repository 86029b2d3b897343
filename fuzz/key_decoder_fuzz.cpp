// Arbitrary input to the key decoder: bytes from the terminal and keys the
// terminal recognised, each with the time since the one before. The
// decoder must take any of it; once the Esc window is over nothing is left
// half read, and after Clear the same input gives the same keys again.
//
// The input is pairs of bytes. A first byte below 80h is the gap in
// milliseconds and the second the byte that arrived. From 80h, bits 1 to 6
// are the gap and bit 0 with the second byte the offset of a terminal key
// from keymap::term::kFirst (which also reaches codes that are no key).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/keymap.h"
#include "scratch_directory.h"

namespace {

using fuzzing::Check;

bool SameKey(const console::KeyEvent& a, const console::KeyEvent& b) {
  return a.character == b.character && a.scan == b.scan && a.shifted == b.shifted;
}

// Feeds the input as the terminal backend does: a sequence whose deadline
// passes before the next input arrives is ended first. Gives the keys and
// the time of the last input.
std::vector<console::KeyEvent> Decode(keymap::KeyDecoder& decoder, std::span<const uint8_t> input, int64_t startMs,
                                      int64_t& lastMs) {
  std::vector<console::KeyEvent> keys;
  auto drain = [&] {
    while (auto key = decoder.Next()) keys.push_back(*key);
  };
  int64_t now = startMs;
  size_t fed = 0;
  for (; input.size() >= 2; input = input.subspan(2)) {
    const uint8_t head = input[0];
    const bool terminalKey = (head & 0x80) != 0;
    now += terminalKey ? (head >> 1) & 0x3F : head;
    const int code = terminalKey ? keymap::term::kFirst + (((head & 1) << 8) | input[1]) : input[1];
    if (auto deadline = decoder.Deadline(); deadline && now > *deadline) {
      decoder.Expire(*deadline + 1);
      drain();
    }
    decoder.Feed(code, now);
    ++fed;
    drain();
    // An input ends at most a pending Esc and an Alt combination, and
    // gives one key of its own.
    Check(keys.size() <= 3 * fed, "more keys than the input could give");
  }
  lastMs = now;
  decoder.Expire(now + keymap::kEscapeWindowMs + 1);
  drain();
  Check(!decoder.Deadline().has_value(), "a sequence is still pending after its window");
  Check(!decoder.HasKey(), "a key is left after all were taken");
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  keymap::KeyDecoder decoder;
  int64_t lastMs = 0;
  const std::vector<console::KeyEvent> keys = Decode(decoder, input, 0, lastMs);

  // A half-read sequence left behind, then forgotten.
  decoder.Feed(0x1B, lastMs + 1000);
  decoder.Feed('[', lastMs + 1000);
  decoder.Clear();
  Check(!decoder.HasKey() && !decoder.Deadline().has_value(), "Clear left something behind");
  int64_t ignored = 0;
  const std::vector<console::KeyEvent> again = Decode(decoder, input, lastMs + 2000, ignored);
  Check(again.size() == keys.size(), "the same input gave another number of keys after Clear");
  for (size_t i = 0; i < keys.size(); ++i) Check(SameKey(again[i], keys[i]), "the same input gave another key");
  return 0;
}
