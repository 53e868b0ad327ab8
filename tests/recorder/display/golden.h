#pragma once
// Golden images: a framebuffer is compared pixel by pixel with a PNG kept beside the tests. With
// UPDATE_GOLDEN=1 in the environment the PNG is written instead. On a mismatch the actual picture
// and a diff (differing pixels white, the rest dimmed to dark grey) are written to golden_diffs/
// in the working directory and named in the failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/png_file.h"
#include "plotkit/graphics_layer.h"
#include "tests/png_read.h"

namespace recorder::testing {

inline std::filesystem::path GoldenPath(const std::string& name) {
  return std::filesystem::path(TEST_SOURCE_DIR) / "tests/recorder/display/golden" / (name + ".png");
}

inline void WriteOrFail(const std::filesystem::path& path, const graphics::Framebuffer& fb,
                        std::span<const std::uint8_t> pixels, const platform::Palette16& palette) {
  const base::Status written = platform::WriteIndexedPng(path, fb.width(), fb.height(), pixels, palette);
  EXPECT_TRUE(written) << written.error();
}

inline void ExpectMatchesGolden(const std::string& name) {
  const graphics::Framebuffer& fb = plotkit::Screen();
  const platform::Palette16& palette = plotkit::Graphics().palette;
  const std::filesystem::path golden = GoldenPath(name);
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    WriteOrFail(golden, fb, fb.pixels(), palette);
    return;
  }
  const auto expected = testing_support::ReadIndexedPng(golden);
  ASSERT_TRUE(expected) << expected.error() << " (UPDATE_GOLDEN=1 writes it)";
  const auto actual = fb.pixels();
  bool same = expected->width == fb.width() && expected->height == fb.height();
  std::size_t differing = 0;
  std::vector<std::uint8_t> diff(actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const bool differs = !same || i >= expected->pixels.size() || expected->pixels[i] != actual[i];
    differing += differs ? 1 : 0;
    diff[i] = differs ? 15 : actual[i] != 0 ? 8 : 0;
  }
  if (same && differing == 0) return;
  const std::filesystem::path out_dir = std::filesystem::current_path() / "golden_diffs";
  std::filesystem::create_directories(out_dir);
  const platform::Palette16 diff_palette = [] {
    platform::Palette16 p{};
    p[8] = {0x55, 0x55, 0x55};
    p[15] = {0xFF, 0xFF, 0xFF};
    return p;
  }();
  WriteOrFail(out_dir / (name + ".actual.png"), fb, actual, palette);
  WriteOrFail(out_dir / (name + ".diff.png"), fb, diff, diff_palette);
  ADD_FAILURE() << name << ": " << differing << " pixels differ from " << golden.string() << " (size "
                << expected->width << "x" << expected->height << " vs " << fb.width() << "x" << fb.height()
                << "); see " << (out_dir / (name + ".diff.png")).string();
}

}  // namespace recorder::testing
