/*
 * Converts a time of day to whole ticks, rounding down and capping at the day's last tick.
 */
#include "platform/clock/clock.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::uint32_t TicksAt(std::uint64_t us_since_midnight) {
  const double ticks = std::floor(static_cast<double>(us_since_midnight) * kTicksPerSecond / 1e6);
  return std::min(static_cast<std::uint32_t>(ticks), kTicksPerDay - 1);
}

}  // namespace platform
