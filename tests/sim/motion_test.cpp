// A recorded move must look like a real axis to the recorder: the command rising by its step, the
// position following with a bounded lag and settling into the target.
#include "sim/motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "protocol/curve_frame.h"

namespace sim {
namespace {

using protocol::CurveHeader;

// One finished move read back from its frame. Both vectors have the same length, and index k means
// the same sample in each.
struct RecordedMove {
  CurveHeader header;
  std::vector<double> position;  // as the recorder reads the frame
  std::vector<double> command;   // as the recorder rebuilds it
};

// Steps the move to its end, then encodes and decodes it, so the tests judge what the frame
// carries and not the state inside Move. The loop gives up after 120000 steps, so a move that does
// not end fails the expectation instead of hanging the test.
RecordedMove RunAndDecode(double distance, const protocol::RampRecord& ramp, int overshoot = 0) {
  Move move(distance, ramp, std::nullopt, overshoot);
  for (int ms = 0; ms < 120000 && !move.finished(); ++ms) move.StepMs();
  EXPECT_TRUE(move.finished());
  const auto frame = move.CurveFrame();
  RecordedMove recorded;
  recorded.header = protocol::DecodeCurveHeader(frame);
  // The sample count is taken from the frame size less one byte.
  const int n = protocol::CurveSampleCount(frame.size() - 1);
  const double target = recorded.header.target_position;
  // Integer division gives the command's whole step per sample. The command is k times this step,
  // held at the target: with a step of 10 and a target of 41 it runs 0, 10, 20, 30, 40, 41.
  const int step = recorded.header.sample_period / recorded.header.ramp_divisor;
  for (int k = 0; k < n; ++k) {
    recorded.position.push_back(protocol::CurveSamplePosition(frame, static_cast<std::size_t>(k), target));
    recorded.command.push_back(std::min(target, static_cast<double>(k) * step));
  }
  return recorded;
}

// Each argument is narrowed to 16 bits, so a case must keep them at or below 32767. The distance
// may be larger, as it goes to Move separately.
protocol::RampRecord Ramp(int max_speed, int target_speed, int lag_distance) {
  protocol::RampRecord ramp;
  ramp.block.max_speed = static_cast<std::int16_t>(max_speed);
  ramp.block.target_speed = static_cast<std::int16_t>(target_speed);
  ramp.block.lag_distance = static_cast<std::int16_t>(lag_distance);
  ramp.kv_factor = 4;
  return ramp;
}

TEST(MoveTest, PositionReachesTheTargetWithBoundedLag) {
  struct Case {
    double distance;
    int max_speed, target_speed, lag_distance;
  } cases[] = {{3768, 500, 100, 100}, {40000, 999, 600, 200}, {41, 500, 100, 100}, {8192, 300, 300, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    const auto ramp = Ramp(c.max_speed, c.target_speed, c.lag_distance);
    const RecordedMove move = RunAndDecode(c.distance, ramp);
    ASSERT_GE(move.position.size(), 2u);
    ASSERT_LE(move.position.size(), protocol::CURVE_MAX_SAMPLES);
    EXPECT_EQ(move.header.target_position, static_cast<std::int32_t>(c.distance));
    EXPECT_EQ(move.header.target_speed, c.target_speed);
    EXPECT_EQ(move.header.lag_distance, c.lag_distance);
    EXPECT_EQ(move.position.back(), c.distance) << "settled into the target";
    // The lag limit in position increments: a lag_distance of 100 gives 100 * 4096 / 1440 = 284.4.
    const double lag_increments = c.lag_distance * 4096.0 / 1440.0;
    const int step = move.header.sample_period / move.header.ramp_divisor;
    double peak_lag = 0;
    for (std::size_t k = 0; k < move.position.size(); ++k) {
      peak_lag = std::max(peak_lag, move.command[k] - move.position[k]);
      EXPECT_LE(move.position[k], c.distance) << "no overshoot at sample " << k;
    }
    // The command advances in whole steps, so the lag may exceed the limit by up to one step.
    EXPECT_LE(peak_lag, lag_increments + step);
  }
}

TEST(MoveTest, LongMoveRunsAtTargetSpeedWithTheSetLag) {
  const RecordedMove move = RunAndDecode(20000, Ramp(500, 100, 100));
  // Halfway through a long move neither the start nor the settling affects the lag or the speed.
  const std::size_t middle = move.position.size() / 2;
  const double lag = move.command[middle] - move.position[middle];
  EXPECT_NEAR(lag, 100 * 4096.0 / 1440.0, 10);
  // The recorder's speed: increments per sample × 3 × 13819 / sample_period.
  const double per_sample = move.position[middle + 1] - move.position[middle];
  // The result must lie between 97 and 103, far from the max_speed of 500.
  EXPECT_NEAR(per_sample * 3 * 13819 / move.header.sample_period, 100, 3);
}

// An underdamped axis: its recording swings past the target by exactly the overshoot asked for,
// comes back below the target, rings down and stands at the target within the frame's samples.
TEST(MoveTest, AnUnderdampedAxisOvershootsByTheAmountAskedForAndSettles) {
  struct Case {
    double distance;
    int max_speed, target_speed, lag_distance, overshoot;
  } cases[] = {{3768, 500, 100, 100, 40},
               {40000, 999, 600, 200, 12},
               {41, 500, 100, 100, 8},
               {8192, 300, 300, 40, 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overshoot);
    const RecordedMove move =
        RunAndDecode(c.distance, Ramp(c.max_speed, c.target_speed, c.lag_distance), c.overshoot);
    ASSERT_LE(move.position.size(), protocol::CURVE_MAX_SAMPLES);
    // The first sample at the maximum. The search for the dip starts here, because the samples on
    // the way up lie below the target too and would satisfy it without any swing back.
    const auto peak = std::max_element(move.position.begin(), move.position.end());
    // An exact match, not a bound: the first case must peak at 3768 + 40 = 3808.
    EXPECT_EQ(*peak - c.distance, c.overshoot);
    EXPECT_LT(*std::min_element(peak, move.position.end()), c.distance) << "swings back below the target";
    EXPECT_EQ(move.position.back(), c.distance) << "settled into the target";
  }
}

TEST(MoveTest, AlarmStopsTheRecordingEarly) {
  // An alarm value of 10 leaves 11 samples. The alarmed move also counts as finished, which ends
  // the loop short of the 4000 asked for.
  Move move(4000, Ramp(500, 100, 100), 10);
  while (!move.finished()) move.StepMs();
  EXPECT_TRUE(move.alarmed());
  EXPECT_LT(move.travelled(), 4000);
  EXPECT_EQ(move.samples().size(), 11u);
}

}  // namespace
}  // namespace sim
