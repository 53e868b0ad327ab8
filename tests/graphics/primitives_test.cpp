/*
 * Draws pixels, lines, rectangles and flood fills into framebuffers a few pixels wide and compares
 * the result as text, one character per pixel. Rectangles and clips are given as two inclusive
 * corners. A clip set on the framebuffer holds for the drawing calls that follow until it is set
 * again or reset, so the order of SetClip and drawing matters. The expected pictures fix exact
 * pixels, so a change in rounding or in pattern phase fails here.
 */
#include "graphics/primitives.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

#include "graphics/framebuffer.h"
#include "tests/graphics/raster_picture.h"

namespace graphics {
namespace {

using testing::Picture;
using testing::Rows;

Framebuffer Small(int w = 8, int h = 5) { return Framebuffer(w, h, PixelDepth::kFourBits); }

TEST(FramebufferTest, PixelsOutsideAreNeitherWrittenNorRead) {
  Framebuffer fb = Small(3, 2);
  fb.PutPixel(1, 1, 0x1C);  // a 16-colour pixel keeps the low four bits
  // The last pair would overflow an offset such as y * width + x if it were computed before the
  // bounds check.
  for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT_MAX, INT_MIN}})
    fb.PutPixel(x, y, 5);
  EXPECT_EQ(Picture(fb), (Rows{"...", ".C."}));
  EXPECT_EQ(fb.GetPixel(-1, 0), 0);
  EXPECT_EQ(fb.GetPixel(3, 1), 0);
}

TEST(FramebufferTest, AOneBitPixelIsOnForAnyColourButBlack) {
  Framebuffer fb(4, 1, PixelDepth::kOneBit);
  fb.PutPixel(0, 0, 7);
  fb.PutPixel(1, 0, 15);
  fb.PutPixel(2, 0, 0);
  // Colour 8 has its lowest bit clear, so keeping just that bit of the colour would wrongly leave
  // this pixel dark.
  fb.PutPixel(3, 0, 8);
  EXPECT_EQ(Picture(fb), (Rows{"11.1"}));
}

TEST(ToPixelTest, TruncatesTowardZeroAndClampsWhatNoPixelCouldBe) {
  EXPECT_EQ(ToPixel(2.9), 2);
  EXPECT_EQ(ToPixel(-2.9), -2);
  // Converting a double that does not fit the integer type is undefined in C++, so the value must
  // be limited before the cast; NaN compares false with both limits and needs an answer of its
  // own, 0.
  EXPECT_EQ(ToPixel(1e300), 32767);
  EXPECT_EQ(ToPixel(-1e300), -32768);
  EXPECT_EQ(ToPixel(std::numeric_limits<double>::infinity()), 32767);
  EXPECT_EQ(ToPixel(std::nan("")), 0);
}

TEST(LineTest, BothEndsAreDrawnAndTheMinorAxisRounds) {
  Framebuffer fb = Small(7, 3);
  // The exact height is x / 3: at x = 1 it is 0.33 and stays in row 0, at x = 2 it is 0.67 and
  // goes to row 1, at x = 5 it is 1.67 and goes to row 2.
  DrawLine(fb, 0, 0, 6, 2, 3);
  const Rows expected{"33.....", "..333..", ".....33"};
  EXPECT_EQ(Picture(fb), expected);
  Framebuffer back = Small(7, 3);
  DrawLine(back, 6, 2, 0, 0, 3);
  EXPECT_EQ(Picture(back), expected);
  Framebuffer steep = Small(3, 7);
  DrawLine(steep, 0, 0, 2, 6, 3);
  EXPECT_EQ(Picture(steep), (Rows{"3..", "3..", ".3.", ".3.", ".3.", "..3", "..3"}));
}

TEST(LineTest, ThePatternStartsWithItsMostSignificantBitAtTheFirstEnd) {
  Framebuffer fb = Small(20, 2);
  // The pattern has 16 bits and then repeats, so its single set bit lights pixels 0 and 16 of the
  // 20; drawn from the right, those are columns 19 and 3.
  DrawLine(fb, 0, 0, 19, 0, 5, 0x8000);
  DrawLine(fb, 19, 1, 0, 1, 5, 0x8000);
  EXPECT_EQ(Picture(fb), (Rows{"5...............5...", "...5...............5"}));
}

