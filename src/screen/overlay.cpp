/*
 * Holds the one registered overlay and a guard that hides it during a redraw.
 */
#include "screen/overlay.h"

namespace {
Overlay* registered = nullptr;
}  // namespace

void SetOverlay(Overlay* overlay) { registered = overlay; }
Overlay* CurrentOverlay() { return registered; }
bool OverlayActive() { return registered != nullptr && registered->IsActive(); }

OverlayOff::OverlayOff(int fromRow) {
  if (registered != nullptr && registered->IsShown() && fromRow <= registered->Bottom()) {
    registered->TakeDown();
    tookDown_ = true;
  }
}

OverlayOff::~OverlayOff() { PutBackForNow(); }

// tookDown_ stays set after this, so TakeDownAgain can hide the overlay again and the destructor
// can still show it at the end.
void OverlayOff::PutBackForNow() {
  if (tookDown_ && registered->IsActive() && !registered->IsShown()) registered->PutBack();
}

void OverlayOff::TakeDownAgain() {
  if (tookDown_ && registered->IsShown()) registered->TakeDown();
}
