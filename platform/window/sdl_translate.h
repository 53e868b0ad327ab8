#pragma once
// What the SDL window translates between SDL's terms and the PC's: keys that bring no text into
// the keyboard BIOS's key codes, SDL's modifier state into the shift-state byte, and the mouse
// driver's pointer masks into the bitmaps of SDL_CreateCursor. SDL's values are passed as plain
// integers so that this header does not need SDL's.
#include <array>
#include <cstdint>

#include "platform/terminal/key_codes.h"
#include "platform/window/graphics_display.h"

namespace platform {

// The key code of a key press (SDL keycode and modifier state), or 0 when the press is a
// character that arrives as text input instead (letters, digits, punctuation) or a key the PC
// keyboard does not report (a lone Shift, say).
KeyCode KeyFromSdl(std::int32_t sdl_keycode, std::uint16_t sdl_mods);

// The BIOS shift-state byte from SDL's modifier state.
std::uint8_t ShiftStateFromSdl(std::uint16_t sdl_mods);

// The pointer's 16 x 16 bitmaps for SDL_CreateCursor, two bytes a row, leftmost pixel in the most
// significant bit. The driver shows a pixel as (screen AND screen mask) XOR cursor mask; SDL
// shows data 1 / mask 1 black, 0 / 1 white, 0 / 0 transparent, 1 / 0 inverted.
struct SdlCursorBits {
  std::array<std::uint8_t, 32> data{};
  std::array<std::uint8_t, 32> mask{};
};
SdlCursorBits CursorBitsFor(const PointerShape& shape);

}  // namespace platform
