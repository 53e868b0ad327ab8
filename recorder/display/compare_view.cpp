/*
 * Fills the plot region with two curve columns, blocks in its own event loop until the return key
 * is chosen, then has back_to_main_ redraw the main screen. The pointer is hidden for the drawing
 * and shown for the wait.
 */
#include "recorder/display/compare_view.h"

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/button_hit.h"
#include "textkit/input.h"

namespace recorder {

namespace {

constexpr int kCompareWidth = 310;
// K1 takes 5 to 315 and K2 325 to 635, which leaves 10 units between them.
constexpr int kK1X = 5, kK2X = 325;

}  // namespace

void ClearPlotRegion() {
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(2, 20, 639, 320),
                     plotkit::TwoColourLook() ? plotkit::kBlack : plotkit::kLightGrey);
}

void CompareView::Show(const controller::CurveRecord& k1, const controller::CurveRecord& k2,
                       const plotkit::PlotStyle& style) {
  if (!plotkit::EnsureGraphics()) return;
  textkit::MouseHide();
  // Clearing precedes the bar, whose first Show keeps a copy of the screen from row 320 down.
  ClearPlotRegion();
  bar_.Show();
  plotkit::PlotColumn(kK1X, kCompareWidth, k1, style);
  plotkit::PlotColumn(kK2X, kCompareWidth, k2, style);
  textkit::MouseShow();
  WaitForReturn();
  textkit::MouseHide();
  back_to_main_();
  textkit::MouseShow();
}

void CompareView::WaitForReturn() const {
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_LEFT_DOWN && ButtonHit(return_key_, event.x, event.y)) return;
    if (event.code == textkit::EV_KEY &&
        (event.key == textkit::KEY_ESC || HotkeyMatches(return_key_, event.key)))
      return;
  }
}

}  // namespace recorder
