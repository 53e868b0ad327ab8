#pragma once
// What a window must show for an indexed framebuffer: each pixel a square of its palette colour,
// and a comparison that says where a screenshot differs (and keeps both pictures for a look).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/window/graphics_display.h"

namespace e2e {

inline std::vector<std::uint8_t> ExpectedWindow(std::span<const std::uint8_t> pixels, int width, int height,
                                                const platform::Palette16& palette, int scale) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width * height * scale * scale * 3));
  for (int y = 0; y < height * scale; ++y) {
    for (int x = 0; x < width * scale; ++x) {
      const platform::Rgb c =
          palette[pixels[static_cast<std::size_t>((y / scale) * width + x / scale)] & 0x0F];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  }
  return rgb;
}

inline void WritePpm(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgb, int width,
                     int height) {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
}

// Empty when equal; else how many pixels differ, the first of them, and where both pictures are.
inline std::string CompareWindow(const std::vector<std::uint8_t>& shot,
                                 const std::vector<std::uint8_t>& expected, int width, int height,
                                 const std::string& name) {
  if (shot == expected) return {};
  std::ostringstream report;
  if (shot.size() != expected.size()) {
    report << "screenshot has " << shot.size() << " bytes, expected " << expected.size() << "; ";
  } else {
    std::size_t differing = 0, first = 0;
    for (std::size_t i = 0; i < shot.size(); i += 3) {
      if (shot[i] != expected[i] || shot[i + 1] != expected[i + 1] || shot[i + 2] != expected[i + 2]) {
        if (differing++ == 0) first = i / 3;
      }
    }
    report << differing << " pixels differ, the first at (" << first % static_cast<std::size_t>(width) << ", "
           << first / static_cast<std::size_t>(width) << "); ";
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  WritePpm(dir / (name + "_expected.ppm"), expected, width, height);
  if (shot.size() == expected.size()) WritePpm(dir / (name + "_window.ppm"), shot, width, height);
  report << "pictures in " << (dir / (name + "_*.ppm")).string();
  return report.str();
}

}  // namespace e2e
