// The recorder's start screen drawn in full into the 640 x 480 framebuffer, once per frame: the
// grey screen, the top and bottom bars with the banner, the right-hand panel with its three titled
// boxes, the legend with its table, the curve markers, the fourteen soft keys, and the two screen
// regions kept for later. The raster half of a frame; the window's presentation comes on top.
#include <benchmark/benchmark.h>

#include <array>
#include <stdexcept>
#include <string>

#include "graphics/primitives.h"
#include "platform/console_fonts.h"
#include "platform/cp437.h"
#include "platform/headless_graphics_display.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/display/widgets.h"

namespace {

using namespace recorder;

constexpr std::array<Button, 14> kSoftKeys{{
    {0, 0, 443, 43, 80, 14, "F1=KURVE1", 2},
    {0, 0, 538, 43, 80, 14, "F2=KURVE2", 2},
    {0, 0, 443, 86, 80, 14, "F3=KURVE1", 2},
    {0, 0, 538, 86, 80, 14, "F4=KURVE2", 2},
    {0, 0, 490, 111, 80, 14, "F5=K1,K2", 2},
    {0, 0, 490, 154, 80, 14, "F6=POS.", 0},
    {0, 0, 443, 179, 80, 14, "F7=DREHZ.", 2},
    {0, 0, 538, 179, 80, 14, "F8=SCHLPP", 2},
    {0, 0, 60, 328, 80, 14, "RAMPENPAR", 7},
    {0, 0, 155, 328, 80, 14, "RESET", 3},
    {0, 0, 250, 328, 80, 14, "TIPPEN LI", 8},
    {0, 0, 345, 328, 80, 14, "TIPPEN RE", 8},
    {0, 0, 440, 328, 80, 14, "AUTOMATIK", 1},
    {0, 0, 535, 328, 80, 14, "ENDE", 1},
}};

const std::string kBanner = "VELMARO + CO." + std::string(46, ' ') + "CRVQTAM2 V4.1";

void DrawStartScreen() {
  graphics::FillRect(Screen(), PixelRect(0, 0, 639, 349), kLightGrey);
  GBox(false, kRed, kWhite, 0, 0, 639, 17);
  GBox(false, kRed, kWhite, 0, 322, 639, 27);
  GText(false, kLightGrey, 4, 2, kBanner);
  GPanel(false, kDarkGrey, kWhite, kBlack, 435, 20, 195, 290, 6);
  const std::array<std::array<int, 4>, 3> panels{{{23, 40, 500, 24}, {66, 65, 500, 67}, {134, 65, 490, 135}}};
  const std::array<std::string_view, 3> titles{CP437("EINLESEN"), CP437("ANZEIGEN"), CP437("VERGRÖSSERN")};
  for (std::size_t i = 0; i < panels.size(); ++i) {
    GBox(false, kLightGrey, kWhite, 438, panels[i][0], 189, panels[i][1]);
    GBox(true, kRed, kWhite, 438, panels[i][0], 189, 14);
    GText(true, kLightGrey, panels[i][2], panels[i][3], titles[i]);
  }
  GBox(false, kRed, kYellow, 438, 203, 189, 105);
  GBox(false, kDarkGrey, kWhite, 443, 113, 25, 8);
  GBox(false, kDarkGrey, kWhite, 593, 113, 25, 8);
  VirtualLine(528, 203, 528, 308, kYellow);
  VirtualLine(578, 203, 578, 308, kYellow);
  VirtualLine(438, 223, 627, 223, kYellow);
  GText(false, kLightGrey, 439, 208, "              K1   K2");
  const std::array<std::string_view, 4> legend{"Max.-Drehz.", "Soll-Drehz.", "Schleppabs.", "kv-Faktor  "};
  for (std::size_t i = 0; i < legend.size(); ++i)
    GText(false, kLightGrey, 439, 228 + 20 * static_cast<int>(i), legend[i]);
  for (const Button& key : kSoftKeys) GButton(key);
  benchmark::DoNotOptimize(KeepScreenUnder(0, 320, 639, 349));
  benchmark::DoNotOptimize(KeepScreenUnder(435, 20, 638, 318));
}

void BM_StartScreenRedraw(benchmark::State& state) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  platform::ConsoleFonts fonts;
  std::string messages;
  GraphicsSession session(display, fonts, [&](std::string_view text) { messages += text; });
  if (GraphicsInit() != kClassVga) throw std::runtime_error("no 640 x 480 graphics: " + messages);
  for (auto _ : state) {
    DrawStartScreen();
    benchmark::DoNotOptimize(Screen().pixels().data());
  }
}
BENCHMARK(BM_StartScreenRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
