/*
 * Draws a curve record on an off-screen 640 x 480 display and saves the plot region as an indexed
 * PNG. WriteCurvePicture opens a graphics session, clears the region, lets PlotColumn draw into
 * it, then copies the pixels out and writes them with the palette of the graphics state. The
 * black-and-white choice is made before GraphicsInit, and all drawing comes after it.
 */
#include "recorder/curve_picture.h"

#include "graphics/primitives.h"
#include "platform/window/headless_graphics_display.h"
#include "platform/window/png_file.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/display/plot.h"
#include "recorder/texts.h"

namespace recorder {

namespace {

// The plot region of the main screen, with the panels' shadows and a grey margin around them.
constexpr int kRegionX0 = 0, kRegionY0 = 18, kRegionX1 = 431, kRegionY1 = 320;

}  // namespace

bool WriteCurvePicture(const controller::CurveRecord& record, const std::filesystem::path& file,
                       const CurvePictureStyle& style, platform::FontSource& fonts, std::string* error) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  // Declared before the session, whose callback appends to it by reference, so it outlives the
  // session; its text becomes the reason given when graphics cannot start.
  std::string messages;
  GraphicsSession session(display, fonts, [&messages](std::string_view text) { messages += text; });
  SetBlackAndWhite(style.black_and_white);
  if (GraphicsInit() == kClassNone) {
    *error = "cannot draw " + file.string() + ":" + messages;
    return false;
  }
  const graphics::Rect region = PixelRect(kRegionX0, kRegionY0, kRegionX1, kRegionY1);
  graphics::FillRect(Screen(), region, TwoColourLook() ? kBlack : kLightGrey);
  PlotColumn(kSmallPlotX, kSmallPlotWidth, record,
             PlotStyleFor(style.profile.has_ramp_keys, *RecorderText().axis_titles));

  const graphics::Image picture = graphics::GetImage(Screen(), region);
  std::string why;
  if (platform::WriteIndexedPng(file, picture.width, picture.height, picture.pixels, Graphics().palette, why))
    return true;
  *error = "cannot write " + file.string() + ": " + why;
  return false;
}

}  // namespace recorder
