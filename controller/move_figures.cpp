/*
 * Derives a move's figures from the samples of a curve record. ComputeMoveFigures takes views of
 * the held samples, lets the helpers fill in the figures they can define, and rounds the results
 * at the end. A figure left unset is absent, which is how callers learn that it does not apply to
 * the move.
 */
#include "controller/move_figures.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace controller {
namespace {

constexpr double kMsPerPeriodUnit = 0.00109;  // one sample lasts sample_period × 1.09 µs

// The sample data the figures look at, cut to the samples the record holds.
struct Samples {
  // Views into the record, which must outlive them.
  std::span<const float> position, command, lag;
  double target = 0;
  double ms_per_sample = 0;
};

Samples SamplesOf(const CurveRecord& r) {
  // A negative count would turn into a huge size in the cast, so it is clamped first.
  const auto n = static_cast<std::size_t>(
      std::clamp(static_cast<int>(r.sample_count), 0, static_cast<int>(CURVE_CAPACITY)));
  return {std::span(r.position_curve).first(n), std::span(r.command_curve).first(n),
          std::span(r.lag_curve).first(n), r.target_position, r.sample_period * kMsPerPeriodUnit};
}

std::optional<std::size_t> FirstWhere(std::span<const float> values, auto predicate) {
  const auto it = std::find_if(values.begin(), values.end(), predicate);
  if (it == values.end()) return std::nullopt;
  return static_cast<std::size_t>(it - values.begin());
}

// The first sample of the last stretch inside the window; nothing when the last sample is outside.
std::optional<std::size_t> SettleSample(const Samples& s, double window) {
  // Walks back from the end. With target 100, window 1 and positions 90, 99.5, 102, 100.5, 100 it
  // stops at the 102 and returns 3, although the window was first entered at 1.
  std::size_t first = s.position.size();
  while (first > 0 && std::abs(s.target - s.position[first - 1]) <= window) --first;
  if (first == s.position.size()) return std::nullopt;
  return first;
}

void TimeFigures(const Samples& s, double window, MoveFigures& f) {
  const auto time = [&](std::optional<std::size_t> sample) -> std::optional<double> {
    if (!sample) return std::nullopt;
    return static_cast<double>(*sample) * s.ms_per_sample;
  };
  // Exact equality works because the target was widened from a float without loss: the command
  // must reach that very value.
  const auto command = time(FirstWhere(s.command, [&](float c) { return c == s.target; }));
  const auto arrival =
      time(FirstWhere(s.position, [&](float p) { return std::abs(s.target - p) <= window; }));
  const auto settle = time(SettleSample(s, window));
  f.settled = settle.has_value();
  f.values[FIGURE_COMMAND_MS] = command;
  f.values[FIGURE_ARRIVAL_MS] = arrival;
  f.values[FIGURE_SETTLE_MS] = settle;
  // Negative when the position settles in the window before the command reaches the target.
  if (command && settle) f.values[FIGURE_SETTLE_AFTER_COMMAND_MS] = *settle - *command;
}

void OvershootFigures(const Samples& s, MoveFigures& f) {
  if (s.target == 0) return;  // no direction to overshoot in
  // The sign lets one formula serve both directions: target -50 and position -52 give an overshoot
  // of 2. Starting from 0, a move that never passes its target has 0.
  const double direction = s.target > 0 ? 1 : -1;
  double overshoot = 0;
  for (const float p : s.position) overshoot = std::max(overshoot, direction * (p - s.target));
  f.values[FIGURE_OVERSHOOT] = overshoot;
  f.values[FIGURE_OVERSHOOT_PERCENT] = overshoot / std::abs(s.target) * 100;
}

void LagFigures(const Samples& s, MoveFigures& f) {
  double peak = 0, squares = 0;
  for (const float lag : s.lag) {
    peak = std::max(peak, std::abs(double{lag}));
    squares += double{lag} * lag;
  }
  f.values[FIGURE_PEAK_LAG] = peak;
  // Divides by the sample count, so it relies on the caller having turned away an empty record.
  f.values[FIGURE_RMS_LAG] = std::sqrt(squares / static_cast<double>(s.lag.size()));
}

void SpeedFigures(const CurveRecord& r, MoveFigures& f) {
  f.values[FIGURE_PEAK_SPEED] = r.peak_speed;
  // The 100.0 comes first to make this a floating-point division: 950 of 1000 gives 95, where
  // whole numbers would give 0.
  if (r.target_speed != 0) f.values[FIGURE_SPEED_RATIO_PERCENT] = 100.0 * r.peak_speed / r.target_speed;
}

}  // namespace

MoveFigures ComputeMoveFigures(const CurveRecord& record, double window) {
  MoveFigures f;
  f.window = window;
  const Samples s = SamplesOf(record);
  // The RMS division and back() below need at least one sample.
  if (s.position.empty()) return f;
  TimeFigures(s, window, f);
  OvershootFigures(s, f);
  LagFigures(s, f);
  f.values[FIGURE_FINAL_ERROR] = s.target - s.position.back();
  SpeedFigures(record, f);
  // Rounding comes last, so that differences such as settle after command are taken from the
  // unrounded times.
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i)
    if (f.values[i]) f.values[i] = RoundedFigure(static_cast<MoveFigure>(i), *f.values[i]);
  return f;
}

double RoundedFigure(MoveFigure figure, double value) {
  // With two decimals the scale is 100: 412.0345 becomes 41203.45, then 41203, then 412.03.
  const double scale = std::pow(10.0, kFigureInfo[figure].decimals);
  return std::round(value * scale) / scale + 0.0;  // + 0.0 turns -0 into 0
}

std::optional<MoveFigure> FigureByName(std::string_view name) {
  // The position in kFigureInfo is the enum value, so the table and MoveFigure must keep the same
  // order.
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i)
    if (kFigureInfo[i].name == name) return static_cast<MoveFigure>(i);
  return std::nullopt;
}

}  // namespace controller
