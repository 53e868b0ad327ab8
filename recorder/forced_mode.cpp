/*
 * Gives each forced mode one exact pixel size and turns down other sizes before the wrapped
 * display sees them; without a forced mode every size is passed on.
 */
#include "recorder/forced_mode.h"

namespace recorder {

namespace {

struct ModeSize {
  int width, height;
};

constexpr ModeSize SizeOf(ForcedMode mode) {
  switch (mode) {
    case ForcedMode::Vga:
      return {640, 480};
    case ForcedMode::Ega:
      return {640, 350};
    case ForcedMode::Cga:
      return {640, 200};
    case ForcedMode::Hercules:
      return {720, 348};
  }
  return {0, 0};
}

}  // namespace

bool ForcedModeDisplay::SetMode(int width, int height) {
  if (mode_) {
    const ModeSize forced = SizeOf(*mode_);
    if (width != forced.width || height != forced.height) return false;
  }
  return display_.SetMode(width, height);
}

}  // namespace recorder
