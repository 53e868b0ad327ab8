#pragma once
// What the recorder's dialogs do alike: the button a press lies on, a button drawn pressed or up,
// and the frame of a value field.
#include <cstddef>
#include <optional>
#include <span>

#include "recorder/display/widgets.h"

namespace recorder::commands {

// The first button whose face holds the pixel position.
std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y);
// Draws a copy of the button in the given state.
void ShowPressed(Button button, bool down);
// The frame of a value field between the virtual corners: yellow, or light grey in the two-colour
// look, which has no other colour.
void FieldFrame(int x0, int y0, int x1, int y1);

}  // namespace recorder::commands
