/*
 * Turns SDL values into the PC's terms with functions that keep no state, so each result depends
 * on the arguments alone. A key press is tried as a function key, then as a cursor key, then as a
 * named key, and last as Ctrl with a letter; 0 means that none matched. The modifier and pointer
 * conversions stand apart from the keys and rearrange bits.
 */
#include "platform/window/sdl_translate.h"

#include <SDL.h>

namespace platform {

namespace {

// Codes from here up lie above the control characters 1 to 26 that Ctrl with a letter gives, so
// the two cannot collide.
constexpr KeyCode kScanBase = 256;
constexpr KeyCode KEY_INSERT = kScanBase + 0x52;
constexpr KeyCode KEY_DELETE = kScanBase + 0x53;

// F1..F10, and with Ctrl the BIOS's Ctrl+F1..Ctrl+F10.
KeyCode FunctionKey(int n, std::uint16_t mods) {
  // n counts from 0 and both ranges must be consecutive: Ctrl+F3 arrives as n = 2 and gives
  // KEY_CTRL_F1 + 2.
  return static_cast<KeyCode>(((mods & KMOD_CTRL) ? KEY_CTRL_F1 : KEY_F1) + n);
}

// Only left and right have Ctrl codes here; the other keys give their plain code with Ctrl held. 0
// tells KeyFromSdl to go on looking.
KeyCode CursorKey(std::int32_t key, bool ctrl) {
  switch (key) {
    case SDLK_LEFT:
      return ctrl ? KEY_CTRL_LEFT : KEY_LEFT;
    case SDLK_RIGHT:
      return ctrl ? KEY_CTRL_RIGHT : KEY_RIGHT;
    case SDLK_UP:
      return KEY_UP;
    case SDLK_DOWN:
      return KEY_DOWN;
    case SDLK_HOME:
      return KEY_HOME;
    case SDLK_END:
      return KEY_END;
    case SDLK_PAGEUP:
      return KEY_PGUP;
    case SDLK_PAGEDOWN:
      return KEY_PGDN;
    case SDLK_INSERT:
      return KEY_INSERT;
    case SDLK_DELETE:
      return KEY_DELETE;
    default:
      return 0;
  }
}

}  // namespace

KeyCode KeyFromSdl(std::int32_t key, std::uint16_t mods) {
  const bool ctrl = (mods & KMOD_CTRL) != 0;
  const bool shift = (mods & KMOD_SHIFT) != 0;
  if (key >= SDLK_F1 && key <= SDLK_F10) return FunctionKey(static_cast<int>(key - SDLK_F1), mods);
  if (const KeyCode cursor = CursorKey(key, ctrl)) return cursor;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KEY_ENTER;
    case SDLK_ESCAPE:
      return KEY_ESC;
    case SDLK_TAB:
      return shift ? KEY_SHIFT_TAB : KEY_TAB;
    case SDLK_BACKSPACE:
      return KEY_BACKSPACE;
    default:
      break;
  }
  // Ctrl with a letter brings no text: the BIOS gives the control character.
  if (ctrl && key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(key - SDLK_a + 1);
  return 0;
}

std::uint8_t ShiftStateFromSdl(std::uint16_t mods) {
  std::uint8_t shift = 0;
  // The two Shift keys have a bit each, while KMOD_CTRL and KMOD_ALT match the key on either side.
  if (mods & KMOD_RSHIFT) shift |= SHIFT_RIGHT;
  if (mods & KMOD_LSHIFT) shift |= SHIFT_LEFT;
  if (mods & KMOD_CTRL) shift |= SHIFT_CTRL;
  if (mods & KMOD_ALT) shift |= SHIFT_ALT;
  if (mods & KMOD_NUM) shift |= 0x20;
  if (mods & KMOD_CAPS) shift |= 0x40;
  return shift;
}

// Per pixel: transparent (screen 1, cursor 0) is SDL 0/0, inverted (1, 1) is 1/0, black (0, 0) is
// 1/1 and white (0, 1) is 0/1: so SDL's mask is NOT screen and its data NOT (screen XOR cursor).
SdlCursorBits CursorBitsFor(const PointerShape& shape) {
  SdlCursorBits bits;
  for (std::size_t row = 0; row < 16; ++row) {
    const auto screen = shape.screen_mask[row];
    const auto cursor = shape.cursor_mask[row];
    // Screen 0x3FFF with cursor 0x4000 gives data 0x8000 and mask 0xC000: one black pixel, one
    // white, the rest transparent. The casts drop the high bits that ~ sets in the promoted int.
    const auto data = static_cast<std::uint16_t>(~(screen ^ cursor));
    const auto mask = static_cast<std::uint16_t>(~screen);
    // High byte first whatever the host's byte order, since bit 15 is the leftmost pixel.
    bits.data[2 * row] = static_cast<std::uint8_t>(data >> 8);
    bits.data[2 * row + 1] = static_cast<std::uint8_t>(data & 0xFF);
    bits.mask[2 * row] = static_cast<std::uint8_t>(mask >> 8);
    bits.mask[2 * row + 1] = static_cast<std::uint8_t>(mask & 0xFF);
  }
  return bits;
}

}  // namespace platform
