// Where placed bytes go: the cell grid of a console window, or a plain byte stream.
//
// Placing follows the console rules for one byte (wrap, scroll, control bytes 7, 8, 10,
// 13); a flush or an echo is bracketed by BeginPlacing/EndPlacing, which take the cursor
// from the console and give it back once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

class Screen {
 public:
  virtual ~Screen() = default;
  // Clears the console window and puts the cursor at its top-left cell.
  virtual void ClrScr() = 0;
  // Layer cursor := the console's cursor.
  virtual void BeginPlacing() = 0;
  // Places bytes at the layer cursor, one by one by the console rules.
  virtual void PlaceBytes(const std::uint8_t* bytes, std::size_t count) = 0;
  void PlaceByte(std::uint8_t b) { PlaceBytes(&b, 1); }
  // The console's cursor := the layer cursor; whatever was placed is now visible.
  virtual void EndPlacing() = 0;
  // A plain stream holds placed bytes back so that a run writes them in few calls; this
  // hands them on. Called before the program waits for input and in the exit steps.
  virtual void DeliverHeld() {}
};

}  // namespace console