TEST(LineTest, TheZeroLinePatternLeavesTheClearedBitsAlone) {
  Framebuffer fb = Small(16, 1);
  fb.Clear(1);
  DrawLine(fb, 0, 0, 15, 0, 8, 0x1323);  // 0001 0011 0010 0011
  EXPECT_EQ(Picture(fb), (Rows{"1118118811811188"}));
}

TEST(LineTest, AVerticalPatternCountsAlongTheLine) {
  Framebuffer fb = Small(1, 5);
  // The line runs upward from row 4, so the leading bits 1010 0 light rows 4 and 2.
  DrawLine(fb, 0, 4, 0, 0, 2, 0xA000);
  EXPECT_EQ(Picture(fb), (Rows{".", ".", "2", ".", "2"}));
}

struct ClippedLine {
  const char* name;
  int x0, y0, x1, y1;
  Rows expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const ClippedLine& c, std::ostream* os) { *os << c.name; }

class LineClipTest : public ::testing::TestWithParam<ClippedLine> {};

TEST_P(LineClipTest, OnlyThePartInsideTheClipRectangleIsDrawn) {
  const ClippedLine& c = GetParam();
  Framebuffer fb = Small(6, 5);
  fb.SetClip({1, 1, 4, 3});
  DrawLine(fb, c.x0, c.y0, c.x1, c.y1, 9);
  EXPECT_EQ(Picture(fb), c.expected) << c.name;
}

