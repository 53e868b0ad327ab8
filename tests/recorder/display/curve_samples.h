#pragma once
// Curve records of known moves for the plot tests: a frame built as the controller sends it and
// computed as a receive computes it.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "controller/curve_compute.h"
#include "controller/curve_record.h"
#include "protocol/curve_frame.h"

namespace recorder::testing {

// A positioning move of n samples to `target`: a smooth rise over the first four fifths with a
// small overshoot that settles, so that speed and lag have a shape of their own.
inline std::vector<std::int32_t> MovePositions(int n, std::int32_t target) {
  std::vector<std::int32_t> positions(static_cast<std::size_t>(n));
  const double rise = 0.8 * n;
  for (int k = 0; k < n; ++k) {
    const double u = std::min(1.0, k / rise);
    const double settle =
        k > rise ? 0.01 * target * std::exp(-(k - rise) / 40.0) * std::sin((k - rise) / 9.0) : 0;
    positions[static_cast<std::size_t>(k)] =
        static_cast<std::int32_t>(target * (3 * u * u - 2 * u * u * u) + settle);
  }
  return positions;
}

inline protocol::CurveHeader MoveHeader(std::int32_t target, std::int16_t sample_period) {
  protocol::CurveHeader header;
  header.ramp_divisor = 100;  // the command rises by 38 per sample at the default period
  header.kv_factor = 37;
  header.max_speed = 3000;
  header.target_speed = 1500;
  header.lag_distance = 103;
  header.sample_period = sample_period;
  header.target_position = target;
  return header;
}

// The record a receive of the frame leaves: the frame's last sample is not used.
inline std::unique_ptr<controller::CurveRecord> RecordFromFrame(const std::vector<std::uint8_t>& frame,
                                                                int curve_index, controller::LagFormula lag) {
  auto record = controller::MakeCurveRecord(curve_index);
  record->sample_count = static_cast<std::int16_t>(protocol::CurveSampleCount(frame.size() - 1));
  if (record->sample_count >= 1) controller::CurveCompute(*record, lag, frame);
  return record;
}

// A move whose record holds `samples` samples.
inline std::unique_ptr<controller::CurveRecord> MoveRecord(
    int samples, int curve_index = 0,
    controller::LagFormula lag = controller::LagFormula::CommandMinusPosition, std::int32_t target = 60000,
    std::int16_t sample_period = 3820) {
  const std::vector<std::int32_t> positions = MovePositions(samples + 1, target);
  return RecordFromFrame(protocol::EncodeCurveFrame(MoveHeader(target, sample_period), positions),
                         curve_index, lag);
}

}  // namespace recorder::testing
