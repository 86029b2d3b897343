// A window that stays on the screen while other commands run: the
// calculator's display. Whoever redraws the screen under it takes it down
// first and puts it back afterwards, through OverlayOff; the screens below
// the calculator know it only through this interface.
#pragma once

class Overlay {
 public:
  virtual ~Overlay() = default;
  // Open: on the screen, or taken down for a moment by a redraw.
  virtual bool IsActive() const = 0;
  // On the screen now.
  virtual bool IsShown() const = 0;
  // The last screen row it covers.
  virtual int Bottom() const = 0;
  // The screen under it comes back / it is drawn over the screen as it is.
  virtual void TakeDown() = 0;
  virtual void PutBack() = 0;
};

// The program's overlay (none until one is registered).
void SetOverlay(Overlay* overlay);
Overlay* CurrentOverlay();
// An overlay is registered and open.
bool OverlayActive();

// For its lifetime the overlay is off the screen: taken down when it is
// shown, and put back at the end when this guard took it down and it is
// still open (a guard inside another leaves it to the outer one). With
// fromRow, only an overlay that reaches down to that row is taken down.
class OverlayOff {
 public:
  explicit OverlayOff(int fromRow = 1);
  ~OverlayOff();
  OverlayOff(const OverlayOff&) = delete;
  OverlayOff& operator=(const OverlayOff&) = delete;

  // Whether this guard took the overlay down.
  bool TookDown() const { return tookDown_; }
  // Shows the overlay again for a moment (a key read under a zoomed list)
  // and takes it down again.
  void PutBackForNow();
  void TakeDownAgain();

 private:
  bool tookDown_ = false;
};
