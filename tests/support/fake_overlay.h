// An overlay that stands in for the calculator's display in the tests of
// the screens under it: it notes what is done to it, with a note of the
// caller's choosing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "screen/overlay.h"

class FakeOverlay final : public Overlay {
 public:
  FakeOverlay() { SetOverlay(this); }
  ~FakeOverlay() override { SetOverlay(nullptr); }
  FakeOverlay(const FakeOverlay&) = delete;
  FakeOverlay& operator=(const FakeOverlay&) = delete;

  bool IsActive() const override { return active; }
  bool IsShown() const override { return shown; }
  int Bottom() const override { return 5; }
  void TakeDown() override {
    shown = false;
    calls.push_back("down" + Note());
  }
  void PutBack() override {
    shown = true;
    calls.push_back("back" + Note());
  }
  // Opened and on the screen.
  void Open() { active = shown = true; }

  bool active = false;
  bool shown = false;
  std::vector<std::string> calls;
  std::function<std::string()> note;

 private:
  std::string Note() const { return note ? note() : std::string(); }
};
