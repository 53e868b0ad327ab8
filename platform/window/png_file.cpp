#include "platform/window/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr int kBitDepth = 4;
constexpr int kPaletteSize = 16;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; this function holds nothing that needs destroying between
// setjmp and the libpng calls, so the jump skips no destructor.
bool WriteRows(std::FILE* file, int width, int height, png_bytepp rows, const png_color* palette) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), kBitDepth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, kPaletteSize);
  png_write_info(png, info);
  png_set_packing(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

base::Status WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> pixels, const Palette16& palette) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
    return base::Failure{"image size does not match its pixels"};
  std::vector<png_color> colours;
  for (const Rgb& c : palette) colours.push_back({c.r, c.g, c.b});
  std::vector<std::uint8_t> copy(pixels.begin(), pixels.end());
  for (auto& p : copy) p &= 0x0F;
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) rows.push_back(copy.data() + static_cast<std::size_t>(y) * width);
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return base::Failure{"cannot create " + path.string() + ": " + std::strerror(errno)};
  // A picture cut short is no picture: it goes, so that no reader takes it for one. Only a file
  // goes, never a device that was written to.
  const auto broken = [&](std::string reason) {
    file.reset();
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return base::Failure{std::move(reason)};
  };
  if (!WriteRows(file.get(), width, height, rows.data(), colours.data()))
    return broken("cannot write PNG " + path.string());
  if (std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0)
    return broken("cannot write " + path.string() + ": " + std::strerror(errno));
  return {};
}

}  // namespace platform
