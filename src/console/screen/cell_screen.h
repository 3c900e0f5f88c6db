// The screen layer on a cell grid: bytes placed into the cells of the console window at a
// cursor the layer tracks itself, with wrapping at the right edge and scrolling at the
// bottom, in the device's text attribute.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/screen/cell_device.h"
#include "console/screen/screen.h"

namespace console {

class CellScreen final : public Screen {
 public:
  // Takes the window once: later resizing or scrolling of the device does not move it.
  explicit CellScreen(CellDevice& device);

  // Blanks every row of the window (nothing outside it) and puts the cursor at its
  // top-left cell.
  void ClrScr() override;
  void BeginPlacing() override;
  // Runs of ordinary bytes go to the device with one StoreBytes per row segment; the
  // cells, wrap and scroll are those of placing the bytes one at a time.
  void PlaceBytes(const std::uint8_t* bytes, std::size_t count) override;
  // Moves the device cursor once and presents the result.
  void EndPlacing() override;
  // Before a wait for keys: the device presents what it may still owe the screen (a
  // terminal continued after a stop draws the window again).
  void DeliverHeld() override;

 private:
  // Stores up to `count` ordinary bytes from the cursor on, no further than the row's
  // last window column; returns how many it took (at least one).
  std::size_t StoreRun(const std::uint8_t* bytes, std::size_t count);
  // Wraps past the right edge, then scrolls while the cursor is below the window.
  void KeepInWindow();
  void ScrollWindowUp();

  CellDevice& device_;
  const Window window_;
  CellPosition cursor_;
};

}  // namespace console
