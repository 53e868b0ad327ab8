// The curve receive's byte loop followed by the curve computation, for any frame and any header
// values: the bytes the controller sends are the input, the line falls silent when it ends. A frame
// that does not end leaves the record untouched; one that ends gives 0 .. 2828 samples, and every
// value the plots scale by or draw, and every move figure the curve has, is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "controller/curve_compute.h"
#include "controller/frame_intake.h"
#include "controller/move_figures.h"
#include "fuzz/fuzz_input.h"
#include "serial/uart.h"

namespace {

using namespace controller;

bool Finite(float value) { return std::isfinite(value); }

void CheckCurves(const controller::CurveRecord& record) {
  const int n = record.sample_count;
  FUZZ_CHECK(n >= 0 && n <= static_cast<int>(protocol::CURVE_MAX_SAMPLES));
  for (int k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    FUZZ_CHECK(Finite(record.position_curve[i]) && Finite(record.speed_curve[i]) &&
               Finite(record.lag_curve[i]) && Finite(record.command_curve[i]));
  }
  if (n > 0) FUZZ_CHECK(Finite(record.command_curve[static_cast<std::size_t>(n)]));
  for (std::size_t c = 0; c < controller::PLOT_CURVES; ++c) {
    FUZZ_CHECK(Finite(record.curve_minimum[c]) && Finite(record.curve_maximum[c]));
    FUZZ_CHECK(record.view_begin[c] >= 0 && record.view_begin[c] <= record.view_end[c] &&
               record.view_end[c] <= n);
  }
  FUZZ_CHECK(Finite(record.lag_distance) && Finite(record.kv_factor) && Finite(record.target_position) &&
             Finite(record.peak_lag));
}

void CheckFigures(const controller::CurveRecord& record) {
  const controller::MoveFigures figures = controller::ComputeMoveFigures(record);
  for (const auto& value : figures.values) FUZZ_CHECK(!value || std::isfinite(*value));
  FUZZ_CHECK(figures.settled == figures[controller::FIGURE_SETTLE_MS].has_value());
  FUZZ_CHECK((record.sample_count > 0) == figures[controller::FIGURE_FINAL_ERROR].has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const controller::LagFormula formula = input.Byte() & 1 ? controller::LagFormula::TargetMinusPosition
                                                          : controller::LagFormula::CommandMinusPosition;
  const auto record = controller::MakeCurveRecord(0);
  record->sample_count = 7;  // a curve held from before
  const controller::CurveRecord held = *record;

  std::size_t echoed = 0, read = 0;
  const auto end = controller::ReadFrame(
      controller::CurveReceiveBuffer(),
      [&]() -> std::uint16_t {
        if (input.empty()) return serial::UART_TIMEOUT;
        ++read;
        return input.Byte();
      },
      [&](std::uint8_t) { ++echoed; });
  FUZZ_CHECK(echoed == std::min(read, protocol::CURVE_HEADER_SIZE));
  if (!end) {
    FUZZ_CHECK(record->sample_count == held.sample_count && record->position_curve == held.position_curve);
    return 0;
  }
  FUZZ_CHECK(*end <= protocol::CURVE_BUFFER_SIZE);
  FUZZ_CHECK(controller::RawFrame(controller::CurveReceiveBuffer(), *end).size() ==
             std::min(*end + 1, protocol::CURVE_BUFFER_SIZE));

  bool computed = false;
  controller::TakeFrame(*record, *end, formula, [&] { computed = true; });
  const int expected = protocol::CurveSampleCount(*end);
  FUZZ_CHECK(record->sample_count == (computed ? expected : 0));
  FUZZ_CHECK(computed == (expected >= 1));
  CheckCurves(*record);
  CheckFigures(*record);
  return 0;
}
