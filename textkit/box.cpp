// Frames in twenty line styles, and window shadows.
#include <array>
#include <cstdint>

#include "textkit/kit_state.h"
#include "textkit/vio.h"

namespace textkit {

namespace {

// Per style: top-left, top-right, bottom-left, bottom-right, top line, bottom line, left, right.
// In styles 0 to 15 bit 0 doubles the left side, bit 1 the bottom, bit 2 the right side, bit 3 the
// top, and each corner joins the two lines that meet in it.
using FrameChars = std::array<std::uint8_t, 8>;
constexpr std::array<FrameChars, kBoxStyleCount> kBoxStyle = {{
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3},
    {0xD6, 0xBF, 0xD3, 0xD9, 0xC4, 0xC4, 0xBA, 0xB3},
    {0xDA, 0xBF, 0xD4, 0xBE, 0xC4, 0xCD, 0xB3, 0xB3},
    {0xD6, 0xBF, 0xC8, 0xBE, 0xC4, 0xCD, 0xBA, 0xB3},
    {0xDA, 0xB7, 0xC0, 0xBD, 0xC4, 0xC4, 0xB3, 0xBA},
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA},
    {0xDA, 0xB7, 0xD4, 0xBC, 0xC4, 0xCD, 0xB3, 0xBA},
    {0xD6, 0xB7, 0xC8, 0xBC, 0xC4, 0xCD, 0xBA, 0xBA},
    {0xD5, 0xB8, 0xC0, 0xD9, 0xCD, 0xC4, 0xB3, 0xB3},
    {0xC9, 0xB8, 0xD3, 0xD9, 0xCD, 0xC4, 0xBA, 0xB3},
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3},
    {0xC9, 0xB8, 0xC8, 0xBE, 0xCD, 0xCD, 0xBA, 0xB3},
    {0xD5, 0xBB, 0xC0, 0xBD, 0xCD, 0xC4, 0xB3, 0xBA},
    {0xC9, 0xBB, 0xD3, 0xBD, 0xCD, 0xC4, 0xBA, 0xBA},
    {0xD5, 0xBB, 0xD4, 0xBC, 0xCD, 0xCD, 0xB3, 0xBA},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA},
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    {0x20, 0x20, 0xC0, 0xD9, 0x20, 0xC4, 0xB3, 0xB3},
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA},
    {0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0xC4, 0x20, 0x20},
}};

enum FramePart { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kTop, kBottom, kLeft, kRight };

constexpr std::uint8_t kShadowAttr = 8;
constexpr std::uint8_t kMonoShadowChar = 0xB0;
constexpr std::uint8_t kMonoShadowAttr = 7;

void PutShadowCell(int col, int row, bool monochrome) {
  if (monochrome)
    VioPutCell(col, row, kMonoShadowChar, kMonoShadowAttr);
  else
    VioPutAttr(col, row, kShadowAttr);
}

}  // namespace

void VioBox(int col, int row, int w, int h, int style, std::uint8_t attr) {
  // A style outside the table has no characters to draw with.
  if (style < 0 || style >= kBoxStyleCount) return;
  const FrameChars& frame = kBoxStyle[static_cast<std::size_t>(style)];
  const int right = col + w - 1;
  const int bottom = row + h - 1;
  VioPutCell(col, row, frame[kTopLeft], attr);
  VioPutCell(right, row, frame[kTopRight], attr);
  VioPutCell(col, bottom, frame[kBottomLeft], attr);
  VioPutCell(right, bottom, frame[kBottomRight], attr);
  for (int c = col + 1; c <= right - 1; ++c) {
    VioPutCell(c, row, frame[kTop], attr);
    VioPutCell(c, bottom, frame[kBottom], attr);
  }
  for (int r = row + 1; r <= bottom - 1; ++r) {
    VioPutCell(col, r, frame[kLeft], attr);
    VioPutCell(right, r, frame[kRight], attr);
  }
}

void VioShadow(int col, int row, int w, int h) {
  KitState& kit = Kit();
  if (!kit.shadow_mode) kit.shadow_mode = KitTerminal().VideoMode();
  const bool monochrome = *kit.shadow_mode == platform::kMonochromeMode;
  const int cols = platform::kScreenCols;
  const int rows = platform::kScreenRows;
  if (col + w < cols) {
    const int height = row + h == rows ? h - 1 : h;
    for (int r = row + 1; r < row + 1 + height; ++r) PutShadowCell(col + w, r, monochrome);
  }
  if (row + h < rows)
    for (int c = col + 2; c < col + w; ++c) PutShadowCell(c, row + h, monochrome);
}

}  // namespace textkit
