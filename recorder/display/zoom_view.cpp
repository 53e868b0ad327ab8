/*
 * Runs the enlarged plot as an event loop of its own. Show draws the bar and the plot, then turns
 * each event into a key index through ZoomBarChoice and runs the matching work through Pressed.
 * The view range in the record carries the result from one key to the next and stays there after
 * the return.
 */
#include "recorder/display/zoom_view.h"

#include "plotkit/graphics_layer.h"
#include "recorder/display/button_hit.h"
#include "recorder/display/compare_view.h"
#include "recorder/display/zoom_select.h"
#include "textkit/input.h"

namespace recorder {

namespace {

enum ZoomKey : int { kZoomKey = 0, kWholeCurveKey = 1, kReturnKey = 2 };

// The whole curve, samples 0 .. n - 1, as after a receive. A curve without samples keeps its range.
void WholeCurve(plotkit::PlotKind kind, controller::CurveRecord& record) {
  if (record.sample_count <= 0) return;
  record.view_begin[kind] = 0;
  // The end is one past the last sample: 500 samples give 0 to 500, a width of 500. The other
  // kinds keep their ranges.
  record.view_end[kind] = record.sample_count;
}

}  // namespace

std::optional<int> ZoomBarChoice(const textkit::Event& event, const ZoomKeys& keys) {
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    const Button& key = keys[static_cast<std::size_t>(i)];
    if (event.code == textkit::EV_LEFT_DOWN && ButtonHit(key, event.x, event.y)) return i;
    if (event.code == textkit::EV_KEY && HotkeyMatches(key, event.key)) return i;
  }
  if (event.code == textkit::EV_KEY && event.key == textkit::KEY_ESC) return kReturnKey;
  return std::nullopt;
}

void ZoomView::Show(plotkit::PlotKind kind, controller::CurveRecord& record,
                    const plotkit::PlotStyle& style) {
  if (!plotkit::EnsureGraphics()) return;
  textkit::MouseHide();
  ClearPlotRegion();
  bar_.Show();
  PlotLarge(kind, record, style);
  textkit::MouseShow();
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    const std::optional<int> choice = ZoomBarChoice(event, keys_);
    // An event without a choice equals none of the keys and just leads to the next wait.
    // ZoomSelect plots by itself once a range is marked, so no plot call follows it here.
    if (choice == kZoomKey) Pressed(kZoomKey, [&] { ZoomSelect(kind, record, style); });
    if (choice == kWholeCurveKey) {
      Pressed(kWholeCurveKey, [&] {
        WholeCurve(kind, record);
        PlotLarge(kind, record, style);
      });
    }
    if (choice == kReturnKey) break;
  }
  textkit::MouseHide();
  back_to_main_();
  textkit::MouseShow();
}

// The key down while its work runs with the pointer hidden; then up, and the pointer shown again.
void ZoomView::Pressed(int key, const std::function<void()>& work) {
  Button& button = keys_[static_cast<std::size_t>(key)];
  textkit::MouseHide();
  button.state = kButtonDown;
  GButton(button);
  work();
  button.state = kButtonUp;
  GButton(button);
  textkit::MouseShow();
}

}  // namespace recorder
