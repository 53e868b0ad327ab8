#pragma once
// How a framebuffer of the graphics mode sits in a window: scaled by a whole number (so every mode
// pixel is a square of equal window pixels and nothing blurs), centred, the rest of the window
// black. Pure arithmetic, shared by the window's drawing and its mouse.
#include <array>
#include <cstdint>
#include <span>

namespace platform {

struct WindowFit {
  int scale = 1;  // window pixels per mode pixel, each way
  int left = 0;   // where the framebuffer's top-left pixel lands in the window
  int top = 0;
};

// The largest whole scale (at least 1) that shows a width x height framebuffer within room_w x room_h.
int LargestScale(int width, int height, int room_w, int room_h);

// The framebuffer in a window of window_w x window_h: the largest scale that fits, centred.
WindowFit FitInWindow(int width, int height, int window_w, int window_h);

struct ModePoint {
  int x = 0;
  int y = 0;
};
// The mode pixel under a window position; positions beside the framebuffer go to its nearest edge.
ModePoint ModePixelAt(const WindowFit& fit, int width, int height, int window_x, int window_y);

// The window position at the centre of a mode pixel (where the pointer is put for that pixel).
ModePoint WindowPointOf(const WindowFit& fit, int x, int y);

// Writes the indexed framebuffer scaled by fit.scale into 32-bit window pixels: row r of the frame
// becomes fit.scale rows starting at dst_row(r * scale), each pixel fit.scale copies of its colour.
// dst points at the framebuffer's top-left window pixel; pitch counts 32-bit pixels per window row.
void ScaleFramebuffer(std::span<const std::uint8_t> pixels, int width, int height,
                      const std::array<std::uint32_t, 16>& colours, int scale, std::uint32_t* dst, int pitch);

}  // namespace platform
