/*
 * Writers reduce the colour with Stored and cut the position against clip_, which SetClip limits
 * to the framebuffer, so they index pixels_ without a further bounds check. Clear skips the clip,
 * and GetPixel tests the framebuffer's own bounds instead.
 */
#include "graphics/framebuffer.h"

#include <algorithm>
#include <utility>

namespace graphics {

Rect Rect::Normalised() const {
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

Framebuffer::Framebuffer(int width, int height, PixelDepth depth)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depth_(depth),
      pixels_(static_cast<std::size_t>(width_) * height_, 0),
      clip_{0, 0, width_ - 1, height_ - 1} {}

void Framebuffer::SetClip(Rect clip) {
  const Rect r = clip.Normalised();
  // A clip wholly outside ends up inverted: x 700..800 on a width of 640 becomes 700..639, which
  // no x satisfies, so InClip and PutSpan reject everything.
  clip_ = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width_ - 1), std::min(r.y1, height_ - 1)};
}

void Framebuffer::ResetClip() { clip_ = {0, 0, width_ - 1, height_ - 1}; }

std::uint8_t Framebuffer::Stored(std::uint8_t colour) const {
  if (depth_ == PixelDepth::kOneBit) return colour != 0 ? 1 : 0;
  return colour & 0x0F;
}

void Framebuffer::PutPixel(int x, int y, std::uint8_t colour) {
  if (InClip(x, y)) pixels_[Index(x, y)] = Stored(colour);
}

std::uint8_t Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[Index(x, y)];
}

void Framebuffer::PutSpan(int x0, int x1, int y, std::uint8_t colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y < clip_.y0 || y > clip_.y1) return;
  x0 = std::max(x0, clip_.x0);
  x1 = std::min(x1, clip_.x1);
  if (x0 > x1) return;
  std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(x0, y)), x1 - x0 + 1, Stored(colour));
}

void Framebuffer::Clear(std::uint8_t colour) { std::fill(pixels_.begin(), pixels_.end(), Stored(colour)); }

}  // namespace graphics