// The long lines must be cut to the clip by arithmetic: from INT_MIN to INT_MAX the length alone
// overflows an int. The line wholly outside runs in row 0, inside the framebuffer but above the
// clip, so checking the framebuffer's bounds would not be enough.
INSTANTIATE_TEST_SUITE_P(
    EveryEdge, LineClipTest,
    ::testing::Values(
        ClippedLine{
            "through left and right", -40, 2, 40, 2, {"......", "......", ".9999.", "......", "......"}},
        ClippedLine{
            "through top and bottom", 3, -40, 3, 40, {"......", "...9..", "...9..", "...9..", "......"}},
        ClippedLine{
            "diagonal across corners", -3, -3, 9, 9, {"......", ".9....", "..9...", "...9..", "......"}},
        ClippedLine{"far beyond the int range of a walk",
                    INT_MIN,
                    2,
                    INT_MAX,
                    2,
                    {"......", "......", ".9999.", "......", "......"}},
        ClippedLine{"wholly outside", -10, 0, 10, 0, {"......", "......", "......", "......", "......"}}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so the spaces must go.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(LineTest, ThePatternPhaseComesFromTheTrueStartWhenTheStartIsClipped) {
  Framebuffer fb = Small(8, 1);
  fb.SetClip({0, 0, 7, 0});
  DrawLine(fb, -3, 0, 7, 0, 4, 0x9200);  // bits 1001 001: pixels -3, 0 and 3
  EXPECT_EQ(Picture(fb), (Rows{"4..4...."}));
}

TEST(RectTest, FilledAndFramedFromEitherCorner) {
  Framebuffer fb = Small(7, 5);
  FillRect(fb, {3, 3, 1, 1}, 2);
  FrameRect(fb, {6, 0, 4, 4}, 6);
  EXPECT_EQ(Picture(fb), (Rows{"....666", ".2226.6", ".2226.6", ".2226.6", "....666"}));
}

TEST(RectTest, ClippedAtEveryEdgeOfTheClipRectangle) {
  Framebuffer fb = Small(7, 5);
  fb.SetClip({1, 1, 5, 3});
  FillRect(fb, {-100, -100, 100, 100}, 1);
  // The frame's top (row 0) and right side (column 9) fall outside the clip and are dropped, not
  // moved to its edge: in row 1 only the left side at column 2 shows.
  FrameRect(fb, {2, 0, 9, 2}, 3);
  EXPECT_EQ(Picture(fb), (Rows{".......", ".13111.", ".13333.", ".11111.", "......."}));
  fb.ResetClip();
  fb.PutPixel(0, 0, 7);
  EXPECT_EQ(fb.GetPixel(0, 0), 7);
}

TEST(RectTest, AClipRectangleOutsideTheFramebufferLeavesNothingWritable) {
  Framebuffer fb = Small(4, 2);
  fb.SetClip({10, 10, 20, 20});
  FillRect(fb, {0, 0, 3, 1}, 5);
  DrawLine(fb, 0, 0, 3, 1, 5);
  // The seed lies inside the rectangle asked for but outside the framebuffer, so the clip that
  // counts is what both have in common, here nothing.
  FloodFill(fb, 10, 10, 5, 1);
  EXPECT_EQ(Picture(fb), (Rows{"....", "...."}));
}

// A border of colour 7 around columns 2 to 4 and rows 1 to 3, with one pixel of another colour in
// the middle that a fill must overwrite.
Framebuffer Ring() {
  Framebuffer fb = Small(7, 5);
  FrameRect(fb, {1, 0, 5, 4}, 7);
  fb.PutPixel(3, 2, 2);
  return fb;
}

TEST(FloodFillTest, FillsTheInsideUpToTheBorderThroughOtherColours) {
  Framebuffer fb = Ring();
  FloodFill(fb, 2, 1, 4, 7);
  EXPECT_EQ(Picture(fb), (Rows{".77777.", ".74447.", ".74447.", ".74447.", ".77777."}));
}

TEST(FloodFillTest, ASeedOnTheBorderColourFillsNothing) {
  Framebuffer fb = Ring();
  const Rows before = Picture(fb);
  FloodFill(fb, 1, 0, 4, 7);
  EXPECT_EQ(Picture(fb), before);
}

TEST(FloodFillTest, FillingWithTheInteriorsOwnColourEndsAndStaysInside) {
  Framebuffer fb = Ring();
  // Filled pixels look just like unfilled ones here, so the fill cannot tell from the colour where
  // it has been. The middle pixel still turns from 2 to 0.
  FloodFill(fb, 2, 1, 0, 7);
  EXPECT_EQ(Picture(fb), (Rows{".77777.", ".7...7.", ".7...7.", ".7...7.", ".77777."}));
}

TEST(FloodFillTest, FourConnectedDoesNotPassADiagonalBorder) {
  Framebuffer fb = Small(4, 4);
  DrawLine(fb, 0, 3, 3, 0, 7);
  // The border pixels touch only at their corners; a fill that also stepped diagonally would slip
  // from (1, 1) to (2, 2).
  FloodFill(fb, 0, 0, 1, 7);
  EXPECT_EQ(Picture(fb), (Rows{"1117", "117.", "17..", "7..."}));
}

TEST(FloodFillTest, StopsAtTheClipRectangle) {
  Framebuffer fb = Small(5, 3);
  fb.SetClip({1, 0, 3, 1});
  FloodFill(fb, 2, 1, 6, 7);
  EXPECT_EQ(Picture(fb), (Rows{".666.", ".666.", "....."}));
  FloodFill(fb, 0, 2, 5, 7);  // seed outside the clip
  EXPECT_EQ(Picture(fb), (Rows{".666.", ".666.", "....."}));
}

TEST(FloodFillTest, OnAOneBitDisplayEveryLitPixelIsBorder) {
  Framebuffer fb(5, 3, PixelDepth::kOneBit);
  FrameRect(fb, {0, 0, 4, 2}, 3);  // lit, though not the border colour asked for
  FloodFill(fb, 2, 1, 15, 7);
  EXPECT_EQ(Picture(fb), (Rows{"11111", "11111", "11111"}));
  Framebuffer dark(3, 1, PixelDepth::kOneBit);
  dark.PutPixel(1, 0, 9);
  FloodFill(dark, 0, 0, 0, 0);  // a black seed on a black border fills nothing
  FloodFill(dark, 1, 0, 0, 7);  // a lit seed on a lit border fills nothing
  EXPECT_EQ(Picture(dark), (Rows{".1."}));
}

TEST(FloodFillTest, BlackOnBlackInOneBitCannotLoop) {
  Framebuffer fb(6, 4, PixelDepth::kOneBit);
  FrameRect(fb, {0, 0, 5, 3}, 7);
  FloodFill(fb, 2, 2, 0, 7);  // the fill colour is the interior's: each pixel is still taken once
  EXPECT_EQ(Picture(fb), (Rows{"111111", "1....1", "1....1", "111111"}));
}

}  // namespace
}  // namespace graphics
