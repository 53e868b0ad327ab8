#pragma once
// Which soft key a click or a key stands for: the tests the soft-key bars share.
#include <cstdint>

#include "recorder/display/widgets.h"

namespace recorder {

// Whether the pixel (x, y) lies strictly inside the button's face, as scaled to the mode.
bool ButtonHit(const Button& button, int pixel_x, int pixel_y);

// Whether a key is the button's hot key: a character key whose upper-case form is the upper-case
// form of the label's hot-key letter. Extended keys (function keys, arrows) never are.
bool HotkeyMatches(const Button& button, std::uint16_t key);

}  // namespace recorder
