// Where the device commands, the automatic run and the zoom join the main loop. Their keys are
// already drawn, pressed and released as the loop does for every action; what each one does
// between press and release is added here as it is built (recorder/commands/ for the ramp
// dialog, jog and reset, the automatic run beside the curve receive, the zoom beside the plots).
#include "recorder/main_loop_actions.h"

namespace recorder::commands {

void ZoomView(LoopState&, PlotKind) {}

void RampParameters(LoopState&) {}

void ControllerReset(LoopState&) {}

void JogLeft(LoopState&) {}

void JogRight(LoopState&) {}

void AutomaticRun(LoopState&) {}

// Until the ramp read exists the link is started as the QTEM build starts it, without it.
int RampReadAtStart(LoopState&) { return 1; }

}  // namespace recorder::commands
