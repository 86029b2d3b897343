/*
 * Gives each test a fresh headless console and can fill its screen.
 */
#include "support/headless_screen.h"

#include <memory>

void HeadlessScreenTest::SetUp() {
  auto backend = std::make_unique<console::HeadlessBackend>();
  // Taken before the move empties backend; keys() dereferences it.
  backend_ = backend.get();
  console::InstallBackend(std::move(backend));
}

void HeadlessScreenTest::TearDown() { console::InstallBackend(std::make_unique<console::HeadlessBackend>()); }

void HeadlessScreenTest::FillPattern() {
  auto& video = console::VideoMemory();
  for (int i = 0; i < console::kVideoBytes; i += 2) {
    // Cell 27 gets 'b' with attribute 27.
    video[i] = static_cast<uint8_t>('a' + (i / 2) % 26);
    video[i + 1] = static_cast<uint8_t>((i / 2) % 128);
  }
}
