#pragma once
// A graphics display without a window: just the modes it is told to accept, the framebuffer that is
// attached to it and a record of what the program asked of it. The export draws its pictures on
// one; tests watch the program's graphics through one.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/window/graphics_display.h"

namespace platform {

using ModeSize = std::pair<int, int>;  // width, height

class HeadlessGraphicsDisplay final : public GraphicsDisplay {
 public:
  // Accepts the four graphics modes of the PC unless told otherwise.
  HeadlessGraphicsDisplay();
  explicit HeadlessGraphicsDisplay(std::vector<ModeSize> accepted);

  bool SetMode(int width, int height) override;
  void RestoreTextMode() override;
  void AttachFramebuffer(std::span<const std::uint8_t> pixels, const Palette16& palette) override;
  void Present() override;
  void SetPointerShape(const PointerShape& shape) override { pointer_ = shape; }

  // Every mode asked for, accepted or not, in order.
  const std::vector<ModeSize>& tried_modes() const { return tried_; }
  bool in_graphics_mode() const { return in_graphics_; }
  ModeSize mode() const { return mode_; }
  std::span<const std::uint8_t> pixels() const { return pixels_; }
  const Palette16* palette() const { return palette_; }
  const PointerShape& pointer() const { return pointer_; }
  int present_count() const { return presents_; }
  // Runs at every Present, with the framebuffer as shown then.
  void set_on_present(std::function<void(std::span<const std::uint8_t>)> hook) {
    on_present_ = std::move(hook);
  }

 private:
  std::vector<ModeSize> accepted_;
  std::vector<ModeSize> tried_;
  bool in_graphics_ = false;
  ModeSize mode_{0, 0};
  std::span<const std::uint8_t> pixels_;
  const Palette16* palette_ = nullptr;
  PointerShape pointer_{};
  int presents_ = 0;
  std::function<void(std::span<const std::uint8_t>)> on_present_;
};

}  // namespace platform
