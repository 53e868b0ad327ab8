/*
 * Blanks the screen by scrolling two 13-row regions toward their shared row 12, once per region
 * row.
 */
#include "tool/screen_wipe.h"

#include "textkit/vio.h"

namespace tool {

void ScreenWipe() {
  constexpr int kSteps = 13;
  constexpr std::uint8_t kBlankAttr = 7;
  for (int step = 0; step < kSteps; ++step) {
    textkit::VioScrollDown(0, 0, 80, 13, kBlankAttr);   // rows 0 .. 12
    textkit::VioScrollUp(0, 12, 80, 13, kBlankAttr);    // rows 12 .. 24
  }
}

}  // namespace tool
