/*
 * Copies pixels between a framebuffer and an Image through GetPixel and PutPixel, which do the
 * bounds and clip checks.
 */
#include "graphics/image.h"

namespace graphics {

namespace {
constexpr std::size_t kImageHeaderBytes = 4;
}

std::size_t ImageSize(Rect rect) {
  const Rect r = rect.Normalised();
  // One byte per pixel at either depth: an 8 by 8 rectangle needs 4 + 64 = 68.
  return kImageHeaderBytes + static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height());
}

Image GetImage(const Framebuffer& fb, Rect rect) {
  const Rect r = rect.Normalised();
  Image image{r.width(), r.height(), {}};
  image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
  for (int y = r.y0; y <= r.y1; ++y)
    for (int x = r.x0; x <= r.x1; ++x) image.pixels.push_back(fb.GetPixel(x, y));
  return image;
}

void PutImage(Framebuffer& fb, int x, int y, const Image& image, PutMode mode) {
  std::size_t i = 0;
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col, ++i) {
      const int px = x + col, py = y + row;
      // The loop header still advances i for a clipped pixel, which keeps the source in step with
      // the position.
      if (!fb.InClip(px, py)) continue;
      const std::uint8_t pixel = image.pixels[i];
      fb.PutPixel(px, py, mode == PutMode::kXor ? fb.GetPixel(px, py) ^ pixel : pixel);
    }
  }
}

}  // namespace graphics
