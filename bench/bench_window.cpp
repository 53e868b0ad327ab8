// The recorder's window: a full redraw of the start screen into the 640 x 480 framebuffer and its
// presentation at twice the size, per frame (goal: under 2 ms); and a program waiting for a key in
// the window, which should use well under 1 % of a core. The window benchmarks need an X display
// (DISPLAY, for instance a private Xvfb); without one they report that and the scaling alone runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "graphics/primitives.h"
#include "platform/clock/real_clock.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "platform/window/sdl_window.h"
#include "platform/window/window_fit.h"
#include "plotkit/graphics_layer.h"
#include "recorder/profile.h"
#include "recorder/start_screen.h"
#include "recorder/texts.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The start screen drawn again, with one pixel that changes every frame so that no frame is
// skipped as unchanged.
void RedrawStartScreen(int frame) {
  recorder::DrawStartScreen(recorder::kQtamRecorder);
  graphics::FillRect(plotkit::Screen(), {0, 479, 0, 479}, static_cast<std::uint8_t>(frame & 1));
}

void BM_StartScreenRedraw(benchmark::State& state) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  platform::ConsoleFonts fonts;
  plotkit::GraphicsSession session(display, fonts, [](std::string_view) {});
  if (plotkit::GraphicsInit() == plotkit::kClassNone) {
    state.SkipWithError("no console font");
    return;
  }
  int frame = 0;
  for (auto _ : state) RedrawStartScreen(++frame);
}
BENCHMARK(BM_StartScreenRedraw)->Unit(benchmark::kMicrosecond);

// The presentation's own work: 640 x 480 palette indices to 1280 x 960 window pixels.
void BM_ScaleFrameTwice(benchmark::State& state) {
  std::vector<std::uint8_t> frame(640 * 480, 7);
  std::array<std::uint32_t, 16> colours{};
  std::vector<std::uint32_t> window(1280 * 960);
  for (auto _ : state) {
    platform::ScaleFramebuffer(frame, 640, 480, colours, 2, window.data(), 1280);
    benchmark::DoNotOptimize(window.data());
  }
}
BENCHMARK(BM_ScaleFrameTwice)->Unit(benchmark::kMicrosecond);

// Redraw and presentation in a real window at twice the size. Argument 0: the redraw changes one
// pixel (the window sends only what changed); 1: every frame alternates between the colour and the
// black-and-white look, so that the whole picture goes to the display each time.
void BM_RedrawAndPresentInWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display (set DISPLAY, for instance to a private Xvfb)");
    return;
  }
  platform::SdlWindow window("bench window");
  platform::ConsoleFonts fonts;
  plotkit::GraphicsSession session(window, fonts, [](std::string_view) {});
  if (plotkit::GraphicsInit() != plotkit::kClassVga || window.fit().scale != 2) {
    state.SkipWithError("no 640 x 480 window at twice the size");
    return;
  }
  const bool whole_picture = state.range(0) == 1;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    if (whole_picture) plotkit::SetBlackAndWhite((frame & 1) != 0);
    RedrawStartScreen(frame);
    window.Present();
  }
  window.RestoreTextMode();
}
BENCHMARK(BM_RedrawAndPresentInWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The start screen's wait for a key, two seconds without one.
void BM_IdleInWindow(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display (set DISPLAY, for instance to a private Xvfb)");
    return;
  }
  platform::SdlWindow window("bench window");
  platform::ConsoleFonts fonts;
  platform::RealClock clock;
  clock.SetPump([&] { return window.Pump(); }, platform::SdlWindow::kPumpSliceUs);
  plotkit::GraphicsSession session(window, fonts, [](std::string_view) {});
  textkit::KitSession kit(window, clock);
  if (plotkit::GraphicsInit() == plotkit::kClassNone) {
    state.SkipWithError("no window");
    return;
  }
  recorder::DrawStartScreen(recorder::kQtamRecorder);
  for (auto _ : state) {
    const double cpu_before = CpuSeconds();
    const auto wall_before = std::chrono::steady_clock::now();
    textkit::Delay(0, 2);  // every wait of the program goes through the clock as this one does
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
    state.counters["cpu_percent_of_a_core"] = 100.0 * (CpuSeconds() - cpu_before) / wall.count();
    state.counters["wall_s"] = wall.count();
  }
  window.RestoreTextMode();
}
BENCHMARK(BM_IdleInWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
