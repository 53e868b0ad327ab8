#pragma once
// The ramp-parameter screen (QTAM build): speeds, lag distance, control at ramp release, settling
// time, switch-off mode and standstill factor of the working ramp block, with the kv-factor that
// follows from them; load, save, receive and send from its function keys.

namespace tool {

// Runs the screen until Esc. The first run in a session builds it; later runs show it again as it
// was left.
void RampEditorRun();

}  // namespace tool
