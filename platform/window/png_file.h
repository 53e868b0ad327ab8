#pragma once
// Indexed images as PNG files: palette indices with the 16-colour palette, as snapshots of the
// graphics framebuffer are kept (and compared) and as pictures are exported.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/window/graphics_display.h"

namespace platform {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row by row, one palette index per pixel
  Palette16 palette{};
};

// Writes width x height indices (each below 16) with the palette; false with the reason in error.
bool WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     std::span<const std::uint8_t> pixels, const Palette16& palette, std::string& error);

// Reads a palette PNG of at most 16 colours; nothing with the reason in error otherwise.
std::optional<IndexedImage> ReadIndexedPng(const std::filesystem::path& path, std::string& error);

}  // namespace platform
