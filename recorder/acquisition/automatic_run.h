#pragma once
// The endless test run of random positionings: the controller's position count, a new random
// target, the move and its end, the recorded curve into K1 and its plots, a pause, and again, until
// the user presses Esc or the left mouse button or an exchange fails.
#include <cstdint>
#include <optional>

#include "recorder/acquisition/automatic_run_view.h"
#include "recorder/acquisition/curve_receive.h"
#include "recorder/acquisition/move_review.h"

namespace recorder::acquisition {

// The run-time's generator: state x 214013 + 2531011, giving bits 16 to 30 of the new state.
class RunTimeRandom {
 public:
  int Next();

 private:
  std::uint32_t state_ = 1;  // never reseeded: every program run draws the same sequence
};

// What the run keeps from one run to the next for the whole program run.
struct AutomaticRunState {
  int pause_seconds = 5;
  int previous_target = 0;
  RunTimeRandom random;
};

struct AutomaticRunSetup {
  const ReceiveSetup& receive;  // the address character, the receive's texts and windows
  const AutomaticTexts& texts;
  AutomaticRunView& view;
  const MoveReview* review = nullptr;  // the figures, limits and log of each move; none: not looked at
};

// 1 when the user stopped the run, 0 when it was cancelled in the pause dialog or ended by an error
// or a broken limit (after its box). With a move log, its summary is written at the run's end.
int AutomaticRun(controller::CurveRecord& k1, AutomaticRunState& state, const AutomaticRunSetup& setup);

// --- the run's exchanges with the controller ------------------------------------------------

// The status byte that completes an acknowledgement (the first with the acknowledgement bit clear
// after one with it set), or nothing after the run's box.
std::optional<std::uint8_t> AckWait(const AutomaticRunSetup& setup);
// The target's tagged digits, units first, each acknowledged. 0 after a failure (its box shown).
int SendTarget(int target, const AutomaticRunSetup& setup);
// Status bytes until one says in position (1) or failed (0 after the box); 0 also for Esc.
int MoveWait(const AutomaticRunSetup& setup);

}  // namespace recorder::acquisition
