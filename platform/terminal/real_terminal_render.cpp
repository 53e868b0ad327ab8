/*
 * Works out how an attribute byte looks on a terminal: LookOf takes the colour bits through the
 * palette to EGA values, turns those into RGB and picks the closest colour the given depth offers.
 * PairCache then numbers each foreground and background combination for curses. Everything but
 * PairCache is stateless.
 */
#include "platform/terminal/real_terminal_render.h"

#include <limits>

#include "base/cp437.h"

namespace platform::render {

namespace {

// The 16 standard colours as EGA values, in attribute order (1 blue, 2 green, 4 red, 8 bright).
constexpr std::array<int, 16> kStandardEga = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

// Valid for 16..255 only. Index 196 is cube 180, so 180/36 = 5, 30 % 6 = 0 and 180 % 6 = 0, giving
// (255, 0, 0).
Rgb Xterm256Rgb(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)], kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

// Attribute colour order has blue in bit 0 and red in bit 2; curses has them the other way round.
int AttributeColourToCurses(int colour) {
  // Swaps bits 0 and 2 and keeps green and bright: 12 (bright red) becomes 9.
  return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2) | (colour & 8);
}

int Luminance(const Rgb& c) { return 299 * c.r + 587 * c.g + 114 * c.b; }

}  // namespace

std::array<int, 16> DefaultEgaPalette() { return kStandardEga; }

Rgb EgaToRgb(int ega_value) {
  const auto channel = [ega_value](int primary_bit, int secondary_bit) {
    // Value 20 has bits 2 and 4 set: red 0xAA, green 0x55, blue 0, which is brown.
    return 0xAA * ((ega_value >> primary_bit) & 1) + 0x55 * ((ega_value >> secondary_bit) & 1);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

int NearestXterm256(int ega_value) {
  const Rgb want = EgaToRgb(ega_value);
  int best = 16, best_distance = std::numeric_limits<int>::max();
  for (int index = 16; index < 256; ++index) {
    const int d = DistanceSquared(want, Xterm256Rgb(index));
    // The strict comparison keeps the lowest index on a tie, so a cube colour wins over an equally
    // close grey.
    if (d < best_distance) best = index, best_distance = d;
  }
  return best;
}

int NearestCurses16(int ega_value) {
  const Rgb want = EgaToRgb(ega_value);
  // From bright to dark, so that a tie between a colour and black goes to the colour: a dark blue
  // should stay visible as blue rather than vanish into black.
  int best = 0, best_distance = std::numeric_limits<int>::max();
  for (int colour = 15; colour >= 0; --colour) {
    const int d = DistanceSquared(want, EgaToRgb(kStandardEga[static_cast<std::size_t>(colour)]));
    // EGA value 8 is (0, 0, 85), 7225 away from both blue and black; blue is met first and black
    // does not replace it.
    if (d < best_distance) best = colour, best_distance = d;
  }
  return AttributeColourToCurses(best);
}

CellLook LookOf(std::uint8_t attr, const std::array<int, 16>& palette, ColourDepth depth) {
  const int fg_value = palette[attr & 0x0F];
  // Only three bits select the background, since bit 7 is blink.
  const int bg_value = palette[(attr >> 4) & 0x07];
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Colours256:
      look.fg = NearestXterm256(fg_value);
      look.bg = NearestXterm256(bg_value);
      break;
    case ColourDepth::Colours16:
      look.fg = NearestCurses16(fg_value);
      look.bg = NearestCurses16(bg_value);
      break;
    case ColourDepth::Colours8: {
      const int fg = NearestCurses16(fg_value);
      // Brightness moves into bold: with the default palette, attribute 0x1E has foreground 14,
      // curses colour 11, shown as 3 with bold on background 4.
      look.fg = fg & 7;
      look.bold = (fg & 8) != 0;
      look.bg = NearestCurses16(bg_value) & 7;
      break;
    }
    case ColourDepth::Monochrome:
      look.bold = (attr & 0x08) != 0;
      // Equal luminance does not reverse. Attribute 0x70, black on grey, does with the default
      // palette.
      look.reverse = Luminance(EgaToRgb(bg_value)) > Luminance(EgaToRgb(fg_value));
      break;
  }
  return look;
}

char32_t GlyphOf(std::uint8_t code) { return base::kCp437ToUnicode[code]; }

PairCache::Pair PairCache::For(int fg, int bg) {
  const auto key = std::make_pair(fg, bg);
  if (const auto it = pairs_.find(key); it != pairs_.end()) return {it->second, false};
  // Numbers run from 1 without gaps because entries are never removed; pair 0 stays the terminal's
  // default.
  const int number = static_cast<int>(pairs_.size()) + 1;
  // With a limit of 64 the last number is 63. Nothing is stored on this path, so known
  // combinations keep their pairs while each further new one gets 0.
  if (number >= limit_) return {0, false};
  pairs_.emplace(key, number);
  return {number, true};
}

}  // namespace platform::render
