#pragma once
// What the recorder's dialogs do alike with their buttons: the hit of a press, and a button drawn
// pressed or up.
#include <cstddef>
#include <optional>
#include <span>

#include "recorder/display/widgets.h"

namespace recorder::commands {

// Whether the pixel position lies strictly inside the button's face.
bool StrictlyInside(const Button& button, int x, int y);
// The first button whose face holds the pixel position.
std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y);
// Draws a copy of the button in the given state.
void ShowPressed(Button button, bool down);

}  // namespace recorder::commands
