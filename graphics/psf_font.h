#pragma once
// Raster fonts in the Linux console's PC Screen Font formats (PSF1 and PSF2), parsed from the file's
// bytes (already uncompressed), with the Unicode table that says which glyph shows which character.
// Text of this system is code page 437; a character is looked up by its Unicode code point, so a
// font in any glyph order shows the right shapes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "graphics/framebuffer.h"

namespace graphics {

class PsfFont {
 public:
  // The font, or why the bytes are none.
  static base::Result<PsfFont> Parse(std::span<const std::uint8_t> bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  int glyph_count() const { return glyph_count_; }
  bool has_unicode_table() const { return !unicode_.empty(); }

  // The glyph showing a code point; without a Unicode table the code point is the glyph number.
  std::optional<int> GlyphFor(char32_t code_point) const;
  // The glyph for a code page 437 character, falling back to '?' and then to glyph 0.
  int GlyphForCp437(std::uint8_t ch) const;
  // Whether pixel (col, row) of a glyph is set.
  bool GlyphPixel(int glyph, int col, int row) const;

 private:
  bool ReadUnicodeTable(std::span<const std::uint8_t> table, bool utf8);

  int width_ = 0;
  int height_ = 0;
  int glyph_count_ = 0;
  int row_bytes_ = 0;
  std::vector<std::uint8_t> glyphs_;
  std::unordered_map<char32_t, int> unicode_;
};

// Draws CP437 text with its top-left corner at (x, y): the set glyph pixels in colour, the others
// left alone; each character advances by advance pixels.
void DrawText(Framebuffer& fb, const PsfFont& font, int x, int y, std::string_view cp437, std::uint8_t colour,
              int advance);

}  // namespace graphics
