#pragma once
// The soft-key actions of the main loop, one function per action.
#include "recorder/main_loop_state.h"

namespace recorder {

// Runs the action of a key (0 .. 16, active); true when the user confirmed the end.
bool DispatchSoftKey(LoopState& state, int key);

// A curve just received into the slot: its parameter column, present, and alone in the plot panels.
void ShowReceived(LoopState& state, CurveSlot slot);

// F9: the figures window of the curves present; nothing when none is.
void ShowFigures(LoopState& state);

// The greeting after the start screen: the QTAM build reads the ramp parameters first and starts
// the link only when that succeeded; the QTEM build starts it at once.
void GreetController(LoopState& state);

// The actions whose work comes with the device commands, the automatic run and the zoom. Each key
// is pressed and released around its call by DispatchSoftKey (the zoom keys are not pressed);
// the body is where the work goes.
namespace commands {
void ZoomView(LoopState& state, PlotKind kind);  // the shown curve's plot enlarged
void RampParameters(LoopState& state);           // RampRead, RampDialog, LinkStart after result 1
void ControllerReset(LoopState& state);
void JogLeft(LoopState& state);
void JogRight(LoopState& state);
void AutomaticRun(LoopState& state);
// The ramp parameters read at start-up (QTAM build); 1 when they came.
int RampReadAtStart(LoopState& state);
}  // namespace commands

}  // namespace recorder
