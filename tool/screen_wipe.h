#pragma once

namespace tool {

// The closing effect: the upper half slides down and the lower half up toward row 12 until the
// whole screen is blank.
void ScreenWipe();

}  // namespace tool
