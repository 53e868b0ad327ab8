/*
 * Measures a wait by adding up clock ticks between calls of Expired, and sleeps in between.
 */
#include "serial/tick_timeout.h"

#include <cmath>

namespace serial {

namespace {
constexpr double kTimeoutTicksPerTenth = 1.82065;
const auto kTickUs = static_cast<std::uint64_t>(std::ceil(1e6 / platform::kTicksPerSecond));
}  // namespace

// 10 tenths give 18.2065, cut to 18, so the wait ends at the 19th tick.
std::uint32_t TimeoutLimitTicks(std::uint16_t tenths) {
  return static_cast<std::uint32_t>(std::trunc(static_cast<double>(tenths) * kTimeoutTicksPerTenth));
}

TickTimeout::TickTimeout(platform::Clock& clock, std::uint16_t tenths)
    : clock_(clock),
      limit_(TimeoutLimitTicks(tenths)),
      last_ticks_(clock.Ticks()),
      last_tick_seen_us_(clock.MonotonicUs()) {}

bool TickTimeout::Expired() {
  const std::uint32_t now = clock_.Ticks();
  if (now != last_ticks_) {
    // Adding a day first keeps the unsigned difference from wrapping: from 3 ticks before midnight
    // to tick 5 gives 8.
    elapsed_ += (now + platform::kTicksPerDay - last_ticks_) % platform::kTicksPerDay;
    last_ticks_ = now;
    last_tick_seen_us_ = clock_.MonotonicUs();
  }
  return elapsed_ > limit_;
}

// Only Expired renews last_tick_seen_us_, so call it before each idle.
void TickTimeout::IdleUntilNextTick() {
  const std::uint64_t since_tick = clock_.MonotonicUs() - last_tick_seen_us_;
  // At least a millisecond: the tick may be a little late to change.
  clock_.WaitUs(since_tick + 1000 >= kTickUs ? 1000 : kTickUs - since_tick);
}

}  // namespace serial
