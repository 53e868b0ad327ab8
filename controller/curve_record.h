#pragma once
// The curve records K1 and K2 and the program-wide receive buffer that holds the raw frame of the
// last receive. A record is made once at start-up and kept for the whole run.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/curve_frame.h"

namespace controller {

inline constexpr std::size_t CURVE_CAPACITY = 3000;  // samples per curve array
inline constexpr std::int16_t CURVE_COLOUR_K1 = 12;
inline constexpr std::int16_t CURVE_COLOUR_K2 = 9;

// The three plotted curves, in the order of curve_minimum, curve_maximum, view_begin and view_end.
enum PlotCurve : std::size_t { PLOT_POSITION = 0, PLOT_SPEED = 1, PLOT_LAG = 2, PLOT_CURVES = 3 };

using CurveArray = std::array<float, CURVE_CAPACITY>;

struct CurveRecord {
  std::int16_t curve_index = 0;  // 0 for K1, 1 for K2
  CurveArray position_curve{};
  CurveArray speed_curve{};  // rpm, whole numbers
  CurveArray lag_curve{};
  CurveArray command_curve{};  // also valid at index sample_count
  std::int16_t sample_count = 0;
  std::array<float, PLOT_CURVES> curve_minimum{};
  std::array<float, PLOT_CURVES> curve_maximum{};  // raised by the margin
  std::array<std::int16_t, PLOT_CURVES> view_begin{};
  std::array<std::int16_t, PLOT_CURVES> view_end{};
  std::int16_t curve_colour = CURVE_COLOUR_K1;
  std::int16_t ramp_divisor = 0;
  std::int16_t max_speed = 0;
  std::int16_t target_speed = 0;
  float lag_distance = 0;
  float kv_factor = 0;
  std::int16_t sample_period = 0;  // a received 0 is kept as 1
  float target_position = 0;
  std::int16_t peak_speed = 0;  // before the margin
  std::int16_t curve_valid = 0;
  float peak_lag = 0;  // before the margin
};

using ReceiveBuffer = std::array<std::uint8_t, protocol::CURVE_BUFFER_SIZE>;

// The one receive buffer of the program.
ReceiveBuffer& CurveReceiveBuffer();

// A record for curve index 0 (K1) or 1 (K2), with its colour, cleared.
std::unique_ptr<CurveRecord> MakeCurveRecord(int curve_index);

// Empties the receive buffer and everything the record holds of a curve: the arrays, the header
// values, the sample count, the validity, the extremes, the peaks and the view ranges. The curve
// index and colour stay.
void CurveClear(CurveRecord& record);

}  // namespace controller
