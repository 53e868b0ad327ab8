#pragma once
// An indexed framebuffer: one palette index per pixel, row by row, and the one clip rectangle that
// every write honours. In a two-colour mode a pixel is one bit: any non-zero colour is "on" and is
// stored as 1, so that every comparison (flood fill borders, XOR) sees what the screen shows.
#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

// A rectangle of pixels given by two corners, both inclusive, in any order.
struct Rect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  // The same rectangle with x0 <= x1 and y0 <= y1.
  Rect Normalised() const;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

enum class PixelDepth { kOneBit, kFourBits };

class Framebuffer {
 public:
  Framebuffer(int width, int height, PixelDepth depth);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelDepth depth() const { return depth_; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }

  // The clip rectangle, cut to the framebuffer; SetClip of a rectangle that lies wholly outside
  // leaves nothing writable. ResetClip makes the whole framebuffer writable again.
  void SetClip(Rect clip);
  void ResetClip();
  Rect clip() const { return clip_; }
  bool InClip(int x, int y) const { return x >= clip_.x0 && x <= clip_.x1 && y >= clip_.y0 && y <= clip_.y1; }

  // The colour as a pixel of this depth holds it.
  std::uint8_t Stored(std::uint8_t colour) const;

  // Writes outside the clip rectangle do nothing; reads outside the framebuffer give 0.
  void PutPixel(int x, int y, std::uint8_t colour);
  std::uint8_t GetPixel(int x, int y) const;
  // A run of pixels on one row from x0 to x1 (inclusive, any order), clipped.
  void PutSpan(int x0, int x1, int y, std::uint8_t colour);
  // Every pixel to one colour, clip or not (the mode's initial clear).
  void Clear(std::uint8_t colour);

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

  int width_;
  int height_;
  PixelDepth depth_;
  std::vector<std::uint8_t> pixels_;
  Rect clip_;
};

}  // namespace graphics
