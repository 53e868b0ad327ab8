#include "tool/control/control_state.h"

namespace tool {

ControlState& Control() {
  static ControlState state;
  return state;
}

void ResetControlScreen() { Control() = ControlState{}; }

int ControlRandom() {
  std::uint32_t& state = Control().random_state;
  state = state * 22695477u + 1u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace tool
