/*
 * Holds the mode, framebuffer view and palette pointer for callers to inspect. An accepted SetMode
 * drops the attachment, so AttachFramebuffer has to follow it.
 */
#include "platform/window/headless_graphics_display.h"

#include <algorithm>

namespace platform {

HeadlessGraphicsDisplay::HeadlessGraphicsDisplay()
    : HeadlessGraphicsDisplay({{640, 480}, {640, 350}, {640, 200}, {720, 348}}) {}

HeadlessGraphicsDisplay::HeadlessGraphicsDisplay(std::vector<ModeSize> accepted)
    : accepted_(std::move(accepted)) {}

bool HeadlessGraphicsDisplay::SetMode(int width, int height) {
  tried_.emplace_back(width, height);
  // A refused mode is still listed as tried, but the current mode and its attachment stay.
  if (std::find(accepted_.begin(), accepted_.end(), ModeSize{width, height}) == accepted_.end()) return false;
  in_graphics_ = true;
  mode_ = {width, height};
  pixels_ = {};
  palette_ = nullptr;
  return true;
}

void HeadlessGraphicsDisplay::RestoreTextMode() {
  in_graphics_ = false;
  mode_ = {0, 0};
  pixels_ = {};
  palette_ = nullptr;
}

void HeadlessGraphicsDisplay::AttachFramebuffer(std::span<const std::uint8_t> pixels,
                                                const Palette16& palette) {
  pixels_ = pixels;
  palette_ = &palette;
}

void HeadlessGraphicsDisplay::Present() {
  ++presents_;
  // The count already includes this call when the hook runs; with nothing attached the hook gets
  // an empty span.
  if (on_present_) on_present_(pixels_);
}

}  // namespace platform
