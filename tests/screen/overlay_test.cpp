/*
 * Drives OverlayOff guards over a fake overlay that logs "down" and "back", so the order and
 * number of calls can be compared exactly. A guard takes the shown overlay down when it is built
 * and puts it back when its scope ends, which is why the tests open inner scopes and compare after
 * them.
 */
#include "screen/overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_overlay.h"

namespace {

using Calls = std::vector<std::string>;

TEST(OverlayOffTest, TakesAShownOverlayDownAndPutsItBackWhenItEnds) {
  FakeOverlay overlay;
  { const OverlayOff closed; }
  EXPECT_EQ(overlay.calls, Calls{}) << "an overlay that is not open stays as it is";

  overlay.Open();
  {
    const OverlayOff outer;
    EXPECT_FALSE(overlay.shown);
    { const OverlayOff inner; }
    EXPECT_FALSE(overlay.shown) << "a guard inside another leaves the putting back to the outer one";
  }
  EXPECT_TRUE(overlay.shown);
  EXPECT_EQ(overlay.calls, (Calls{"down", "back"}));
}

TEST(OverlayOffTest, ARedrawBelowTheOverlayLeavesIt) {
  FakeOverlay overlay;  // covers rows 1 to 5
  overlay.Open();
  { const OverlayOff fromRow6(6); }
  { const OverlayOff fromRow5(5); }
  EXPECT_EQ(overlay.calls, (Calls{"down", "back"}));
}

TEST(OverlayOffTest, AnOverlayClosedWhileDownStaysOff) {
  FakeOverlay overlay;
  overlay.Open();
  {
    OverlayOff guard;
    guard.PutBackForNow();  // a key read under a zoomed list
    guard.TakeDownAgain();
    overlay.active = false;  // Esc closed it meanwhile
    // The log ends at the second "down": with active false, neither this call nor the guard's
    // destructor puts the overlay back.
    guard.PutBackForNow();
  }
  EXPECT_EQ(overlay.calls, (Calls{"down", "back", "down"}));
  EXPECT_FALSE(OverlayActive());
}

TEST(OverlayOffTest, WithoutARegisteredOverlayNothingHappens) {
  SetOverlay(nullptr);
  EXPECT_FALSE(OverlayActive());
  OverlayOff guard;
  guard.PutBackForNow();
  guard.TakeDownAgain();
  EXPECT_FALSE(guard.TookDown());
}

}  // namespace
