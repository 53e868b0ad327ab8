// Pop-up areas: the screen behind a pop-up is kept and put back.
#include <new>
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "recorder/plot_kit.h"
#include "textkit/input.h"

namespace recorder {

namespace {

constexpr std::string_view kNoMemory = "KEIN SPEICHER MEHR VORHANDEN !!!";

[[noreturn]] void NoMemoryExit() {
  GraphicsState& g = Graphics();
  g.out(std::string(kNoMemory) + "\n");
  graphics::FillRect(Screen(), {0, 0, g.advance * static_cast<int>(kNoMemory.size()), g.font->height()},
                     kBlack);
  graphics::DrawText(Screen(), *g.font, 0, 0, kNoMemory, kWhite, g.advance);
  g.display.Present();
  textkit::KeyWait();
  throw base::ProgramExit{1};
}

}  // namespace

graphics::Image KeepScreenUnder(int x0, int y0, int x1, int y1) {
  const graphics::Rect rect = PixelRect(x0, y0, x1, y1);
  if (graphics::ImageSize(rect) > Graphics().image_memory_limit) NoMemoryExit();
  try {
    return graphics::GetImage(Screen(), rect);
  } catch (const std::bad_alloc&) {
    NoMemoryExit();
  }
}

void PutScreenBack(const graphics::Image& image, int x, int y) {
  graphics::PutImage(Screen(), ScaleX(x), ScaleY(y), image, graphics::PutMode::kCopy);
}

void SaveArea(int x, int y, int w, int h, std::uint8_t colour) {
  if (!Graphics().initialised) return;
  GraphicsState& g = Graphics();
  g.saved_area.reset();
  g.saved_area = KeepScreenUnder(x, y, x + w, y + h);
  if (TwoColourLook()) colour = kBlack;
  graphics::FillRect(Screen(), PixelRect(x, y, x + w - 5, y + h - 5), colour);
  graphics::FillRect(Screen(), PixelRect(x + w - 4, y + 2, x + w, y + h), kBlack);
  graphics::FillRect(Screen(), PixelRect(x + 2, y + h - 4, x + w, y + h), kBlack);
  graphics::FrameRect(Screen(), PixelRect(x, y, x + w - 5, y + h - 5), LookColour(kWhite));
}

void RestoreArea(int x, int y) {
  GraphicsState& g = Graphics();
  if (!g.initialised || !g.saved_area) return;
  PutScreenBack(*g.saved_area, x, y);
  g.saved_area.reset();
}

}  // namespace recorder
