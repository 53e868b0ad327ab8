/*
 * Renders the three small plots of a curve record off screen and stores them as an indexed PNG.
 * WriteCurvePicture opens a graphics session for the length of the call, so no other session may
 * be active meanwhile. The layer's messages gather in a string that is read only when no graphics
 * mode comes up.
 */
#include "plotkit/curve_picture.h"

#include <string>
#include <string_view>

#include "graphics/primitives.h"
#include "platform/window/headless_graphics_display.h"
#include "platform/window/png_file.h"
#include "plotkit/graphics_layer.h"
#include "plotkit/plot.h"

namespace plotkit {

namespace {

// The plot region of the main screen, with the panels' shadows and a grey margin around them.
constexpr int kRegionX0 = 0, kRegionY0 = 18, kRegionX1 = 431, kRegionY1 = 320;

// The layer tells the terminal line by line; a failure is one line, its parts joined.
std::string OneLine(std::string_view lines) {
  // Empty lines are skipped, so leading and trailing newlines leave no stray separators:
  // "\nA\nB\n" becomes "A; B".
  std::string line;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    if (end > start) line += (line.empty() ? "" : "; ") + std::string(lines.substr(start, end - start));
    start = end + 1;
  }
  return line;
}

}  // namespace

base::Status WriteCurvePicture(const controller::CurveRecord& record, const std::filesystem::path& file,
                               const CurvePictureStyle& style, platform::FontSource& fonts) {
  platform::HeadlessGraphicsDisplay display({{640, 480}});
  std::string messages;
  GraphicsSession session(display, fonts, [&messages](std::string_view text) { messages += text; });
  // Acts on the active session, hence after its construction, and before the fill and the plots,
  // which choose their colours by it.
  SetBlackAndWhite(style.black_and_white);
  if (GraphicsInit() == kClassNone)
    return base::Failure{"cannot draw " + file.string() + ": " + OneLine(messages)};
  // On 480 pixel rows, virtual 18 to 320 becomes 24 to 438.
  const graphics::Rect region = PixelRect(kRegionX0, kRegionY0, kRegionX1, kRegionY1);
  graphics::FillRect(Screen(), region, TwoColourLook() ? kBlack : kLightGrey);
  PlotColumn(kSmallPlotX, kSmallPlotWidth, record, style.plots);

  const graphics::Image picture = graphics::GetImage(Screen(), region);
  const base::Status written =
      platform::WriteIndexedPng(file, picture.width, picture.height, picture.pixels, Graphics().palette);
  if (!written) return base::Failure{"cannot write " + file.string() + ": " + written.error()};
  return {};
}

}  // namespace plotkit
