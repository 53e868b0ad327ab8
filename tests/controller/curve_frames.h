#pragma once
// Curve frames for the tests: a header with small distinct values, a frame of given positions, a
// steady ramp and an S-curve move; and the record computed from a frame.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "controller/curve_compute.h"
#include "controller/curve_record.h"
#include "protocol/curve_frame.h"

namespace controller::testing {

// A header with the given target; the other fields small and distinct.
inline protocol::CurveHeader Header(std::int32_t target_position, std::int16_t sample_period = 300,
                                    std::int16_t ramp_divisor = 1) {
  protocol::CurveHeader header;
  header.ramp_divisor = ramp_divisor;
  header.kv_factor = 25;
  header.max_speed = 3000;
  header.target_speed = 1500;
  header.lag_distance = 40;
  header.sample_period = sample_period;
  header.target_position = target_position;
  return header;
}

// A frame whose samples are these positions (relative to the move's start), with its end sign.
inline std::vector<std::uint8_t> Frame(const protocol::CurveHeader& header,
                                       const std::vector<std::int32_t>& positions) {
  return protocol::EncodeCurveFrame(header, positions);
}

// A frame of n samples rising by `step` from 0.
inline std::vector<std::uint8_t> RampFrame(std::size_t n, std::int32_t step = 10,
                                           std::int32_t target = 100000) {
  std::vector<std::int32_t> positions(n);
  for (std::size_t k = 0; k < n; ++k) positions[k] = static_cast<std::int32_t>(k) * step;
  return Frame(Header(target), positions);
}

// A move along an S-curve to `distance`, steepest halfway, with one more sample than it uses.
inline std::vector<std::uint8_t> SCurveFrame(int samples, std::int32_t distance, std::int16_t sample_period,
                                             std::int16_t ramp_divisor = 1) {
  std::vector<std::int32_t> positions;
  for (int k = 0; k <= samples; ++k)
    positions.push_back(static_cast<std::int32_t>(
        std::lround(distance / (1 + std::exp(-(k - samples / 2) / (samples / 10.0))))));
  return Frame(Header(distance, sample_period, ramp_divisor), positions);
}

// The record computed from a frame of at least two samples, with its sample count as the receive
// sets it.
inline std::unique_ptr<CurveRecord> Computed(const std::vector<std::uint8_t>& frame,
                                             LagFormula lag = LagFormula::CommandMinusPosition) {
  auto record = MakeCurveRecord(0);
  record->sample_count = static_cast<std::int16_t>(protocol::CurveSampleCount(frame.size() - 1));
  ReceiveBuffer buffer{};
  std::copy(frame.begin(), frame.end(), buffer.begin());
  CurveCompute(*record, lag, buffer);
  return record;
}

}  // namespace controller::testing
