/*
 * Derives the ramp record's gain and timer period from the block's speeds, keeping both inside
 * their 16-bit types before the narrowing casts.
 */
#include "protocol/ramp_math.h"

#include <cmath>
#include <limits>

namespace protocol {

namespace {
constexpr double kTimerPeriodSeconds = 1.09e-6;
constexpr double kSecondsPerMinute = 60.0;
}  // namespace

std::int16_t kv_factor(const RampBlock& block) {
  if (block.max_speed == 0 || block.lag_distance == 0) return 1;
  // The cast to double avoids an integer division, which would give 0 for 100 / 500. The default
  // block gives 0.2 * 2047 / 100 = 4.094, so 4.
  double kv = std::trunc(static_cast<double>(block.target_speed) / block.max_speed * 2047.0 / block.lag_distance);
  // Negative speeds or distances from a bad record must not wrap into a plausible gain.
  if (kv < 1.0) return 1;
  if (kv > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(kv);
}

std::uint16_t target_period(std::int16_t target_speed) {
  if (target_speed < 1) return std::numeric_limits<std::uint16_t>::max();
  float quotient =
      static_cast<float>(kSecondsPerMinute / (target_speed * INCREMENTS_PER_TURN * kTimerPeriodSeconds));
  // The cast cannot overflow: 1 rpm, the slowest speed that gets here, gives 13439. At 100 rpm the
  // quotient is about 134.4, so 135.
  return static_cast<std::uint16_t>(std::ceil(quotient));
}

}  // namespace protocol
