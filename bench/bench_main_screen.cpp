// One curve as the recorder handles it after a receive of a full buffer: the 2828-sample curve
// computed from its frame, then the whole main screen redrawn with the three small plots of it,
// the markers and both parameter columns, into the 640 x 480 framebuffer. The goal is under 5 ms
// for both together.
#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "controller/curve_compute.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "plotkit/plot.h"
#include "protocol/curve_frame.h"
#include "recorder/main_loop_screen.h"
#include "recorder/start_screen.h"

namespace {

using namespace recorder;

// A move of 2828 samples (and the one the frame carries beyond them) to 600000 increments.
std::vector<std::uint8_t> FullFrame() {
  constexpr int kSamples = static_cast<int>(protocol::CURVE_MAX_SAMPLES) + 1;
  constexpr std::int32_t kTarget = 600000;
  std::vector<std::int32_t> positions(kSamples);
  for (int k = 0; k < kSamples; ++k) {
    const double u = std::min(1.0, k / (0.8 * kSamples));
    positions[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(kTarget * (3 * u * u - 2 * u * u * u));
  }
  protocol::CurveHeader header{100, 37, 3000, 1500, 103, 3820, kTarget};
  return protocol::EncodeCurveFrame(header, positions);
}

void BM_ComputeAndRedrawMainScreen(benchmark::State& state) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  platform::ConsoleFonts fonts;
  std::string messages;
  plotkit::GraphicsSession session(display, fonts, [&](std::string_view text) { messages += text; });
  if (plotkit::GraphicsInit() != plotkit::kClassVga)
    throw std::runtime_error("no 640 x 480 graphics: " + messages);
  const std::vector<std::uint8_t> frame = FullFrame();
  auto k1 = controller::MakeCurveRecord(0);
  const plotkit::PlotStyle style = plotkit::PlotStyleFor(true, *RecorderText().axis_titles);
  for (auto _ : state) {
    k1->sample_count = static_cast<std::int16_t>(protocol::CURVE_MAX_SAMPLES);
    controller::CurveCompute(*k1, controller::LagFormula::CommandMinusPosition, frame);
    DrawStartScreen(kQtamRecorder);
    plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *k1, style);
    CurveIndicator(true, false);
    ParameterColumn(*k1, kQtamRecorder);
    benchmark::DoNotOptimize(plotkit::Screen().pixels().data());
  }
}
BENCHMARK(BM_ComputeAndRedrawMainScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
