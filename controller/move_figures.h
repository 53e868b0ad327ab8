#pragma once
// The figures by which people who tune an axis compare moves: how long the move took, how far it
// overshot, how long it needed to settle, how large the lag grew. Computed from a curve record on
// the plots' time axis (sample_period × 1.09 µs per sample) against the record's target P.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "controller/curve_record.h"

namespace controller {

enum MoveFigure : std::size_t {
  FIGURE_COMMAND_MS,               // the first sample at which the command curve equals P
  FIGURE_ARRIVAL_MS,               // the first sample with |P − position| <= W
  FIGURE_SETTLE_MS,                // the first sample from which |P − position| <= W holds to the end
  FIGURE_SETTLE_AFTER_COMMAND_MS,  // settle_ms − command_ms
  FIGURE_OVERSHOOT,                // the largest sign(P) × (position − P), at least 0
  FIGURE_OVERSHOOT_PERCENT,        // the overshoot as a share of |P|
  FIGURE_PEAK_LAG,                 // the largest |lag|
  FIGURE_RMS_LAG,                  // the root mean square of the lag
  FIGURE_FINAL_ERROR,              // P − the last sample's position
  FIGURE_PEAK_SPEED,               // the record's peak speed
  FIGURE_SPEED_RATIO_PERCENT,      // the peak speed as a share of the target speed
  MOVE_FIGURES,
};

struct FigureInfo {
  std::string_view name;  // as the files and the limits name it
  int decimals;           // every figure is kept rounded to these, so that each form shows the same number
};

inline constexpr std::array<FigureInfo, MOVE_FIGURES> kFigureInfo{{
    {"command_ms", 2},
    {"arrival_ms", 2},
    {"settle_ms", 2},
    {"settle_after_command_ms", 2},
    {"overshoot", 0},
    {"overshoot_percent", 2},
    {"peak_lag", 0},
    {"rms_lag", 2},
    {"final_error", 0},
    {"peak_speed", 0},
    {"speed_ratio_percent", 2},
}};

// The window around the target, in position units, when none is asked for.
inline constexpr double DEFAULT_FIGURES_WINDOW = 1;

struct MoveFigures {
  double window = DEFAULT_FIGURES_WINDOW;
  bool settled = false;  // the last sample lies inside the window
  // Nothing where the record does not define a figure: no samples, a target of 0 for the
  // overshoot, a target speed of 0 for the ratio, a command or a position that never gets there.
  std::array<std::optional<double>, MOVE_FIGURES> values{};

  const std::optional<double>& operator[](MoveFigure figure) const { return values[figure]; }
};

MoveFigures ComputeMoveFigures(const CurveRecord& record, double window = DEFAULT_FIGURES_WINDOW);

// A value rounded to the figure's decimals, half away from zero; never "-0".
double RoundedFigure(MoveFigure figure, double value);

// The figure of a name, as kFigureInfo spells it.
std::optional<MoveFigure> FigureByName(std::string_view name);

}  // namespace controller
