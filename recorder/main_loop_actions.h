#pragma once
// The soft-key actions of the main loop.
#include "recorder/main_loop_state.h"

namespace recorder {

// Runs the action of a key (0 .. 16, active); true when the user confirmed the end.
bool DispatchSoftKey(LoopState& state, int key);

// A curve just received into the slot: its parameter column, present, and alone in the plot panels.
void ShowReceived(LoopState& state, CurveSlot slot);

// F9: the figures window of the curves present; nothing when none is.
void OnFiguresKey(LoopState& state);

// The greeting after the start screen: the QTAM build reads the ramp parameters first and starts
// the link only when that succeeded; the QTEM build starts it at once.
void GreetController(LoopState& state);

}  // namespace recorder
