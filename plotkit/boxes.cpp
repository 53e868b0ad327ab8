// Texts, boxes and panels.
#include "plotkit/boxes.h"

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"

namespace plotkit {

namespace {

struct BoxColours {
  std::uint8_t fill, frame;
};

// Grey frame on black, or black frame on grey when inverse.
BoxColours LookBox(bool inverse, std::uint8_t fill, std::uint8_t frame) {
  // With more colours the caller's pair is used as given and inverse has no effect.
  if (!TwoColourLook()) return {fill, frame};
  return inverse ? BoxColours{kLightGrey, kBlack} : BoxColours{kBlack, kLightGrey};
}

void FilledFramed(BoxColours colours, int x, int y, int w, int h) {
  const graphics::Rect rect = PixelRect(x, y, x + w, y + h);
  // Fill and frame share one rectangle, so the frame must come second or the fill would cover it.
  graphics::FillRect(Screen(), rect, colours.fill);
  graphics::FrameRect(Screen(), rect, colours.frame);
}

}  // namespace

void GText(bool inverse, std::uint8_t colour, int x, int y, std::string_view text) {
  if (!EnsureGraphics()) return;
  const GraphicsState& g = Graphics();
  // The shift is in virtual units, added before scaling, and moves the text but not its
  // background.
  const int dy = g.display_class == kClassVga ? 2 : 0;
  if (TwoColourLook()) {
    const int length = static_cast<int>(text.size());
    // The background is as wide as the text: 5 characters cover 40 units. Outside the two-colour
    // look none is drawn, and the text goes over what is there.
    graphics::FillRect(Screen(), PixelRect(x, y, x + kCharWidth * length, y + kLineHeight),
                       inverse ? kLightGrey : kBlack);
    colour = inverse ? kBlack : kLightGrey;
  }
  graphics::DrawText(Screen(), *g.font, ScaleX(x), ScaleY(y + dy), text, colour, g.advance);
}

void GBox(bool inverse, std::uint8_t fill, std::uint8_t frame, int x, int y, int w, int h) {
  if (!EnsureGraphics()) return;
  FilledFramed(LookBox(inverse, fill, frame), x, y, w, h);
}

void GPanel(bool inverse, std::uint8_t fill, std::uint8_t frame, std::uint8_t shadow, int x, int y, int w,
            int h, int s) {
  if (!EnsureGraphics()) return;
  FilledFramed(LookBox(inverse, fill, frame), x, y, w, h);
  // The comparison relies on the display classes being ordered, with those lacking a shadow below
  // kClassEga.
  if (DisplayClass() < kClassEga) return;
  if (TwoColourLook()) shadow = kBlack;
  // Both strips start one unit beyond the frame and are shifted by s. A box at (10, 20) with w
  // 100, h 50 and s 4 gets (111, 24)-(115, 74) on the right and (14, 71)-(114, 75) below.
  graphics::FillRect(Screen(), PixelRect(x + w + 1, y + s, x + w + 1 + s, y + h + s), shadow);
  graphics::FillRect(Screen(), PixelRect(x + s, y + h + 1, x + w + s, y + h + 1 + s), shadow);
}

}  // namespace plotkit
