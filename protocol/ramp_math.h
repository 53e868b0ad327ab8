#pragma once
// The two values of the ramp record that the controller takes ready-made instead of as speeds.
#include <cstdint>

#include "protocol/blocks.h"

namespace protocol {

// trunc(target_speed / max_speed * 2047 / lag_distance), at least 1. A block whose max_speed or
// lag_distance is 0 (a short file, a bad record) has no quotient and gives 1 too.
std::int16_t kv_factor(const RampBlock& block);

// Timer periods of 1.09 us per encoder increment at target_speed: the quotient rounded to single
// precision, then up to the next integer. Speeds below 1 rpm give the slowest period the field holds.
std::uint16_t target_period(std::int16_t target_speed);

}  // namespace protocol
