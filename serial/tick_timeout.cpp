#include "serial/tick_timeout.h"

#include <algorithm>
#include <cmath>

namespace serial {

namespace {
constexpr double kTimeoutTicksPerTenth = 1.82065;
const int kTickMs = static_cast<int>(std::ceil(1000.0 / platform::kTicksPerSecond));
}  // namespace

std::uint32_t TimeoutLimitTicks(std::uint16_t tenths) {
  return static_cast<std::uint32_t>(std::trunc(static_cast<double>(tenths) * kTimeoutTicksPerTenth));
}

TickTimeout::TickTimeout(platform::Clock& clock, std::uint16_t tenths)
    : clock_(clock),
      limit_(TimeoutLimitTicks(tenths)),
      last_ticks_(clock.Ticks()),
      last_tick_seen_ms_(clock.MonotonicMs()) {}

bool TickTimeout::Expired() {
  const std::uint32_t now = clock_.Ticks();
  if (now != last_ticks_) {
    elapsed_ += (now + platform::kTicksPerDay - last_ticks_) % platform::kTicksPerDay;
    last_ticks_ = now;
    last_tick_seen_ms_ = clock_.MonotonicMs();
  }
  return elapsed_ > limit_;
}

void TickTimeout::IdleUntilNextTick() {
  const std::uint64_t since_tick = clock_.MonotonicMs() - last_tick_seen_ms_;
  const std::int64_t remaining = kTickMs - static_cast<std::int64_t>(since_tick);
  clock_.Wait(static_cast<int>(std::max<std::int64_t>(remaining, 1)));
}

}  // namespace serial
