// The recorder's start screen drawn in full into the 640 x 480 framebuffer, once per frame: the
// grey screen, the top and bottom bars with the banner, the right-hand panel with its three titled
// boxes, the legend with its table, the curve markers, the fourteen soft keys, and the two screen
// regions kept for later. The raster half of a frame; the window's presentation comes on top.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "recorder/main_loop_screen.h"
#include "recorder/profile.h"
#include "recorder/start_screen.h"

namespace {

using namespace recorder;

void DrawStartScreen() {
  recorder::DrawStartScreen(kQtamRecorder);
  CurveIndicator(false, false);
  benchmark::DoNotOptimize(KeepScreenUnder(0, 320, 639, 349));
  benchmark::DoNotOptimize(KeepScreenUnder(435, 20, 638, 318));
}

void BM_StartScreenRedraw(benchmark::State& state) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  platform::ConsoleFonts fonts;
  std::string messages;
  plotkit::GraphicsSession session(display, fonts, [&](std::string_view text) { messages += text; });
  if (plotkit::GraphicsInit() != plotkit::kClassVga)
    throw std::runtime_error("no 640 x 480 graphics: " + messages);
  for (auto _ : state) {
    DrawStartScreen();
    benchmark::DoNotOptimize(plotkit::Screen().pixels().data());
  }
}
BENCHMARK(BM_StartScreenRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
