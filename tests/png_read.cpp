/*
 * Decodes an indexed PNG of at most 16 colours into one byte per pixel plus its palette.
 * ReadIndexedPng owns the file handle and puts the path in front of errors, while ReadRows takes
 * libpng through its required order: header, checks, unpacking, rows, end.
 */
#include "tests/png_read.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace testing_support {

namespace {

constexpr int kPaletteSize = 16;

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by longjmp; this function holds nothing that needs destroying between
// setjmp and the libpng calls, so the jump skips no destructor.
// The failure says why, without the file's name.
base::Status ReadRows(std::FILE* file, IndexedImage& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return base::Failure{"no memory to read a PNG"};
  png_infop info = png_create_info_struct(png);
  // The jump target must be set before the first read, since any later libpng error lands here and
  // shares this cleanup.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return base::Failure{"damaged PNG"};
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  png_colorp palette = nullptr;
  int colours = 0;
  // Checked before any pixel memory is reserved; the size limits cap it at 4096 * 4096 bytes, 16
  // MiB.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) > 8 ||
      !png_get_PLTE(png, info, &palette, &colours) || colours > kPaletteSize || width > 4096 ||
      height > 4096) {
    png_destroy_read_struct(&png, &info, nullptr);
    return base::Failure{"not an indexed PNG of at most 16 colours"};
  }
  for (int i = 0; i < colours; ++i)
    image.palette[static_cast<std::size_t>(i)] = {palette[i].red, palette[i].green, palette[i].blue};
  // Spreads 1, 2 and 4-bit pixels to a byte each. The update call must follow, so that libpng's
  // row size matches the rows of width bytes reserved below.
  png_set_packing(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<std::size_t>(width) * height);
  for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, image.pixels.data() + y * width, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return {};
}

}  // namespace

base::Result<IndexedImage> ReadIndexedPng(const std::filesystem::path& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return base::Failure{"cannot open " + path.string()};
  IndexedImage image;
  if (const base::Status read = ReadRows(file.get(), image); !read)
    return base::Failure{path.string() + ": " + read.error()};
  return image;
}

}  // namespace testing_support
