#pragma once
// The control screen's inputs: the target typed into its box or stepped by keys and by the step
// buttons held down, and the automatic run's pause. A target stays within the controller's
// positions and the three digits a target can have.
#include "textkit/input.h"

namespace tool {

// The box row and last column of the digit fields.
inline constexpr int kDigitFieldRow = 1;
inline constexpr int kDigitFieldLastColumn = 18;
inline constexpr int kTargetDigits = 3;

// 1 when a typed target was taken (0 is taken too), 0 after Esc, no digits or a refused target.
int TargetInput();
void TargetStep(int delta);
// A press on a step button: one step, then one after 6 ticks and one every tick after that while
// no other event comes.
void TargetStepHeld(int button, const textkit::Event& press);
// The pause of the automatic run in seconds, typed into its box (0 counts as 1).
void PauseInput();

}  // namespace tool
