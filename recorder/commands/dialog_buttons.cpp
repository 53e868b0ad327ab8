#include "recorder/commands/dialog_buttons.h"

#include "recorder/display/button_hit.h"

namespace recorder::commands {

std::optional<std::size_t> ButtonAt(std::span<const Button> buttons, int x, int y) {
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (ButtonHit(buttons[i], x, y)) return i;
  return std::nullopt;
}

void ShowPressed(Button button, bool down) {
  button.state = down ? kButtonDown : kButtonUp;
  GButton(button);
}

}  // namespace recorder::commands
