#pragma once
// The graphics adapter as the recorder sees it: a mode of a given pixel size that shows an indexed
// 16-colour framebuffer through a palette, the mouse driver's graphics pointer shape, and the way
// back to the text screen. The raster itself is drawn by the program's own rasterizer into memory
// it owns; the display only shows that memory.
//
// A backend shows the attached framebuffer whenever the program waits (every wait of the program
// goes through the clock's WaitUs), so what was drawn appears without the drawing code asking.
#include <array>
#include <cstdint>
#include <span>

namespace platform {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};
using Palette16 = std::array<Rgb, 16>;

// The mouse driver's graphics cursor: a pixel is (pixel AND screen mask) XOR cursor mask, the
// masks' most significant bit is the leftmost column.
struct PointerShape {
  int hot_x = 0;
  int hot_y = 0;
  std::array<std::uint16_t, 16> screen_mask{};
  std::array<std::uint16_t, 16> cursor_mask{};
};

class GraphicsDisplay {
 public:
  virtual ~GraphicsDisplay() = default;

  // Switches to a graphics mode of width x height pixels; false when the display cannot show it.
  virtual bool SetMode(int width, int height) = 0;
  // Back to the text screen the program was started on.
  virtual void RestoreTextMode() = 0;

  // The framebuffer to show: width x height palette indices of the current mode, row by row. The
  // memory and the palette stay the caller's and must outlive the attachment (until the next
  // AttachFramebuffer or RestoreTextMode).
  virtual void AttachFramebuffer(std::span<const std::uint8_t> pixels, const Palette16& palette) = 0;
  // Shows the attached framebuffer now (waits do this by themselves).
  virtual void Present() = 0;

  virtual void SetPointerShape(const PointerShape& shape) = 0;
};

}  // namespace platform
