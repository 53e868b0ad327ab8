#include "recorder/commands/dialog_buttons.h"

#include "recorder/display/graphics_layer.h"

namespace recorder::commands {

bool StrictlyInside(const Button& b, int x, int y) {
  return ScaleX(b.x) < x && x < ScaleX(b.x + b.w) && ScaleY(b.y) < y && y < ScaleY(b.y + b.h);
}

std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (StrictlyInside(buttons[i], x, y)) return i;
  return std::nullopt;
}

void ShowPressed(Button button, bool down) {
  button.state = down ? kButtonDown : kButtonUp;
  GButton(button);
}

}  // namespace recorder::commands
