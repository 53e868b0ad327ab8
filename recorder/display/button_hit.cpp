/*
 * Tests one button against a click, in scaled pixels, or a typed key, without regard to case, and
 * keeps no state.
 */
#include "recorder/display/button_hit.h"

#include "plotkit/graphics_layer.h"
#include "textkit/input.h"

namespace recorder {

namespace {

constexpr std::uint16_t kFirstExtendedKey = 256;

}  // namespace

bool ButtonHit(const Button& b, int pixel_x, int pixel_y) {
  return pixel_x > plotkit::ScaleX(b.x) && pixel_x < plotkit::ScaleX(b.x + b.w) &&
         pixel_y > plotkit::ScaleY(b.y) && pixel_y < plotkit::ScaleY(b.y + b.h);
}

bool HotkeyMatches(const Button& b, std::uint16_t key) {
  // Extended keys must be refused before the cast below, which would cut 315 to 59, a semicolon.
  if (b.hotkey == 0 || b.hotkey > b.label.size() || key >= kFirstExtendedKey) return false;
  const auto letter = static_cast<std::uint8_t>(b.label[b.hotkey - 1U]);
  return textkit::UpperChar(letter) == textkit::UpperChar(static_cast<std::uint8_t>(key));
}

}  // namespace recorder
