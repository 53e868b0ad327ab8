#include "controller/curve_compute.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "controller/spline.h"

namespace controller {
namespace {

constexpr int kThinningTarget = 50;  // samples per stride
constexpr double kMargin = 0.05;
constexpr double kExtremeStart = 1048576.0;

std::size_t At(int k) { return static_cast<std::size_t>(k); }

// The header values into the record; gives the command step, which uses the sample period as
// received, before a 0 is kept as 1.
std::int16_t TakeHeader(CurveRecord& record, std::span<const std::uint8_t> frame) {
  const protocol::CurveHeader header = protocol::DecodeCurveHeader(frame);
  record.ramp_divisor = header.ramp_divisor;
  record.kv_factor = header.kv_factor;
  record.max_speed = header.max_speed;
  record.target_speed = header.target_speed;
  record.lag_distance = header.lag_distance;
  record.sample_period = header.sample_period == 0 ? std::int16_t{1} : header.sample_period;
  record.target_position = static_cast<float>(header.target_position);
  return CommandStep(header.sample_period, header.ramp_divisor);
}

// Rises by the step per sample from 0 and stays at the target once it would reach it. A step of 0
// never reaches it (the limit is infinite), and a target of 0 with it is no limit at all.
void ComputeCommand(CurveRecord& record, int n, std::int16_t step) {
  auto& command = record.command_curve;
  const double target = record.target_position;
  const double limit = target / step;
  int i = 1;
  for (; i < limit && i < n; ++i) command[At(i)] = static_cast<float>(double{command[At(i - 1)]} + step);
  if (i < n) std::fill(command.begin() + i, command.begin() + n + 1, static_cast<float>(target));
}

void ComputePosition(CurveRecord& record, int n, std::span<const std::uint8_t> frame) {
  for (int k = 0; k < n; ++k)
    record.position_curve[At(k)] =
        static_cast<float>(protocol::CurveSamplePosition(frame, At(k), record.target_position));
}

// The slope of the smoothing spline at every sample; a spline that cannot be made leaves the speed 0.
void ComputeSpeed(CurveRecord& record, int n) {
  const SplinePoints points = ThinPositions(record.position_curve, n);
  const int intervals = static_cast<int>(points.x.size()) - 1;
  const std::vector<double> weights(points.x.size(), SPLINE_WEIGHT);
  SplineCoefficients spline;
  if (SmoothingSpline(intervals, points.x, points.y, weights, 0.0, 0.0, spline) != SPLINE_OK) return;
  for (int k = 0; k < n; ++k) {
    double slope = 0;
    SplineEvaluate(intervals, k, spline, points.x, &slope);
    record.speed_curve[At(k)] = SpeedFromSlope(slope, record.sample_period);
  }
}

void ComputeLag(CurveRecord& record, int n, LagFormula lag_formula) {
  for (int k = 0; k < n; ++k) {
    const double reference = lag_formula == LagFormula::CommandMinusPosition ? record.command_curve[At(k)]
                                                                             : record.target_position;
    record.lag_curve[At(k)] = static_cast<float>(reference - record.position_curve[At(k)]);
  }
}

// Minimum and maximum of each plotted curve; the position range always includes the target. The
// peaks are taken before the margin.
void TakeExtremes(CurveRecord& record, int n) {
  const std::array<const CurveArray*, PLOT_CURVES> curves{&record.position_curve, &record.speed_curve,
                                                          &record.lag_curve};
  for (std::size_t c = 0; c < PLOT_CURVES; ++c) {
    double minimum = kExtremeStart, maximum = -kExtremeStart;
    for (int k = 0; k < n; ++k) {
      const double value = (*curves[c])[At(k)];
      if (value > maximum) maximum = value;
      if (value < minimum) minimum = value;
    }
    record.curve_minimum[c] = static_cast<float>(minimum);
    record.curve_maximum[c] = static_cast<float>(maximum);
  }
  if (record.target_position > record.curve_maximum[PLOT_POSITION])
    record.curve_maximum[PLOT_POSITION] = record.target_position;
  record.peak_speed = static_cast<std::int16_t>(static_cast<std::int32_t>(record.curve_maximum[PLOT_SPEED]));
  record.peak_lag = record.curve_maximum[PLOT_LAG];
  for (float& maximum : record.curve_maximum) maximum = WithMargin(maximum);
}

}  // namespace

SplinePoints ThinPositions(std::span<const float> position, int n) {
  const int stride = std::max(1, n / kThinningTarget);
  const int intervals = std::min(SPLINE_MAX_INTERVALS, n / stride);
  SplinePoints points;
  for (int k = 0; k < intervals; ++k) {
    points.x.push_back(k * stride);
    points.y.push_back(position[At(k * stride)]);
  }
  points.x.push_back(n);
  points.y.push_back(position[At(n - 1)]);
  return points;
}

std::int16_t CommandStep(std::int16_t sample_period, std::int16_t ramp_divisor) {
  // Wide, so that -32768 / -1 is no overflow; the 16-bit result wraps as the controller's did.
  const std::int32_t step = ramp_divisor == 0 ? sample_period : std::int32_t{sample_period} / ramp_divisor;
  return static_cast<std::int16_t>(step);
}

std::int16_t SpeedFromSlope(double slope, std::int16_t sample_period) {
  const double rpm = slope * SPEED_SCALE / sample_period;
  if (!std::isfinite(rpm)) return 0;
  // The whole number reduced to 16 bits; fmod is exact, so this is the 64-bit truncation's low
  // 16 bits wherever that exists, and stays defined beyond it.
  return static_cast<std::int16_t>(static_cast<std::int32_t>(std::fmod(std::trunc(rpm), 65536.0)));
}

float WithMargin(float maximum) {
  const double m = maximum;
  return static_cast<float>(m + std::trunc(std::abs(m) * kMargin));
}

void CurveCompute(CurveRecord& record, LagFormula lag_formula, std::span<const std::uint8_t> frame) {
  const int n = record.sample_count;
  // A curve shorter than the last one leaves nothing of it behind.
  for (CurveArray* curve :
       {&record.position_curve, &record.speed_curve, &record.lag_curve, &record.command_curve})
    curve->fill(0);
  const std::int16_t step = TakeHeader(record, frame);
  ComputeCommand(record, n, step);
  ComputePosition(record, n, frame);
  record.curve_valid = 1;
  ComputeSpeed(record, n);
  ComputeLag(record, n, lag_formula);
  record.view_begin.fill(0);
  record.view_end.fill(static_cast<std::int16_t>(n));
  TakeExtremes(record, n);
}

}  // namespace controller
