/*
 * Keeps the mouse state up to date from press, release and move events and answers queries from
 * it. A press or release sets the position first; a press is also counted in its button's record
 * until TakePresses collects it. Save and Restore carry the state through a byte buffer.
 */
#include "platform/terminal/mouse_driver_state.h"

#include <algorithm>

namespace platform {

void MouseDriverState::PressAt(int button, int x, int y) {
  SetPosition(x, y);
  // A button number other than 1 counts as the left one, here as in BitOf.
  auto& press = presses_[static_cast<std::size_t>(button == 1)];
  ++press.count;
  press.x = status_.x;
  press.y = status_.y;
  status_.buttons |= BitOf(button);
}

void MouseDriverState::ReleaseAt(int button, int x, int y) {
  SetPosition(x, y);
  status_.buttons &= ~BitOf(button);
}

MousePressInfo MouseDriverState::TakePresses(int button) {
  auto& press = presses_[static_cast<std::size_t>(button == 1)];
  MousePressInfo info = press;
  info.buttons = status_.buttons;
  // Only the count is cleared: a second query gives 0 presses but still the last place.
  press.count = 0;
  return info;
}

void MouseDriverState::SetPosition(int x, int y) {
  status_.x = x;
  status_.y = y;
}

// The saved state: buttons, x, y and the two press records (count, x, y), 16-bit little-endian each.
void MouseDriverState::Save(std::span<std::uint8_t> into) const {
  const std::array<int, 9> fields = {status_.buttons,  status_.x,     status_.y,
                                     presses_[0].count, presses_[0].x, presses_[0].y,
                                     presses_[1].count, presses_[1].x, presses_[1].y};
  std::fill(into.begin(), into.end(), 0);
  // An x of 632 (0x0278) is stored as 0x78, 0x02; a field that does not fit whole is left out.
  for (std::size_t i = 0; i < fields.size() && 2 * i + 1 < into.size(); ++i) {
    into[2 * i] = static_cast<std::uint8_t>(fields[i] & 0xFF);
    into[2 * i + 1] = static_cast<std::uint8_t>((fields[i] >> 8) & 0xFF);
  }
}

void MouseDriverState::Restore(std::span<const std::uint8_t> from) {
  // Fields that a short buffer lacks come back as 0.
  std::array<int, 9> fields{};
  for (std::size_t i = 0; i < fields.size() && 2 * i + 1 < from.size(); ++i)
    fields[i] = from[2 * i] | (from[2 * i + 1] << 8);
  status_ = {fields[0], fields[1], fields[2]};
  presses_[0] = {0, fields[3], fields[4], fields[5]};
  presses_[1] = {0, fields[6], fields[7], fields[8]};
}

}  // namespace platform
