#pragma once
// Images: a rectangle of the framebuffer copied out and put back, replacing the pixels there or
// combining with them by exclusive-or (so that putting the same image twice by XOR restores what
// was there).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/framebuffer.h"

namespace graphics {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, as the framebuffer stores them
};

enum class PutMode { kCopy, kXor };

// The bytes an image of the rectangle needs: its pixels and the two 16-bit sizes in front of them.
std::size_t ImageSize(Rect rect);

// The rectangle's pixels; pixels outside the framebuffer read as 0 (reading ignores the clip).
Image GetImage(const Framebuffer& fb, Rect rect);

// The image with its top-left corner at (x, y), clipped like every write.
void PutImage(Framebuffer& fb, int x, int y, const Image& image, PutMode mode = PutMode::kCopy);

}  // namespace graphics
