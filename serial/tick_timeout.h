#pragma once
// The driver's time-out, counted in timer ticks: the wait is over once more ticks than
// trunc(tenths x 1.82065) have passed. Ticks are summed step by step, so midnight (where the
// count starts again at 0) costs nothing.
#include <cstdint>

#include "platform/clock/clock.h"

namespace serial {

std::uint32_t TimeoutLimitTicks(std::uint16_t tenths);

class TickTimeout {
 public:
  TickTimeout(platform::Clock& clock, std::uint16_t tenths);

  bool Expired();
  // Idles until about the next tick (or earlier, when input arrives).
  void IdleUntilNextTick();

 private:
  platform::Clock& clock_;
  std::uint32_t limit_;
  std::uint32_t last_ticks_;
  std::uint64_t last_tick_seen_us_;
  std::uint64_t elapsed_ = 0;
};

}  // namespace serial
