// The three-dimensional soft-key button: a light rim with a dark lower-right bevel around the
// face when up; sunk, with the label moved, when down.
#include <array>

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"

namespace recorder {

namespace {

// The rim reaches this far outside the face: a face from x to x + 50 has its rim from x - 3 to x +
// 53.
constexpr int kRim = 3;

// face_grows is how far the face spreads over the rim on each side, label_moves the shift of the
// label to the right and down.
struct ButtonLook {
  std::uint8_t rim, bevel, face;
  int face_grows;
  std::uint8_t frame, label;
  int label_moves;
};

constexpr ButtonLook kColourUp{
    plotkit::kWhite, plotkit::kDarkGrey, plotkit::kLightGrey, 0, plotkit::kBlack, plotkit::kBlack, 0};
constexpr ButtonLook kColourDown{
    plotkit::kDarkGrey, plotkit::kDarkGrey, plotkit::kLightGrey, 2, plotkit::kBlack, plotkit::kWhite, 1};
// With two colours a press shows by swapping the colours of face and label; the label offset is 1
// in both states, so the text stays where it is.
constexpr ButtonLook kTwoColourUp{
    plotkit::kBlack, plotkit::kBlack, plotkit::kBlack, 2, plotkit::kLightGrey, plotkit::kLightGrey, 1};
constexpr ButtonLook kTwoColourDown{
    plotkit::kBlack, plotkit::kBlack, plotkit::kLightGrey, 2, plotkit::kBlack, plotkit::kBlack, 1};

// Any state other than kButtonDown gets the raised look.
const ButtonLook& LookOf(const Button& b) {
  const bool down = b.state == kButtonDown;
  if (plotkit::TwoColourLook()) return down ? kTwoColourDown : kTwoColourUp;
  return down ? kColourDown : kColourUp;
}

// The outline around the lower-right part of the rim, filled in the bevel colour.
void Bevel(int x, int y, int w, int h, std::uint8_t colour) {
  // A closed L-shaped path: the first point is repeated as the last, since a gap would let the
  // fill below run out over the screen.
  const std::array<std::array<int, 2>, 7> outline{{{x - kRim, y + h + kRim},
                                                   {x + w + kRim, y + h + kRim},
                                                   {x + w + kRim, y - kRim},
                                                   {x + w, y},
                                                   {x + w, y + h},
                                                   {x, y + h},
                                                   {x - kRim, y + h + kRim}}};
  for (std::size_t i = 0; i + 1 < outline.size(); ++i)
    plotkit::VirtualLine(outline[i][0], outline[i][1], outline[i + 1][0], outline[i + 1][1], colour);
  // The seed is one unit below the inner edge at y + h and two above the outer edge at y + h + 3,
  // so it starts inside the outline.
  graphics::FloodFill(plotkit::Screen(), plotkit::ScaleX(x + 1), plotkit::ScaleY(y + h + 1), colour, colour);
}

}  // namespace

// Paints in layers, each over the one before: rim, bevel, face, frame, label. The order matters,
// because the face covers the inner edge of the bevel's outline.
void GButton(const Button& b) {
  if (!plotkit::EnsureGraphics()) return;
  const ButtonLook& look = LookOf(b);
  const int x = b.x, y = b.y, w = b.w, h = b.h;
  const graphics::Rect rim = plotkit::PixelRect(x - kRim, y - kRim, x + w + kRim, y + h + kRim);
  graphics::FillRect(plotkit::Screen(), rim, look.rim);
  Bevel(x, y, w, h, look.bevel);
  // A face grown by 2 hides the bevel except for the outermost unit, which the frame then paints
  // over.
  const int g = look.face_grows;
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x - g, y - g, x + w + g, y + h + g), look.face);
  if (b.state == kButtonDown) {
    plotkit::VirtualLine(x - 2, y - 2, x - 2, y + h + 2, look.bevel);
    plotkit::VirtualLine(x - 2, y - 2, x + w + 2, y - 2, look.bevel);
    plotkit::VirtualLine(x + w + 2, y - 2, x + w + 2, y + h + 2, look.frame);
  }
  graphics::FrameRect(plotkit::Screen(), rim, look.frame);

  const int length = static_cast<int>(b.label.size());
  const int lx = x + (w - plotkit::kCharWidth * length) / 2 + look.label_moves;
  const int ly = y + (h - 11) / 2 + look.label_moves;
  plotkit::GText(false, look.label, lx, ly, b.label);
  // The hot-key letter is drawn again in red over its place in the label: position 3 lies two
  // character widths from lx. Zero or a position past the end leaves the label plain.
  if (b.hotkey != 0 && b.hotkey <= length)
    plotkit::GText(true, plotkit::kRed, lx + plotkit::kCharWidth * (b.hotkey - 1), ly,
                   b.label.substr(b.hotkey - 1, 1));
}

}  // namespace recorder
