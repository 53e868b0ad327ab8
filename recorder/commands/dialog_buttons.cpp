/*
 * Finds the button under a position and draws buttons and field frames for the dialogs, keeping no
 * state of its own.
 */
#include "recorder/commands/dialog_buttons.h"

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/button_hit.h"

namespace recorder::commands {

// Where faces overlap, the lowest index wins.
std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (ButtonHit(buttons[i], x, y)) return i;
  return std::nullopt;
}

// Works on a copy, so constant button tables can be drawn pressed too.
void ShowPressed(Button button, bool down) {
  button.state = down ? kButtonDown : kButtonUp;
  GButton(button);
}

void FieldFrame(int x0, int y0, int x1, int y1) {
  graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(x0, y0, x1, y1),
                      plotkit::TwoColourLook() ? plotkit::kLightGrey : plotkit::kYellow);
}

}  // namespace recorder::commands
