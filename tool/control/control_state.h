#pragma once
// What the control screen keeps for the program run: the target, the controller's position count
// and mode, the last status byte, the automatic run's pause and previous target, and the run-time
// random generator the automatic run draws from.
#include <cstdint>

namespace tool {

struct ControlState {
  std::uint16_t target_position = 1;  // set to 1 again each time the screen opens
  std::uint16_t position_count = 900;
  std::uint16_t mode_char = 0x1F;
  std::uint16_t status = 0;
  std::uint16_t pause_seconds = 5;
  bool automatic_active = false;
  std::uint16_t previous_automatic_target = 0;
  std::uint32_t random_state = 1;  // never reseeded
};

// The state of the active ToolSession (tool/session.h).
ControlState& Control();

// The run-time generator: state × 22695477 + 1, giving bits 16 to 30 of the new state (0..32767).
int ControlRandom();

}  // namespace tool
