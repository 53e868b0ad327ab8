#pragma once
// Keyboard, mouse, the event reader, the tick clock, delay, tone and character operations.
#include <cstdint>

#include "platform/terminal/key_codes.h"
#include "textkit/kit.h"

namespace textkit {

using platform::KeyCode;
using namespace platform::keys;  // the KEY_* and SHIFT_* constants

struct Event {
  std::uint16_t code = 0;
  std::uint16_t key = 0;
  std::uint16_t shift = 0;
  std::uint16_t buttons = 0;
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t spare = 0;
  std::uint32_t time = 0;
};

inline constexpr std::uint16_t EV_NONE = 0;
inline constexpr std::uint16_t EV_MOVE = 1;
inline constexpr std::uint16_t EV_LEFT_DOWN = 2;
inline constexpr std::uint16_t EV_RIGHT_DOWN = 3;
inline constexpr std::uint16_t EV_BOTH_DOWN = 4;
inline constexpr std::uint16_t EV_LEFT_UP = 5;
inline constexpr std::uint16_t EV_RIGHT_UP = 6;
inline constexpr std::uint16_t EV_BOTH_UP = 7;
inline constexpr std::uint16_t EV_KEY = 8;
inline constexpr std::uint16_t EV_ALT_DOWN = 9;
inline constexpr std::uint16_t EV_ALT_UP = 10;

// Keyboard.
int KeyAvailable();
KeyCode KeyGet();
KeyCode KeyWait();  // flushes type-ahead, then waits (idling, never spinning) for the next key
KeyCode KeyRead();  // waits (idling) for the next key; keys typed ahead come first
void KeyFlush();
std::uint8_t KeyShiftState();

// Polls mouse and keyboard once; never waits. A caller that loops on it while nothing happens
// should call EventIdle() between reads so that the process sleeps.
void EventRead(Event& event);
// Sleeps until input arrives or about one tick has passed.
void EventIdle();
// Reads events until one is not EV_NONE, idling in between.
void EventWait(Event& event);

// Mouse.
int MouseReset();
int MouseShow();
int MouseHide();
bool MouseUsed();
void MouseStatus(int& buttons, int& x, int& y);
void MousePress(int button, int& status, int& count, int& x, int& y);
void MouseSetPosition(int x, int y);
int MouseSaveState();
int MouseRestoreState();
int MouseTextCoordinates(int mode);

// Timer, sound, characters.
int TimerRead(std::uint32_t& ticks);
void Delay(int unit, unsigned n);
void Tone(unsigned freq);
void Beep();  // the screens' short beep: 200 Hz for two ticks
std::uint8_t UpperChar(std::uint8_t ch);
char* StrLower(char* text);

}  // namespace textkit
