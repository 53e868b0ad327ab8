#pragma once
// Indexed images as PNG files: palette indices with the 16-colour palette, as pictures of the
// graphics framebuffer are exported.
#include <cstdint>
#include <filesystem>
#include <span>

#include "base/result.h"
#include "platform/window/graphics_display.h"

namespace platform {

// Writes width x height indices (each below 16) with the palette.
base::Status WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> pixels, const Palette16& palette);

}  // namespace platform
