#pragma once
// What the recorder's dialogs do alike with their buttons: the button a press lies on, and a button
// drawn pressed or up.
#include <cstddef>
#include <optional>
#include <span>

#include "recorder/display/widgets.h"

namespace recorder::commands {

// The first button whose face holds the pixel position.
std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y);
// Draws a copy of the button in the given state.
void ShowPressed(Button button, bool down);

}  // namespace recorder::commands
