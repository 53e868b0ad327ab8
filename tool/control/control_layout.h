#pragma once
// The control screen on the screen: its window with dividers and the direction diagram, the lamp
// column, the soft keys and step buttons with their shadows, the target and actual-position fields,
// and which key or button a mouse press hits.
#include <cstdint>
#include <optional>
#include <string_view>

#include "textkit/window.h"

namespace tool {

// Soft keys by their entry in the key table (entry 5 is empty and never drawn).
enum ControlKey : int {
  kJogLeftKey = 0,
  kJogRightKey = 1,
  kLeftOnlyKey = 2,
  kRightOnlyKey = 3,
  kDirectKey = 4,
  kTargetInputKey = 6,
  kActualPositionKey = 7,
  kAdjustKey = 8,
  kStatusReleaseKey = 9,
  kAutomaticKey = 10,
  kLeaveKey = 11,
};

// Builds the screen in a new window, made active; empty when the window cannot be made.
textkit::ScopedWindow ControlScreenBuild();

// Lamp k shows "██" while status bit k is set; the lamp cells keep their colours.
void ShowLamps(std::uint8_t status);

// A soft key's label in col_notice while its action runs, in col_field otherwise.
void ShowSoftKey(int key, bool pressed);
// The soft key whose label covers the absolute cell.
std::optional<int> SoftKeyAt(int column, int row);

// The step buttons «, <, >, » by index 0..3 and the target step each makes.
int StepButtonDelta(int button);
void ShowStepButton(int button, bool pressed);
std::optional<int> StepButtonAt(int column, int row);

void ShowTargetPosition(int target);
// The actual-position field: a position, or "---" when it is not known.
void ShowActualPosition(int position);
void ShowActualPositionUnknown();

// Fills cells ending at last_column of the row with '_' and writes digits right-aligned over them.
void ShowDigitField(int row, int last_column, int cells, std::string_view digits);

}  // namespace tool
