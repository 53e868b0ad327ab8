/*
 * Copies rectangles between a small framebuffer and an Image, which holds one byte per pixel, row
 * by row from the top left. Pictures are compared as text covering the whole framebuffer, so a
 * stray write beside the rectangle fails as well.
 */
#include "graphics/image.h"

#include <gtest/gtest.h>

#include "graphics/framebuffer.h"
#include "graphics/primitives.h"
#include "tests/graphics/raster_picture.h"

namespace graphics {
namespace {

using testing::Picture;
using testing::Rows;

// Gives every pixel its own value from 1 to 15, so a misplaced pixel shows: (2, 1) holds 1 + 2 + 5
// = 8.
Framebuffer Pattern() {
  Framebuffer fb(5, 3, PixelDepth::kFourBits);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) fb.PutPixel(x, y, static_cast<std::uint8_t>(1 + x + 5 * y));
  return fb;
}

TEST(ImageTest, SizeCountsThePixelsOfBothCornersAndTheHeader) {
  EXPECT_EQ(ImageSize({0, 0, 0, 0}), 5u);
  EXPECT_EQ(ImageSize({9, 4, 0, 0}), 4u + 10 * 5);
}

TEST(ImageTest, CopiedOutAndPutBackElsewhereReplacingThePixels) {
  Framebuffer fb = Pattern();
  const Image image = GetImage(fb, {2, 1, 1, 0});
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{2, 3, 7, 8}));
  PutImage(fb, 3, 1, image);
  EXPECT_EQ(Picture(fb), (Rows{"12345", "67823", "BCD78"}));
}

TEST(ImageTest, PixelsOutsideTheFramebufferReadAsBlack) {
  const Image image = GetImage(Pattern(), {-1, -1, 0, 0});
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 0, 0, 1}));
}

TEST(ImageTest, PutIsClippedAtEveryEdge) {
  Framebuffer fb(4, 3, PixelDepth::kFourBits);
  fb.SetClip({1, 1, 2, 1});
  const Image block{6, 5, std::vector<std::uint8_t>(30, 9)};
  // The block spans columns -1 to 4 and rows -1 to 3, past all four sides; the clip lets two
  // pixels through.
  PutImage(fb, -1, -1, block);
  EXPECT_EQ(Picture(fb), (Rows{"....", ".99.", "...."}));
}

TEST(ImageTest, PutByXorTwiceRestoresWhatWasThere) {
  Framebuffer fb = Pattern();
  const Rows before = Picture(fb);
  const Image strip{1, 3, {0xF, 0x5, 0x1}};
  // Column 2 holds 3, 8 and D: 3 ^ F = C, 8 ^ 5 = D, D ^ 1 = C.
  PutImage(fb, 2, 0, strip, PutMode::kXor);
  EXPECT_EQ(Picture(fb), (Rows{"12C45", "67D9A", "BCCEF"}));
  PutImage(fb, 2, 0, strip, PutMode::kXor);
  EXPECT_EQ(Picture(fb), before);
}

TEST(ImageTest, XorOnAOneBitDisplayTogglesThePixel) {
  Framebuffer fb(3, 1, PixelDepth::kOneBit);
  fb.PutPixel(0, 0, 7);
  const Image lit{3, 1, {1, 1, 0}};
  PutImage(fb, 0, 0, lit, PutMode::kXor);
  EXPECT_EQ(Picture(fb), (Rows{".1."}));
  PutImage(fb, 0, 0, lit, PutMode::kXor);
  EXPECT_EQ(Picture(fb), (Rows{"1.."}));
}

}  // namespace
}  // namespace graphics
