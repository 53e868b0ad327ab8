#pragma once
// The recorder's start screen in graphics mode: background, top and bottom bars with the banner,
// the right-hand panel with its titled panels and the legend, and the soft keys.
#include "recorder/profile.h"

namespace recorder {

// Draws the start screen (without the plot panels, which the curve plots draw) in the current
// language; soft keys 11 and 12 only in a build that has them.
void DrawStartScreen(const RecorderProfile& profile);

}  // namespace recorder
