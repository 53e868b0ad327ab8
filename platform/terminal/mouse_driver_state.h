#pragma once
// The mouse as a DOS mouse driver keeps it: the current buttons and position, and for each button
// the presses counted since the last press query with the place of the last one. Positions are in
// driver units, 8 per text cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/terminal/terminal.h"

namespace platform {

class MouseDriverState {
 public:
  static constexpr int kUnitsPerCell = 8;
  static constexpr std::size_t kSavedStateSize = 18;

  // Button 0 is the left one, 1 the right one; col and row are text cells.
  void Press(int button, int col, int row) { PressAt(button, col * kUnitsPerCell, row * kUnitsPerCell); }
  void Release(int button, int col, int row) { ReleaseAt(button, col * kUnitsPerCell, row * kUnitsPerCell); }
  void MoveTo(int col, int row) { SetPosition(col * kUnitsPerCell, row * kUnitsPerCell); }
  // The same at a position in driver units (pixels in a graphics mode).
  void PressAt(int button, int x, int y);
  void ReleaseAt(int button, int x, int y);

  MouseStatusInfo Status() const { return status_; }
  MousePressInfo TakePresses(int button);  // the counter restarts from 0
  void SetPosition(int x, int y);

  void Save(std::span<std::uint8_t> into) const;
  void Restore(std::span<const std::uint8_t> from);

 private:
  static int BitOf(int button) { return button == 1 ? 2 : 1; }

  MouseStatusInfo status_{};
  std::array<MousePressInfo, 2> presses_{};
};

}  // namespace platform
