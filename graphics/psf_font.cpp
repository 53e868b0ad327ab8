/*
 * Parses a font in two stages and draws text from the result. ReadHeader checks either format and
 * reduces it to one Header, whose sizes Parse trusts when it copies the glyph bitmaps and hands
 * the bytes behind them to ReadUnicodeTable. The map built there steers the lookups; while it is
 * empty, character numbers serve directly as glyph numbers. DrawText looks up a glyph per
 * character and tests its bits one at a time.
 */
#include "graphics/psf_font.h"

#include <cstddef>

#include "base/cp437.h"

namespace graphics {

namespace {

constexpr std::uint8_t kPsf1Magic0 = 0x36, kPsf1Magic1 = 0x04;
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTab = 0x02;
constexpr std::uint8_t kPsf1ModeHasSeq = 0x04;
constexpr std::size_t kPsf1HeaderSize = 4;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1StartSeq = 0xFFFE;

constexpr std::uint32_t kPsf2Magic = 0x864AB572;
constexpr std::size_t kPsf2HeaderSize = 32;
constexpr std::uint32_t kPsf2HasUnicodeTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2StartSeq = 0xFE;

// These limits keep the size arithmetic within an int: at most 8 * 64 = 512 bytes per glyph, times
// 65536 glyphs, is 33554432.
constexpr int kMaxGlyphSide = 64;
constexpr int kMaxGlyphs = 65536;

std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  // The top byte is widened to unsigned before the shift, since shifting it as an int could reach
  // the sign bit. The caller must have checked that four bytes are present at this offset.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

struct Header {
  int width = 0, height = 0, glyphs = 0, glyph_bytes = 0;
  std::size_t glyph_offset = 0;
  bool has_table = false;
  bool utf8_table = false;
};

base::Result<Header> ReadHeader(std::span<const std::uint8_t> b) {
  Header h;
  if (b.size() >= kPsf1HeaderSize && b[0] == kPsf1Magic0 && b[1] == kPsf1Magic1) {
    h.width = 8;
    h.height = b[3];
    h.glyphs = (b[2] & kPsf1Mode512) ? 512 : 256;
    h.glyph_bytes = h.height;
    h.glyph_offset = kPsf1HeaderSize;
    // Either flag means that a table follows; its entries are 16-bit units, so utf8_table stays
    // false.
    h.has_table = (b[2] & (kPsf1ModeHasTab | kPsf1ModeHasSeq)) != 0;
  } else if (b.size() >= kPsf2HeaderSize && Le32(b, 0) == kPsf2Magic) {
    const std::uint32_t header_size = Le32(b, 8), flags = Le32(b, 12), count = Le32(b, 16);
    const std::uint32_t char_size = Le32(b, 20), height = Le32(b, 24), width = Le32(b, 28);
    // Rows are padded to whole bytes, so a 12 by 24 glyph must declare (12 + 7) / 8 * 24 = 48
    // bytes. Width and height are limited before they are multiplied, and header_size may exceed
    // the minimum but not the file.
    if (width == 0 || height == 0 || width > kMaxGlyphSide || height > kMaxGlyphSide || count == 0 ||
        count > kMaxGlyphs || char_size != (width + 7) / 8 * height || header_size < kPsf2HeaderSize ||
        header_size > b.size()) {
      return base::Failure{"PSF2 header out of range"};
    }
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);
    h.glyphs = static_cast<int>(count);
    h.glyph_bytes = static_cast<int>(char_size);
    h.glyph_offset = header_size;
    h.has_table = (flags & kPsf2HasUnicodeTable) != 0;
    h.utf8_table = true;
  } else {
    return base::Failure{"not a PSF font"};
  }
  if (h.height == 0) {
    return base::Failure{"PSF1 glyph height 0"};
  }
  // Parse relies on this check when it forms iterators up to the end of the glyphs and takes the
  // rest as the table.
  if (b.size() < h.glyph_offset + static_cast<std::size_t>(h.glyphs) * h.glyph_bytes) {
    return base::Failure{"font file shorter than its glyphs"};
  }
  return h;
}

}  // namespace

