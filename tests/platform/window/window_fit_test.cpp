// The framebuffer in the window: whole scales, centred, the mouse back in mode pixels.
#include "platform/window/window_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// The scale is the smaller of the two whole quotients, raised to 1 when the mode does not fit. For
// 720 x 348 in 1439 x 2000 they are 1 and 5, so the width decides.
TEST(WindowFit, TakesTheLargestWholeScaleThatFitsAndCentresTheRest) {
  EXPECT_EQ(LargestScale(640, 480, 1600, 1200), 2);
  EXPECT_EQ(LargestScale(640, 480, 1920, 1440), 3);
  EXPECT_EQ(LargestScale(720, 348, 1439, 2000), 1) << "one pixel short of twice the width";
  EXPECT_EQ(LargestScale(640, 200, 300, 100), 1) << "never below 1";

  const WindowFit fit = FitInWindow(640, 350, 1400, 800);  // scale 2 by width, 1280 x 700
  EXPECT_EQ(fit.scale, 2);
  // (1400 - 1280) / 2 = 60 and (800 - 700) / 2 = 50.
  EXPECT_EQ(fit.left, 60);
  EXPECT_EQ(fit.top, 50);
}

TEST(WindowFit, MapsWindowPositionsToModePixelsAndBack) {
  const WindowFit fit{2, 60, 50};
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 349}, {320, 175}}) {
    const ModePoint at = WindowPointOf(fit, x, y);
    const ModePoint back = ModePixelAt(fit, 640, 350, at.x, at.y);
    EXPECT_EQ(back.x, x);
    EXPECT_EQ(back.y, y);
  }
  // 61 - 60 = 1, and 1 / 2 = 0: the second window pixel of the square still belongs to mode pixel
  // 0.
  const ModePoint inside = ModePixelAt(fit, 640, 350, 61, 51);
  EXPECT_EQ(inside.x, 0);
  EXPECT_EQ(inside.y, 0);
  const ModePoint left_above = ModePixelAt(fit, 640, 350, 3, 1);
  EXPECT_EQ(left_above.x, 0) << "the black border left of the picture counts as its edge";
  EXPECT_EQ(left_above.y, 0);
  // (1399 - 60) / 2 = 669 and (799 - 50) / 2 = 374 lie beyond the mode and are held at its last
  // column and row.
  const ModePoint right_below = ModePixelAt(fit, 640, 350, 1399, 799);
  EXPECT_EQ(right_below.x, 639);
  EXPECT_EQ(right_below.y, 349);
}

TEST(WindowFit, ScalesEveryPixelIntoASquareOfItsColour) {
  const std::vector<std::uint8_t> frame{0, 1, 2, 3, 4, 5};  // 3 x 2
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u + static_cast<std::uint32_t>(i);
  // The pitch counts pixels, not bytes.
  const int pitch = 8;  // wider than the 6 scaled columns: the rest must stay untouched
  std::vector<std::uint32_t> window(static_cast<std::size_t>(pitch) * 4, 0xDEADBEEF);
  ScaleFramebuffer(frame, 3, 2, colours, 2, window.data(), pitch);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < pitch; ++x) {
      // Dividing by the scale finds the source pixel: x = 5, y = 3 gives 1 * 3 + 2 = 5, the last
      // one.
      const std::uint32_t expected =
          x < 6 ? colours[static_cast<std::size_t>((y / 2) * 3 + x / 2)] : 0xDEADBEEF;
      EXPECT_EQ(window[static_cast<std::size_t>(y * pitch + x)], expected) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace platform
