#pragma once
// One plot of the curve shown enlarged over the plot region, with its own bar: "ZOOM" marks a
// range with the cursor lines and shows only that, "GANZE K." shows the whole curve again, the
// return key goes back to the main screen.
#include <array>
#include <functional>
#include <optional>

#include "plotkit/plot.h"
#include "recorder/display/soft_key_bar.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder {

// The zoom bar's keys in order: zoom, whole curve, return.
using ZoomKeys = std::array<Button, 3>;

// The choice of one event in the zoom bar: 0 zoom, 1 whole curve, 2 return (also Esc), or
// nothing: a left press strictly inside a key, or a key's hot-key letter in either case.
std::optional<int> ZoomBarChoice(const textkit::Event& event, const ZoomKeys& keys);

class ZoomView {
 public:
  // back_to_main redraws the main screen the enlarged plot covered, with the pointer hidden.
  ZoomView(const ZoomKeys& keys, std::function<void()> back_to_main)
      : keys_(keys), bar_(keys_), back_to_main_(std::move(back_to_main)) {}

  // The enlarged plot of `kind` of the record shown, until the return key.
  void Show(plotkit::PlotKind kind, controller::CurveRecord& record, const plotkit::PlotStyle& style);

 private:
  void Pressed(int key, const std::function<void()>& work);

  ZoomKeys keys_;
  SoftKeyBar bar_;
  std::function<void()> back_to_main_;
};

}  // namespace recorder
