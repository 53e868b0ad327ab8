// The recorder's fonts from any file content, compressed or not: the first byte says whether the
// rest is the font file as it is (any bytes, a damaged gzip stream among them) or the content of a
// gzip-compressed font file. The console-font reader hands over a compressed file's content and
// any other file as it is (never more than its limit), and the PSF parser either refuses the bytes
// with a reason or gives a font whose every glyph lookup and pixel lies inside the font, so that
// drawing any text with it stays inside its glyphs.
#include "graphics/psf_font.h"

#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "graphics/framebuffer.h"
#include "platform/window/console_fonts.h"

namespace {

constexpr std::size_t kMaxFontBytes = 1 << 20;

// A folder of this process's own that holds the one console font the reader looks for; removed
// when the process ends.
struct OwnFolder {
  OwnFolder() { std::filesystem::create_directories(path); }
  ~OwnFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("fuzz_psf_font." + std::to_string(::getpid()));
};

const std::filesystem::path& FontFolder() {
  static const OwnFolder folder;
  return folder.path;
}

std::optional<std::vector<std::uint8_t>> ReadThroughConsoleFonts(std::span<const std::uint8_t> bytes) {
  {
    std::ofstream out(FontFolder() / "default8x16.psf.gz", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  platform::ConsoleFonts fonts({FontFolder()});
  auto read = fonts.Read("VGAFIX.FON");
  FUZZ_CHECK(read || !read.error().empty());
  if (!read) return std::nullopt;
  return std::move(*read);
}

// The bytes as a gzip file holds them.
std::vector<std::uint8_t> Gzip(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  constexpr int kGzipWindow = 15 + 16;
  FUZZ_CHECK(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) ==
             Z_OK);
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  FUZZ_CHECK(deflate(&stream, Z_FINISH) == Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

bool Gzipped(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

void CheckFont(const graphics::PsfFont& font) {
  FUZZ_CHECK(font.width() >= 1 && font.height() >= 1 && font.glyph_count() >= 1);
  for (int ch = 0; ch < 256; ++ch) {
    const int glyph = font.GlyphForCp437(static_cast<std::uint8_t>(ch));
    FUZZ_CHECK(glyph >= 0 && glyph < font.glyph_count());
  }
  for (char32_t cp : {U'A', U'?', U'\u2592', char32_t{0}, char32_t{0x10FFFF}})
    if (const auto glyph = font.GlyphFor(cp)) FUZZ_CHECK(*glyph >= 0 && *glyph < font.glyph_count());
  // Every pixel of the last glyph: the one most likely to lie past the glyph data.
  for (int row = 0; row < std::min(font.height(), 64); ++row)
    for (int col = 0; col < std::min(font.width(), 64); ++col)
      font.GlyphPixel(font.glyph_count() - 1, col, row);
  graphics::Framebuffer fb(64, 32, graphics::PixelDepth::kFourBits);
  graphics::DrawText(fb, font, -3, 2, "Ag?\xB1\xDB", 15, font.width());
}

void ParseAndCheck(std::span<const std::uint8_t> bytes) {
  const auto font = graphics::PsfFont::Parse(bytes);
  if (!font) return FUZZ_CHECK(!font.error().empty());
  CheckFont(*font);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const bool compressed = input.Byte() & 1;
  const std::span<const std::uint8_t> content = input.Rest();
  ParseAndCheck(content);
  const std::vector<std::uint8_t> file =
      compressed ? Gzip(content) : std::vector(content.begin(), content.end());
  const auto read = ReadThroughConsoleFonts(file);
  if (compressed) FUZZ_CHECK(read && std::equal(read->begin(), read->end(), content.begin(), content.end()));
  if (!read) return 0;
  FUZZ_CHECK(read->size() <= kMaxFontBytes);
  if (!Gzipped(file)) FUZZ_CHECK(std::equal(read->begin(), read->end(), file.begin(), file.end()));
  if (Gzipped(file) && !compressed) ParseAndCheck(*read);
  return 0;
}
