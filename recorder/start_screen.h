#pragma once
// The recorder's start screen in graphics mode: background, top and bottom bars with the banner,
// the right-hand panel with its titled panels and the legend, and the soft keys. Until the main
// loop takes over, the program shows this screen until Esc.
#include "recorder/profile.h"

namespace recorder {

// Draws the start screen (without the plot panels, which the curve plots draw) in the current
// language; soft keys 11 and 12 only in a build that has them.
void DrawStartScreen(const RecorderProfile& profile);

// Starts graphics and the mouse, draws the start screen with the hand pointer and waits for Esc;
// then back to text coordinates with the pointer hidden. 0 when graphics could not start, else 1.
int ShowStartScreen(const RecorderProfile& profile);

}  // namespace recorder