base::Result<PsfFont> PsfFont::Parse(std::span<const std::uint8_t> bytes) {
  const base::Result<Header> h = ReadHeader(bytes);
  if (!h) return base::Failure{h.error()};
  PsfFont font;
  font.width_ = h->width;
  font.height_ = h->height;
  font.glyph_count_ = h->glyphs;
  font.row_bytes_ = (h->width + 7) / 8;
  const std::size_t glyph_end = h->glyph_offset + static_cast<std::size_t>(h->glyphs) * h->glyph_bytes;
  font.glyphs_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(h->glyph_offset),
                      bytes.begin() + static_cast<std::ptrdiff_t>(glyph_end));
  if (h->has_table && !font.ReadUnicodeTable(bytes.subspan(glyph_end), h->utf8_table))
    return base::Failure{"font's Unicode table is cut short"};
  return font;
}

// Each glyph's entry lists the code points it shows, then optional sequences (combining forms,
// which single characters never need), and ends with the separator. The first glyph listed for a
// code point wins.
bool PsfFont::ReadUnicodeTable(std::span<const std::uint8_t> table, bool utf8) {
  // The position runs on across glyphs, because entries have no index and are matched to glyphs
  // purely by order. Data that ends before the last glyph's separator fails the parse; bytes after
  // it are ignored.
  std::size_t at = 0;
  for (int glyph = 0; glyph < glyph_count_; ++glyph) {
    // Once set, this holds until the separator, so everything after an entry's first sequence mark
    // is read past but not mapped.
    bool in_sequence = false;
    while (true) {
      if (utf8) {
        if (at >= table.size()) return false;
        const std::uint8_t b = table[at];
        // The bytes 0xFF and 0xFE never occur in UTF-8, so both marks can be recognised before
        // anything is decoded.
        if (b == kPsf2Separator) {
          ++at;
          break;
        }
        if (b == kPsf2StartSeq) {
          in_sequence = true;
          ++at;
          continue;
        }
        const std::string_view rest(reinterpret_cast<const char*>(table.data()) + at, table.size() - at);
        std::size_t used = 0;
        const char32_t cp = base::DecodeUtf8(rest, used);
        at += used;
        if (!in_sequence) unicode_.try_emplace(cp, glyph);
      } else {
        // A single byte left over is too short for a unit and counts as a truncated table.
        if (at + 2 > table.size()) return false;
        const std::uint16_t v = static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
        at += 2;
        if (v == kPsf1Separator) break;
        if (v == kPsf1StartSeq) {
          in_sequence = true;
          continue;
        }
        if (!in_sequence) unicode_.try_emplace(v, glyph);
      }
    }
  }
  return true;
}

std::optional<int> PsfFont::GlyphFor(char32_t code_point) const {
  // A table that mapped no single character leaves the map empty too, and is treated like no table
  // at all.
  if (unicode_.empty()) {
    if (code_point < static_cast<char32_t>(glyph_count_)) return static_cast<int>(code_point);
    return std::nullopt;
  }
  const auto it = unicode_.find(code_point);
  if (it == unicode_.end()) return std::nullopt;
  return it->second;
}

int PsfFont::GlyphForCp437(std::uint8_t ch) const {
  // The CP437 byte itself is the glyph number here, without going through Unicode; in a font of
  // 128 glyphs, byte 200 gives glyph 0.
  if (unicode_.empty()) return ch < glyph_count_ ? ch : 0;
  if (auto g = GlyphFor(base::kCp437ToUnicode[ch])) return *g;
  if (auto g = GlyphFor(U'?')) return *g;
  return 0;
}

bool PsfFont::GlyphPixel(int glyph, int col, int row) const {
  // The leftmost pixel is the highest bit of its byte. With 12 by 24 glyphs (2 bytes a row), glyph
  // 3, column 9, row 5 lies at 144 + 10 + 1 = 155, bit 6. The arguments must be in range, as
  // nothing is checked here.
  const std::size_t at = static_cast<std::size_t>(glyph) * row_bytes_ * height_ +
                         static_cast<std::size_t>(row) * row_bytes_ + static_cast<std::size_t>(col / 8);
  return (glyphs_[at] >> (7 - col % 8)) & 1;
}

void DrawText(Framebuffer& fb, const PsfFont& font, int x, int y, std::string_view cp437, std::uint8_t colour,
              int advance) {
  for (const char c : cp437) {
    const int glyph = font.GlyphForCp437(static_cast<std::uint8_t>(c));
    for (int row = 0; row < font.height(); ++row)
      for (int col = 0; col < font.width(); ++col)
        if (font.GlyphPixel(glyph, col, row)) fb.PutPixel(x + col, y + row, colour);
    // The step is independent of the glyph width, so a smaller advance overlaps characters and a
    // larger one spaces them out.
    x += advance;
  }
}

}  // namespace graphics
