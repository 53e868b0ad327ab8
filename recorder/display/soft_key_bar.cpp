#include "recorder/display/soft_key_bar.h"

#include "plotkit/graphics_layer.h"

namespace recorder {

namespace {
constexpr int kBarTop = 320;  // the kept bar area reaches from here to the screen's bottom
}  // namespace

void SoftKeyBar::Show() {
  if (kept_) {
    PutScreenBack(*kept_, 0, kBarTop);
    return;
  }
  plotkit::GBox(false, plotkit::kRed, plotkit::kWhite, 0, 322, 639, 27);
  for (const Button& key : keys_) GButton(key);
  kept_ = KeepScreenUnder(0, kBarTop, plotkit::kVirtualWidth - 1, plotkit::kVirtualHeight - 1);
}

}  // namespace recorder
