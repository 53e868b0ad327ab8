#pragma once
// The main loop's soft keys: the language's table as the loop keeps it (state and inactive flags
// change while the program runs), the return key of the compare and zoom bars, which key an event
// selects, and a key shown pressed while its action runs.
#include <array>

#include "recorder/display/widgets.h"
#include "recorder/texts.h"
#include "textkit/input.h"

namespace recorder {

// The soft keys by index: the three plot areas, the keys of the right-hand panel, the bottom bar,
// the zoom bar's keys and the return key of the zoom and compare bars.
enum SoftKey : int {
  SOFT_KEY_POSITION_PLOT = 0,
  SOFT_KEY_SPEED_PLOT = 1,
  SOFT_KEY_LAG_PLOT = 2,
  SOFT_KEY_RECEIVE_K1 = 3,
  SOFT_KEY_RECEIVE_K2 = 4,
  SOFT_KEY_SHOW_K1 = 5,
  SOFT_KEY_SHOW_K2 = 6,
  SOFT_KEY_COMPARE = 7,
  SOFT_KEY_ZOOM_POSITION = 8,
  SOFT_KEY_ZOOM_SPEED = 9,
  SOFT_KEY_ZOOM_LAG = 10,
  SOFT_KEY_RAMP = 11,
  SOFT_KEY_RESET = 12,
  SOFT_KEY_JOG_LEFT = 13,
  SOFT_KEY_JOG_RIGHT = 14,
  SOFT_KEY_AUTOMATIC = 15,
  SOFT_KEY_END = 16,
  SOFT_KEY_ZOOM = 17,
  SOFT_KEY_WHOLE_CURVE = 18,
  SOFT_KEY_RETURN = 19,
};

inline constexpr int kFirstBarKey = SOFT_KEY_RECEIVE_K1;  // the first key drawn as a button
inline constexpr int kLastMainKey = SOFT_KEY_END;         // the last key of the main screen
inline constexpr int kNoSoftKey = 100;                    // an event that selects no key
inline constexpr int kFiguresKey = 101;                   // F9: the figures window, no soft key of its own

using LoopSoftKeys = std::array<Button, kSoftKeyCount + 1>;  // the table and the return key

// The return key in the language of the table: "ZURUECK" / "CANCEL" at (535, 328), as large as
// key 3 of the table, its first letter the hot key.
Button ReturnKey(const SoftKeyTable& table, char language);

// The table of the language as the loop starts with it: every key up and active, except that a
// build without the ramp keys has "RAMPENPAR" and "RESET" inactive (and never draws them).
LoopSoftKeys StartSoftKeys(const SoftKeyTable& table, char language, bool has_ramp_keys);

// Whether the build draws and takes the key.
bool KeyExists(int index, bool has_ramp_keys);

// The key an event selects among the main screen's keys 0 .. 16, or kNoSoftKey: a left-button
// press strictly inside a key (the plot areas give 8, 9, 10: their zoom keys), Esc for the end,
// the digits 1 .. 8 and F1 .. F8 for keys 3 .. 10, or a hot-key letter in either case; F9 gives
// kFiguresKey.
int SoftKeyFromEvent(const textkit::Event& event, const LoopSoftKeys& keys);

// Waits for the next event and gives the key it selects.
int ButtonFromEvent(const LoopSoftKeys& keys);

// A key shown pressed while its action runs: the pointer hidden, the key down.
void PressKey(Button& key);
// Up again, the pointer shown; then the keys typed meanwhile are dropped, unless told to keep them.
enum class TypeAhead { Drop, Keep };
void ReleaseKey(Button& key, TypeAhead type_ahead = TypeAhead::Drop);

}  // namespace recorder
