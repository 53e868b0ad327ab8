#pragma once
// K1 and K2 side by side, each as three narrower small plots, until the user leaves by the return
// key of the bar.
#include <functional>
#include <optional>

#include "graphics/image.h"
#include "plotkit/plot.h"
#include "recorder/display/soft_key_bar.h"
#include "recorder/display/widgets.h"

namespace recorder {

class CompareView {
 public:
  // back_to_main redraws what the comparison covered of the main screen (the plot region, the
  // right-hand panel and the bottom bar) with the pointer hidden.
  CompareView(Button return_key, std::function<void()> back_to_main)
      : return_key_(return_key), bar_(std::span(&return_key_, 1)), back_to_main_(std::move(back_to_main)) {}

  // Shows both curves until the return key is clicked, Esc or the key's hot key is typed; then
  // the main screen again.
  void Show(const controller::CurveRecord& k1, const controller::CurveRecord& k2,
            const plotkit::PlotStyle& style);

 private:
  void WaitForReturn() const;

  Button return_key_;
  SoftKeyBar bar_;
  std::function<void()> back_to_main_;
};

// The plot region of the main screen cleared to the background.
void ClearPlotRegion();

}  // namespace recorder
