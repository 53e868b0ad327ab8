// How cells look on a real terminal: the EGA palette, the nearest terminal colour at each colour
// depth, and the colour pairs a terminal hands out.
#include <gtest/gtest.h>

#include "platform/terminal/real_terminal_render.h"

namespace platform::render {
namespace {

struct EgaColour {
  int ega;
  Rgb rgb;
  int xterm256;
  int curses16;
};

// 1 blue, 20 brown, 7 light grey, 56 dark grey, 8 the dark blue that has no standard colour.
constexpr EgaColour kColours[] = {
    {0, {0, 0, 0}, 16, 0},           {1, {0, 0, 170}, 19, 4},      {20, {170, 85, 0}, 130, 3},
    {7, {170, 170, 170}, 248, 7},    {56, {85, 85, 85}, 240, 8},   {63, {255, 255, 255}, 231, 15},
    {8, {0, 0, 85}, 17, 4},          {62, {255, 255, 85}, 227, 11}, {4, {170, 0, 0}, 124, 1},
};

TEST(TerminalColours, EgaValuesMapToTheNearestTerminalColour) {
  for (const auto& c : kColours) {
    EXPECT_EQ(EgaToRgb(c.ega), c.rgb) << c.ega;
    EXPECT_EQ(NearestXterm256(c.ega), c.xterm256) << c.ega;
    EXPECT_EQ(NearestCurses16(c.ega), c.curses16) << c.ega;
  }
}

std::array<int, 16> ColourModePalette() {
  auto palette = DefaultEgaPalette();
  palette[5] = 8;
  palette[6] = 56;
  return palette;
}

TEST(TerminalColours, ReprogrammedRegistersChangeTheLookOfColours5And6) {
  const auto palette = ColourModePalette();
  EXPECT_EQ(LookOf(0x65, DefaultEgaPalette(), ColourDepth::Colours256), (CellLook{127, 130}));
  EXPECT_EQ(LookOf(0x65, palette, ColourDepth::Colours256), (CellLook{17, 240}));
  EXPECT_EQ(LookOf(0x65, palette, ColourDepth::Colours16), (CellLook{4, 8}));
  EXPECT_EQ(LookOf(0x65, palette, ColourDepth::Colours8), (CellLook{4, 0}));
}

struct AttributeLook {
  std::uint8_t attr;
  ColourDepth depth;
  CellLook look;
};

// Poorer terminals: bright text as bold on 8 colours, only the background stays dark; without
// colours the brighter side decides between normal and reverse.
constexpr AttributeLook kLooks[] = {
    {0x1E, ColourDepth::Colours256, {227, 19}},
    {0x1E, ColourDepth::Colours16, {11, 4}},
    {0x1E, ColourDepth::Colours8, {3, 4, true}},
    {0xCF, ColourDepth::Colours8, {7, 1, true, false, true}},
    {0x8E, ColourDepth::Colours256, {227, 16, false, false, true}},
    {0x0F, ColourDepth::Monochrome, {-1, -1, true}},
    {0x70, ColourDepth::Monochrome, {-1, -1, false, true}},
    {0x07, ColourDepth::Monochrome, {-1, -1}},
    {0x87, ColourDepth::Monochrome, {-1, -1, false, false, true}},
};

TEST(TerminalColours, AttributesAtEachColourDepth) {
  for (const auto& [attr, depth, look] : kLooks)
    EXPECT_EQ(LookOf(attr, DefaultEgaPalette(), depth), look) << std::hex << int{attr} << " depth "
                                                               << static_cast<int>(depth);
}

TEST(TerminalColourPairs, EachCombinationGetsOneNumberUntilTheTerminalRunsOut) {
  PairCache pairs(3);  // pair 0 is the terminal's own: two left
  const auto first = pairs.For(231, 19);
  EXPECT_EQ(first.number, 1);
  EXPECT_TRUE(first.fresh);
  const auto again = pairs.For(231, 19);
  EXPECT_EQ(again.number, 1);
  EXPECT_FALSE(again.fresh);
  EXPECT_EQ(pairs.For(19, 231).number, 2);
  const auto none_left = pairs.For(16, 16);
  EXPECT_EQ(none_left.number, 0);
  EXPECT_FALSE(none_left.fresh);
}

TEST(TerminalGlyphs, EveryCodeHasAGlyphAndTheControlRangeShowsItsSymbols) {
  for (int code = 1; code < 256; ++code) EXPECT_GT(GlyphOf(static_cast<std::uint8_t>(code)), U' ' - 1) << code;
  EXPECT_EQ(GlyphOf(0x00), U' ');
  EXPECT_EQ(GlyphOf(0x10), U'►');
  EXPECT_EQ(GlyphOf(0x11), U'◄');
  EXPECT_EQ(GlyphOf(0x18), U'↑');
  EXPECT_EQ(GlyphOf(0x19), U'↓');
  EXPECT_EQ(GlyphOf(0x7F), U'⌂');
  EXPECT_EQ(GlyphOf(0xDB), U'█');
}

}  // namespace
}  // namespace platform::render
