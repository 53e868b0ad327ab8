#pragma once
// Turns the raw frame of a receive into the curves of a record: commanded and actual position,
// the speed in rpm as the slope of a smoothing spline through the thinned-out positions, the lag,
// and the extremes, peaks and view ranges the plots scale by.
#include <cstdint>
#include <span>
#include <vector>

#include "controller/acquisition_profile.h"
#include "controller/curve_record.h"

namespace controller {

// The most knots the spline is laid through: at most 49 intervals.
inline constexpr int SPLINE_MAX_INTERVALS = 49;
inline constexpr double SPLINE_WEIGHT = 1.0e-5;
// Slope in increments per sample to rpm, before the division by the sample period.
inline constexpr double SPEED_SCALE = 3.0 * 13819.0;

// The knots of the spline for n samples of the position curve: every stride-th sample, at most
// SPLINE_MAX_INTERVALS of them, and a last knot at x = n with the last sample's value.
struct SplinePoints {
  std::vector<double> x, y;
};
SplinePoints ThinPositions(std::span<const float> position, int n);

// The commanded position's rise per sample: sample_period / ramp_divisor in whole numbers, or the
// sample period itself for a divisor of 0, reduced to 16 bits.
std::int16_t CommandStep(std::int16_t sample_period, std::int16_t ramp_divisor);

// A slope in increments per sample as whole rpm reduced to 16 bits; 0 for a value that is not finite.
std::int16_t SpeedFromSlope(double slope, std::int16_t sample_period);

// A plotted maximum with its 5 % margin: M + trunc(|M| × 0.05).
float WithMargin(float maximum);

// The record's sample_count is set (1 .. CURVE_MAX_SAMPLES); frame holds the received frame.
void CurveCompute(CurveRecord& record, LagFormula lag_formula,
                  std::span<const std::uint8_t> frame = CurveReceiveBuffer());

}  // namespace controller
