/*
 * Pins the period and gain calculations at the points where rounding, truncation, limits or a zero
 * divisor change the result.
 */
#include "protocol/ramp_math.h"

#include <gtest/gtest.h>

namespace protocol {
namespace {

// Speed 1 gives 13439, so speed 100 comes to about 134.4 and rounds up to 135.
TEST(RampMath, TargetPeriodRoundsTheSinglePrecisionQuotientUp) {
  struct Case {
    std::int16_t speed;
    std::uint16_t period;
  } cases[] = {{100, 135}, {500, 27}, {1, 13439}, {3000, 5}, {32767, 1}};
  for (const Case& c : cases) EXPECT_EQ(target_period(c.speed), c.period) << c.speed;
}

TEST(RampMath, TargetPeriodOfNoSpeedIsTheSlowestPeriod) {
  EXPECT_EQ(target_period(0), 0xFFFF);
  EXPECT_EQ(target_period(-5), 0xFFFF);
}

TEST(RampMath, KvFactorTruncatesAndNeverGivesZero) {
  struct Case {
    std::int16_t max_speed, target_speed, lag_distance, kv;
  } cases[] = {
      {500, 100, 100, 4},     // the defaults
      {100, 100, 1, 2047},    {3000, 1, 400, 1},  // 0.0017 truncates to 0, replaced by 1
      {0, 100, 100, 1},       {500, 100, 0, 1},   // nothing to divide by
      {1, 32767, 1, 32767},   {-500, 100, 100, 1},
  };
  for (const Case& c : cases) {
    RampBlock block;
    block.max_speed = c.max_speed;
    block.target_speed = c.target_speed;
    block.lag_distance = c.lag_distance;
    EXPECT_EQ(kv_factor(block), c.kv) << c.max_speed << " " << c.target_speed << " " << c.lag_distance;
  }
}

}  // namespace
}  // namespace protocol
