#include "graphics/primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace graphics {

namespace {

constexpr double kMinPixel = -32768.0;
constexpr double kMaxPixel = 32767.0;

bool PatternBit(std::uint16_t pattern, std::int64_t step) { return (pattern >> (15 - step % 16)) & 1; }

// Pixel i of a line along its major axis: the minor coordinate rounds i * dminor / dmajor half up,
// which is what the incremental Bresenham walk gives. Only the steps whose major coordinate lies in
// the clip range are walked, so the cost is bounded by the clip size, not by the line's length.
struct LineWalk {
  std::int64_t major0, minor0;
  std::int64_t dmajor, dminor;  // absolute
  int smajor, sminor;           // +1 or -1
  int clip_lo, clip_hi;         // clip range of the major axis

  template <typename Plot>
  void Run(Plot plot) const {
    std::int64_t lo = 0, hi = dmajor;
    if (smajor > 0) {
      lo = std::max<std::int64_t>(lo, clip_lo - major0);
      hi = std::min<std::int64_t>(hi, clip_hi - major0);
    } else {
      lo = std::max<std::int64_t>(lo, major0 - clip_hi);
      hi = std::min<std::int64_t>(hi, major0 - clip_lo);
    }
    for (std::int64_t i = lo; i <= hi; ++i) {
      const std::int64_t minor_step = dmajor == 0 ? 0 : (2 * i * dminor + dmajor) / (2 * dmajor);
      plot(i, major0 + smajor * i, minor0 + sminor * minor_step);
    }
  }
};

int Sign(std::int64_t v) { return v < 0 ? -1 : 1; }

// The walk of a line from (a0, b0) to (a1, b1) along its major axis a, clipped to clip_lo..clip_hi on a.
LineWalk WalkAlong(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1, int clip_lo,
                   int clip_hi) {
  return {a0, b0, std::llabs(a1 - a0), std::llabs(b1 - b0), Sign(a1 - a0), Sign(b1 - b0), clip_lo, clip_hi};
}

}  // namespace

int ToPixel(double coordinate) {
  if (std::isnan(coordinate)) return 0;
  return static_cast<int>(std::clamp(std::trunc(coordinate), kMinPixel, kMaxPixel));
}

void DrawLine(Framebuffer& fb, int x0, int y0, int x1, int y1, std::uint8_t colour, std::uint16_t pattern) {
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x1) - x0);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(y1) - y0);
  const Rect clip = fb.clip();
  const auto put = [&](std::int64_t step, std::int64_t x, std::int64_t y) {
    if (PatternBit(pattern, step) && y >= clip.y0 && y <= clip.y1 && x >= clip.x0 && x <= clip.x1)
      fb.PutPixel(static_cast<int>(x), static_cast<int>(y), colour);
  };
  if (dx >= dy)
    WalkAlong(x0, x1, y0, y1, clip.x0, clip.x1).Run([&](std::int64_t i, std::int64_t x, std::int64_t y) {
      put(i, x, y);
    });
  else
    WalkAlong(y0, y1, x0, x1, clip.y0, clip.y1).Run([&](std::int64_t i, std::int64_t y, std::int64_t x) {
      put(i, x, y);
    });
}

void FillRect(Framebuffer& fb, Rect rect, std::uint8_t colour) {
  const Rect r = rect.Normalised();
  const Rect clip = fb.clip();
  for (int y = std::max(r.y0, clip.y0); y <= std::min(r.y1, clip.y1); ++y) fb.PutSpan(r.x0, r.x1, y, colour);
}

void FrameRect(Framebuffer& fb, Rect rect, std::uint8_t colour) {
  const Rect r = rect.Normalised();
  fb.PutSpan(r.x0, r.x1, r.y0, colour);
  fb.PutSpan(r.x0, r.x1, r.y1, colour);
  const Rect clip = fb.clip();
  for (int y = std::max(r.y0, clip.y0); y <= std::min(r.y1, clip.y1); ++y) {
    fb.PutPixel(r.x0, y, colour);
    fb.PutPixel(r.x1, y, colour);
  }
}

void FloodFill(Framebuffer& fb, int x, int y, std::uint8_t fill, std::uint8_t border) {
  const Rect clip = fb.clip();
  const std::uint8_t edge = fb.Stored(border);
  if (!fb.InClip(x, y) || fb.GetPixel(x, y) == edge) return;

  // Marks over the clip rectangle: a pixel is taken once, so a fill colour that is not the border
  // colour (or that a one-bit pixel cannot tell from the interior) can never make the fill loop.
  const int cw = clip.width();
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(cw) * clip.height(), 0);
  const auto mark = [&](int px, int py) -> std::uint8_t& {
    return taken[static_cast<std::size_t>(py - clip.y0) * cw + (px - clip.x0)];
  };
  const auto open = [&](int px, int py) { return fb.GetPixel(px, py) != edge && !mark(px, py); };

  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > clip.x0 && open(left - 1, sy)) --left;
    while (right < clip.x1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) mark(px, sy) = 1;
    fb.PutSpan(left, right, sy, fill);
    for (const int ny : {sy - 1, sy + 1}) {
      if (ny < clip.y0 || ny > clip.y1) continue;
      bool in_run = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !in_run) seeds.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
}

}  // namespace graphics
