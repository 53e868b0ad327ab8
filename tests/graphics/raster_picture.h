#pragma once
// A small framebuffer as text, one character per pixel ('.' for colour 0, else the hex digit), so
// that a test states the picture it expects row by row.
#include <string>
#include <vector>

#include "graphics/framebuffer.h"

namespace graphics::testing {

inline std::vector<std::string> Picture(const Framebuffer& fb) {
  std::vector<std::string> rows;
  for (int y = 0; y < fb.height(); ++y) {
    std::string row;
    for (int x = 0; x < fb.width(); ++x) {
      const int p = fb.GetPixel(x, y);
      row.push_back(p == 0 ? '.' : "0123456789ABCDEF"[p]);
    }
    rows.push_back(row);
  }
  return rows;
}

using Rows = std::vector<std::string>;

}  // namespace graphics::testing
