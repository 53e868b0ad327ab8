#pragma once
// How a text cell looks on a real terminal: the EGA palette behind the attribute colours, the
// nearest colour the terminal can show, and the glyph of each CP437 code. Pure functions, so the
// looks can be checked without a terminal.
#include <array>
#include <cstdint>
#include <map>
#include <utility>

namespace platform::render {

// What the terminal can show, from the richest to none at all.
enum class ColourDepth { Colours256, Colours16, Colours8, Monochrome };

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The 16 palette registers as the adapter sets them at mode start (6-bit rgbRGB values).
std::array<int, 16> DefaultEgaPalette();

// An EGA colour value (bits 0..2 B G R at two thirds, bits 3..5 b g r at one third) as RGB.
Rgb EgaToRgb(int ega_value);

// The nearest xterm colour 16..255 (the cube and the grey ramp; 0..15 vary with the theme).
int NearestXterm256(int ega_value);

// The nearest of the 16 standard colours, numbered as curses numbers them (1 red, 2 green, 4 blue,
// 8 bright).
int NearestCurses16(int ega_value);

// Foreground and background colour numbers for the terminal, and the extras it needs.
struct CellLook {
  int fg = -1;  // -1: the terminal's default (monochrome)
  int bg = -1;
  bool bold = false;     // bright foreground on a terminal without bright colours
  bool reverse = false;  // monochrome: a background brighter than the text
  bool blink = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

CellLook LookOf(std::uint8_t attr, const std::array<int, 16>& palette, ColourDepth depth);

// The Unicode character shown for a CP437 code; every code has a glyph, 0 shows as a blank.
char32_t GlyphOf(std::uint8_t code);

// Colour pairs handed out on first use; a terminal has a limited number of them.
class PairCache {
 public:
  explicit PairCache(int pair_limit) : limit_(pair_limit) {}
  struct Pair {
    int number;  // 0 (the terminal's default pair) when the terminal has no pair left
    bool fresh;  // the caller must define it before use
  };
  Pair For(int fg, int bg);

 private:
  int limit_;
  std::map<std::pair<int, int>, int> pairs_;
};

}  // namespace platform::render
