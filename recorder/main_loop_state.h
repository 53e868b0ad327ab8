#pragma once
// What the main loop keeps while it runs, shared by its screen and its actions.
#include <memory>
#include <optional>

#include "controller/curve_record.h"
#include "graphics/image.h"
#include "plotkit/plot.h"
#include "recorder/acquisition/automatic_run.h"
#include "recorder/commands/ramp_exchange.h"
#include "recorder/display/compare_view.h"
#include "recorder/display/receive_window.h"
#include "recorder/display/zoom_view.h"
#include "recorder/main_loop.h"
#include "recorder/soft_keys.h"

namespace recorder {

enum CurveSlot : int { K1 = 0, K2 = 1 };

struct LoopCurve {
  std::unique_ptr<controller::CurveRecord> record;  // none for K2 when memory allowed only one curve
  bool present = false;                 // a receive filled it
  bool shown = false;                   // the three plot panels hold it
};

struct LoopState {
  explicit LoopState(const MainLoopSetup& loop_setup);

  const MainLoopSetup& setup;
  const RecorderProfile& profile;
  plotkit::PlotStyle plot_style;
  LoopSoftKeys keys;
  LoopCurve curves[2];
  ReceiveWindow receive_window;
  CompareView compare;
  ZoomView zoom;
  commands::RecorderRamp ramp;              // the controller's ramp parameters as last read or written
  acquisition::AutomaticRunState automatic;  // the pause, the last target and the generator
  // The regions of the start screen that the comparison and the zoom cover and put back.
  std::optional<graphics::Image> bottom_bar, right_hand;

  Button& Key(int index) { return keys[static_cast<std::size_t>(index)]; }
  LoopCurve& Curve(CurveSlot slot) { return curves[slot]; }
  // The curve the plot panels hold, if any.
  const LoopCurve* Shown() const;
  LoopCurve* Shown();
};

}  // namespace recorder
