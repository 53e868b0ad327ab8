// SDL's keys, modifiers and cursor bitmaps in the PC's terms.
#include "platform/window/sdl_translate.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

// Code 0 means that the key gives nothing here: plain letters, digits and space are left to text
// input, and a modifier pressed alone has no code.
TEST(SdlKeys, GiveTheBiosCodesAndLeaveTextKeysToTextInput) {
  struct Case {
    SDL_Keycode key;
    Uint16 mods;
    KeyCode code;
  };
  // Extended keys are 256 plus the BIOS scan code, 0x53 for Delete. Ctrl with a letter gives the
  // letter's place in the alphabet, so Ctrl+C is 3.
  for (const Case c : {Case{SDLK_F1, 0, KEY_F1},
                       Case{SDLK_F8, 0, KEY_F8},
                       Case{SDLK_F10, 0, KEY_F10},
                       Case{SDLK_F1, KMOD_LCTRL, KEY_CTRL_F1},
                       Case{SDLK_RETURN, 0, KEY_ENTER},
                       Case{SDLK_KP_ENTER, 0, KEY_ENTER},
                       Case{SDLK_ESCAPE, 0, KEY_ESC},
                       Case{SDLK_TAB, 0, KEY_TAB},
                       Case{SDLK_TAB, KMOD_LSHIFT, KEY_SHIFT_TAB},
                       Case{SDLK_BACKSPACE, 0, KEY_BACKSPACE},
                       Case{SDLK_LEFT, 0, KEY_LEFT},
                       Case{SDLK_RIGHT, KMOD_RCTRL, KEY_CTRL_RIGHT},
                       Case{SDLK_DOWN, 0, KEY_DOWN},
                       Case{SDLK_PAGEDOWN, 0, KEY_PGDN},
                       Case{SDLK_DELETE, 0, 256 + 0x53},
                       Case{SDLK_c, KMOD_LCTRL, 3},
                       Case{SDLK_a, 0, 0},
                       Case{SDLK_1, KMOD_LSHIFT, 0},
                       Case{SDLK_SPACE, 0, 0},
                       Case{SDLK_LSHIFT, KMOD_LSHIFT, 0}})
    EXPECT_EQ(KeyFromSdl(c.key, c.mods), c.code) << SDL_GetKeyName(c.key) << " mods " << c.mods;
}

// Values below 256 are characters, so an extended key that slipped under that limit would be taken
// for typed text.
TEST(SdlKeys, ExtendedKeysNeverLookLikeCharacters) {
  for (SDL_Keycode key : {SDLK_DELETE, SDLK_INSERT, SDLK_DOWN, SDLK_UP, SDLK_HOME, SDLK_END, SDLK_F6})
    EXPECT_GE(KeyFromSdl(key, 0), 256) << SDL_GetKeyName(key);
}

TEST(SdlKeys, ModifiersBecomeTheShiftStateByte) {
  EXPECT_EQ(ShiftStateFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ShiftStateFromSdl(KMOD_RSHIFT), SHIFT_RIGHT);
  EXPECT_EQ(ShiftStateFromSdl(KMOD_LSHIFT | KMOD_LALT), SHIFT_LEFT | SHIFT_ALT);
  // Both Ctrl keys share one bit, while left and right Shift have their own. 0x40 and 0x20 are the
  // Caps Lock and Num Lock bits of the BIOS shift state.
  EXPECT_EQ(ShiftStateFromSdl(KMOD_RCTRL | KMOD_CAPS | KMOD_NUM), SHIFT_CTRL | 0x40 | 0x20);
}

// The four looks of a driver pointer pixel, one per column of the first row.
TEST(SdlCursor, ShowsEachDriverPixelAsSdlDrawsTheSameLook) {
  PointerShape shape;
  shape.screen_mask[0] = 0b1100'0000'0000'0000;  // columns 0, 1 keep the screen
  shape.cursor_mask[0] = 0b0101'0000'0000'0000;  // column 1 inverts it, column 3 is white
  // For each pixel the SDL mask is the inverted screen bit, and the data bit is set where screen
  // and cursor bits are equal. Column 1 has 1 and 1, giving data 1, mask 0; column 3 has 0 and 1,
  // giving data 0, mask 1. The leftmost pixel is the highest bit, so the shift by 4 leaves columns
  // 0 to 3.
  const SdlCursorBits bits = CursorBitsFor(shape);
  // column:        0 transparent, 1 inverted, 2 black, 3 white
  // SDL data/mask: 0/0,           1/0,        1/1,     0/1
  EXPECT_EQ(bits.data[0] >> 4, 0b0110);
  EXPECT_EQ(bits.mask[0] >> 4, 0b0011);
}

}  // namespace
}  // namespace platform
