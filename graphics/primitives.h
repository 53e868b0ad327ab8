#pragma once
// The raster primitives on a framebuffer: lines with a 16-bit pattern, filled and framed
// rectangles, flood fill. Every write is clipped to the framebuffer and its clip rectangle, so any
// coordinates are safe, however far outside they lie.
#include <cstdint>

#include "graphics/framebuffer.h"

namespace graphics {

inline constexpr std::uint16_t kSolidLine = 0xFFFF;

// A coordinate computed in floating point as a pixel: truncated toward zero and clamped to the
// 16-bit range that the drawing code works in; not-a-number becomes 0.
int ToPixel(double coordinate);

// A line from (x0, y0) to (x1, y1), both ends drawn. The pattern starts afresh at (x0, y0) with its
// most significant bit: a set bit draws the pixel in colour, a clear bit leaves it alone, and the
// pattern repeats every 16 pixels along the longer axis.
void DrawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour,
              std::uint16_t pattern = kSolidLine);

void FillRect(Framebuffer& fb, Rect rect, std::uint8_t colour);
// The one-pixel outline of the rectangle.
void FrameRect(Framebuffer& fb, Rect rect, std::uint8_t colour);

// Fills the 4-connected region around (x, y) of pixels that are not the border colour, stopping at
// the border colour and at the clip rectangle. A seed on the border colour or outside the clip
// fills nothing. Each pixel is visited once, whatever the fill colour.
void FloodFill(Framebuffer& fb, int x, int y, std::uint8_t fill, std::uint8_t border);

}  // namespace graphics
