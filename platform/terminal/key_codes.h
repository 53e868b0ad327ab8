/*
 * Names key codes and shift bits. Characters and special keys share one 16-bit type without
 * colliding: a character's code stays below 256, and a key without a character gets 256 or more.
 */
#pragma once
// Key codes as the keyboard BIOS reports them: the ASCII byte when it is nonzero, else 256 + scan code.
#include <cstdint>

namespace platform {

using KeyCode = std::uint16_t;

// Inline, so the names can be reached both as platform::KEY_UP and as platform::keys::KEY_UP.
inline namespace keys {

inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_SPACE = 32;
// Scan code 15 gives 256 + 15 = 271; in the same way F1, scan code 59, gives 315.
inline constexpr KeyCode KEY_SHIFT_TAB = 271;
inline constexpr KeyCode KEY_F1 = 315;
inline constexpr KeyCode KEY_F2 = 316;
inline constexpr KeyCode KEY_F3 = 317;
inline constexpr KeyCode KEY_F4 = 318;
inline constexpr KeyCode KEY_F5 = 319;
inline constexpr KeyCode KEY_F6 = 320;
inline constexpr KeyCode KEY_F7 = 321;
inline constexpr KeyCode KEY_F8 = 322;
inline constexpr KeyCode KEY_F9 = 323;
inline constexpr KeyCode KEY_F10 = 324;
inline constexpr KeyCode KEY_HOME = 327;
inline constexpr KeyCode KEY_UP = 328;
inline constexpr KeyCode KEY_PGUP = 329;
inline constexpr KeyCode KEY_LEFT = 331;
inline constexpr KeyCode KEY_RIGHT = 333;
inline constexpr KeyCode KEY_END = 335;
inline constexpr KeyCode KEY_DOWN = 336;
inline constexpr KeyCode KEY_PGDN = 337;
inline constexpr KeyCode KEY_CTRL_F1 = 350;
inline constexpr KeyCode KEY_CTRL_LEFT = 371;
inline constexpr KeyCode KEY_CTRL_RIGHT = 372;

// Shift-state byte bits.
inline constexpr std::uint8_t SHIFT_RIGHT = 0x01;
// Each key has its own bit, so keys held together combine: left shift with Ctrl is 0x02 | 0x04 =
// 0x06.
inline constexpr std::uint8_t SHIFT_LEFT = 0x02;
inline constexpr std::uint8_t SHIFT_CTRL = 0x04;
inline constexpr std::uint8_t SHIFT_ALT = 0x08;

}  // namespace keys
}  // namespace platform
