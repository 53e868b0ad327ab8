#include "tool/control/control_state.h"

#include "tool/session.h"

namespace tool {

ControlState& Control() { return Session().control; }

int ControlRandom() {
  std::uint32_t& state = Control().random_state;
  state = state * 22695477u + 1u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

}  // namespace tool
