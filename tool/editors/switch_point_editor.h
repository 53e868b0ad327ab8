#pragma once
// The switch-point screen (both builds): position and logic of the switch points L1, L2, R1 and R2
// of the working switch-point block; load, save, receive and send from its function keys.

namespace tool {

// Runs the screen until Esc. The first run in a session builds it; later runs show it again as it
// was left.
void SwitchPointEditorRun();

}  // namespace tool
