/*
 * Computes one scale and offset for a frame in a window, then uses them in both directions: from
 * window positions to mode pixels and back. The drawing takes the same scale, so pointer and
 * picture agree as long as both use the same fit.
 */
#include "platform/window/window_fit.h"

#include <algorithm>
#include <cstring>

namespace platform {

int LargestScale(int width, int height, int room_w, int room_h) {
  if (width <= 0 || height <= 0) return 1;
  // 640 x 350 in 1920 x 1040 allows 3 across and 2 down, so 2. A room smaller than the frame still
  // gives 1, and the caller must check that the frame fits.
  return std::max(1, std::min(room_w / width, room_h / height));
}

WindowFit FitInWindow(int width, int height, int window_w, int window_h) {
  WindowFit fit;
  fit.scale = LargestScale(width, height, window_w, window_h);
  // At scale 2 in 1920 x 1040, a 640 x 350 frame gets left 320 and top 170; an odd remainder goes
  // to the right or bottom.
  fit.left = std::max(0, (window_w - width * fit.scale) / 2);
  fit.top = std::max(0, (window_h - height * fit.scale) / 2);
  return fit;
}

namespace {
// Floor division, so that positions left of or above the framebuffer stay negative.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

ModePoint ModePixelAt(const WindowFit& fit, int width, int height, int window_x, int window_y) {
  const int x = FloorDiv(window_x - fit.left, fit.scale);
  const int y = FloorDiv(window_y - fit.top, fit.scale);
  // The inner max keeps the upper bound from falling below 0 for an empty frame, which std::clamp
  // does not allow.
  return {std::clamp(x, 0, std::max(0, width - 1)), std::clamp(y, 0, std::max(0, height - 1))};
}

ModePoint WindowPointOf(const WindowFit& fit, int x, int y) {
  return {fit.left + x * fit.scale + fit.scale / 2, fit.top + y * fit.scale + fit.scale / 2};
}

void ScaleFramebuffer(std::span<const std::uint8_t> pixels, int width, int height,
                      const std::array<std::uint32_t, 16>& colours, int scale, std::uint32_t* dst,
                      int pitch) {
  const auto row_bytes =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(scale) * sizeof(std::uint32_t);
  for (int r = 0; r < height; ++r) {
    const std::uint8_t* src = pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    // Rows step by pitch, which may exceed the scaled width; row_bytes covers the picture alone,
    // so the margins stay untouched.
    std::uint32_t* first = dst + static_cast<std::ptrdiff_t>(r) * scale * pitch;
    std::uint32_t* out = first;
    for (int c = 0; c < width; ++c) {
      const std::uint32_t colour = colours[src[c] & 0x0F];
      for (int k = 0; k < scale; ++k) *out++ = colour;
    }
    // The other rows of a scaled row are copies of its first.
    for (int k = 1; k < scale; ++k)
      std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitch, first, row_bytes);
  }
}

}  // namespace platform
