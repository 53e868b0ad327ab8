/*
 * Builds two small PSF fonts in memory, one of each format version, and checks how they are
 * parsed, looked up and drawn. The parser takes raw bytes and gives a font or an error text; a
 * character reaches its pixels through the font's Unicode table, and text bytes are read as CP437
 * first. The builders' byte offsets matter, because the damage test cuts and overwrites their
 * output by position.
 */
#include "graphics/psf_font.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/framebuffer.h"
#include "tests/graphics/raster_picture.h"

namespace graphics {
namespace {

using testing::Picture;
using testing::Rows;

void Le16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  Le16(b, static_cast<std::uint16_t>(v));
  Le16(b, static_cast<std::uint16_t>(v >> 16));
}

// 256 glyphs of 8 x 2: glyph 0 shows 'A', glyph 1 'Ä' (and the sequence A + combining diaeresis),
// glyph 2 '?'; the rest show nothing.
std::vector<std::uint8_t> Psf1() {
  std::vector<std::uint8_t> b{0x36, 0x04, 0x02, 2};
  const std::vector<std::uint8_t> shapes{0x80, 0x40, 0x20, 0xE0, 0xFF, 0xFF};
  b.insert(b.end(), shapes.begin(), shapes.end());
  // Pads the shapes of glyphs 3 to 255 with zeros, so that the Unicode table starts right after
  // the last glyph, at byte 516.
  b.resize(4 + 256 * 2, 0);
  Le16(b, 'A');
  Le16(b, 0xFFFF);
  Le16(b, 0x00C4);
  Le16(b, 0xFFFE);
  Le16(b, 'A');
  Le16(b, 0x0308);
  Le16(b, 0xFFFF);
  Le16(b, '?');
  Le16(b, 0xFFFF);
  // A glyph without characters still needs its end mark, since entries belong to glyphs by their
  // order alone.
  for (int i = 3; i < 256; ++i) Le16(b, 0xFFFF);
  return b;
}

// Three glyphs of 10 x 3 with a UTF-8 table.
std::vector<std::uint8_t> Psf2() {
  std::vector<std::uint8_t> b{0x72, 0xB5, 0x4A, 0x86};
  for (const std::uint32_t v : {0u, 32u, 1u, 3u, 6u, 3u, 10u}) Le32(b, v);
  // A row of 10 pixels takes two bytes, so a glyph of three rows takes 6. In the first row 0x80 is
  // pixel 0 and 0x40 in the second byte is pixel 8 + 1 = 9.
  const std::vector<std::uint8_t> glyphs{0x80, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), glyphs.begin(), glyphs.end());
  const std::vector<std::uint8_t> table{'A', 0xFF, 0xC3, 0x84, 0xFF, '?', 0xFE, 'x', 0xFF};
  b.insert(b.end(), table.begin(), table.end());
  return b;
}

PsfFont Parsed(const std::vector<std::uint8_t>& bytes) {
  auto font = PsfFont::Parse(bytes);
  EXPECT_TRUE(font) << font.error();
  // After a failed parse the test goes on with the other font, so that the failure is reported
  // without reading an empty result.
  return font ? *font : *PsfFont::Parse(Psf1());
}

TEST(PsfFontTest, Psf1GlyphsAreFoundThroughTheUnicodeTable) {
  const PsfFont font = Parsed(Psf1());
  EXPECT_EQ(font.width(), 8);
  EXPECT_EQ(font.height(), 2);
  EXPECT_EQ(font.glyph_count(), 256);
  EXPECT_EQ(font.GlyphFor('A'), 0);
  EXPECT_EQ(font.GlyphFor(0x00C4), 1);
  EXPECT_EQ(font.GlyphFor(0x0308), std::nullopt);  // only inside a sequence
  EXPECT_EQ(font.GlyphForCp437(0x8E), 1);          // CP437 Ä
  EXPECT_EQ(font.GlyphForCp437('Z'), 2);           // not in the font: '?'
  EXPECT_TRUE(font.GlyphPixel(1, 2, 0));
  EXPECT_FALSE(font.GlyphPixel(1, 3, 0));
}

TEST(PsfFontTest, Psf2WideGlyphsAndAUtf8Table) {
  const PsfFont font = Parsed(Psf2());
  EXPECT_EQ(font.width(), 10);
  EXPECT_EQ(font.height(), 3);
  EXPECT_EQ(font.GlyphFor(0x00C4), 1);
  EXPECT_EQ(font.GlyphFor('x'), std::nullopt);
  EXPECT_TRUE(font.GlyphPixel(0, 0, 0));
  EXPECT_TRUE(font.GlyphPixel(0, 9, 0));  // second byte of the row
  EXPECT_FALSE(font.GlyphPixel(0, 8, 0));
}

TEST(PsfFontTest, DamagedFilesAreRefusedWithTheReason) {
  std::vector<std::uint8_t> short_glyphs = Psf1();
  short_glyphs.resize(100);
  std::vector<std::uint8_t> short_table = Psf1();
  // Cutting three bytes removes the end mark of glyph 255 and half of that of glyph 254.
  short_table.resize(short_table.size() - 3);
  std::vector<std::uint8_t> bad_psf2 = Psf2();
  bad_psf2[20] = 7;  // glyph bytes that do not match width and height
  for (const auto& bytes : {short_glyphs, short_table, bad_psf2, std::vector<std::uint8_t>{'P', 'K', 3, 4}}) {
    const auto font = PsfFont::Parse(bytes);
    EXPECT_FALSE(font);
    EXPECT_FALSE(font.error().empty());
  }
}

TEST(PsfFontTest, TextIsDrawnGlyphByGlyphAtTheAdvanceLeavingTheBackground) {
  const PsfFont font = Parsed(Psf1());
  Framebuffer fb(8, 2, PixelDepth::kFourBits);
  fb.PutPixel(0, 0, 1);
  // The advance of 3 is less than the glyph width of 8: the second glyph starts at 1 + 3 = 4, and
  // its top row 0x20 lights column 6.
  DrawText(fb, font, 1, 0, "A\x8E", 5, 3);
  EXPECT_EQ(Picture(fb), (Rows{"15....5.", "..5.555."}));
}

TEST(PsfFontTest, TextIsClipped) {
  const PsfFont font = Parsed(Psf1());
  Framebuffer fb(4, 2, PixelDepth::kFourBits);
  fb.SetClip({0, 1, 3, 1});
  // The first glyph keeps only its third pixel, at column -2 + 2 = 0; the second starts at column
  // 1 and is cut after column 3.
  DrawText(fb, font, -2, 0, "\x8E?", 5, 3);
  EXPECT_EQ(Picture(fb), (Rows{"....", "5555"}));
}

}  // namespace
}  // namespace graphics
