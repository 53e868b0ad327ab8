#pragma once
// Reading back the palette PNGs that the recorder writes (its exported pictures, and the golden
// images of its screens), so that tests can compare them pixel by pixel.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "base/result.h"
#include "platform/window/graphics_display.h"

namespace testing_support {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one palette index per pixel
  platform::Palette16 palette{};
};

// Reads a palette PNG of at most 16 colours; a failure for any other file.
base::Result<IndexedImage> ReadIndexedPng(const std::filesystem::path& path);

}  // namespace testing_support
