// Pop-up areas: the screen behind a pop-up is kept and put back.
#include <new>
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder {

namespace {

constexpr std::string_view kNoMemory = "KEIN SPEICHER MEHR VORHANDEN !!!";

// Reports the lack of memory both through `out` and on the screen, in raw pixels at the top-left
// corner. Present comes before KeyWait so that the text is visible while the program waits; the
// throw then carries status 1.
[[noreturn]] void NoMemoryExit() {
  plotkit::GraphicsState& g = plotkit::Graphics();
  g.out(std::string(kNoMemory) + "\n");
  graphics::FillRect(plotkit::Screen(),
                     {0, 0, g.advance * static_cast<int>(kNoMemory.size()), g.font->height()},
                     plotkit::kBlack);
  graphics::DrawText(plotkit::Screen(), *g.font, 0, 0, kNoMemory, plotkit::kWhite, g.advance);
  g.display.Present();
  textkit::KeyWait();
  throw base::ProgramExit{1};
}

}  // namespace

graphics::Image KeepScreenUnder(int x0, int y0, int x1, int y1) {
  const graphics::Rect rect = plotkit::PixelRect(x0, y0, x1, y1);
  // The size is checked against the configured limit before anything is allocated; a real
  // allocation failure below ends the same way.
  if (graphics::ImageSize(rect) > plotkit::Graphics().image_memory_limit) NoMemoryExit();
  try {
    return graphics::GetImage(plotkit::Screen(), rect);
  } catch (const std::bad_alloc&) {
    NoMemoryExit();
  }
}

// Only the corner is scaled, since the image already holds pixels; it must be the corner the copy
// was taken from.
void PutScreenBack(const graphics::Image& image, int x, int y) {
  graphics::PutImage(plotkit::Screen(), plotkit::ScaleX(x), plotkit::ScaleY(y), image,
                     graphics::PutMode::kCopy);
}

void SaveArea(int x, int y, int w, int h, std::uint8_t colour) {
  if (!plotkit::Graphics().initialised) return;
  plotkit::GraphicsState& g = plotkit::Graphics();
  // Frees the earlier copy first, so that two never take up memory together.
  g.saved_area.reset();
  g.saved_area = KeepScreenUnder(x, y, x + w, y + h);
  if (plotkit::TwoColourLook()) colour = plotkit::kBlack;
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x, y, x + w - 5, y + h - 5), colour);
  // The shadow strips start 2 units in from the corner and fill the last units of the kept area:
  // with w = 200 the panel ends at x + 195 and the strip runs from x + 196 to x + 200.
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x + w - 4, y + 2, x + w, y + h), plotkit::kBlack);
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x + 2, y + h - 4, x + w, y + h), plotkit::kBlack);
  graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(x, y, x + w - 5, y + h - 5),
                      plotkit::LookColour(plotkit::kWhite));
}

void RestoreArea(int x, int y) {
  plotkit::GraphicsState& g = plotkit::Graphics();
  if (!g.initialised || !g.saved_area) return;
  PutScreenBack(*g.saved_area, x, y);
  g.saved_area.reset();
}

}  // namespace recorder
