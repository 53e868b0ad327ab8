#pragma once
// Indexed images as PNG files: palette indices with the 16-colour palette, as snapshots of the
// graphics framebuffer are kept (and compared) and as pictures are exported.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "base/result.h"
#include "platform/window/graphics_display.h"

namespace platform {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one palette index per pixel
  Palette16 palette{};
};

// Writes width x height indices (each below 16) with the palette.
base::Status WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> pixels, const Palette16& palette);

// Reads a palette PNG of at most 16 colours; a failure for any other file.
base::Result<IndexedImage> ReadIndexedPng(const std::filesystem::path& path);

}  // namespace platform
