#pragma once
// The graphics adapter as --mode leaves it: it shows only the forced class's mode, so that the
// graphics start-up, trying its modes best first, settles on that class. Everything else goes to
// the display it wraps.
#include <optional>

#include "platform/window/graphics_display.h"
#include "recorder/command_line.h"

namespace recorder {

class ForcedModeDisplay final : public platform::GraphicsDisplay {
 public:
  ForcedModeDisplay(platform::GraphicsDisplay& display, std::optional<ForcedMode> mode)
      : display_(display), mode_(mode) {}

  bool SetMode(int width, int height) override;
  void RestoreTextMode() override { display_.RestoreTextMode(); }
  void AttachFramebuffer(std::span<const std::uint8_t> pixels, const platform::Palette16& palette) override {
    display_.AttachFramebuffer(pixels, palette);
  }
  void Present() override { display_.Present(); }
  void SetPointerShape(const platform::PointerShape& shape) override { display_.SetPointerShape(shape); }

 private:
  platform::GraphicsDisplay& display_;
  std::optional<ForcedMode> mode_;
};

}  // namespace recorder
