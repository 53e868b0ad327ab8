// The event reader: one poll of mouse and keyboard turned into one event, and idling between polls.
#include "textkit/input.h"
#include "textkit/kit_state.h"

namespace textkit {

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kBoth = 3;
constexpr int kOneTickMs = 55;

struct MouseReading {
  int buttons = 0, x = 0, y = 0;
};

// Presses come from the driver's counters, so a click that begins and ends between two reads is
// still seen; its position is the press's.
MouseReading ReadMouse() {
  for (int button = 0; button < 2; ++button) {
    int status = 0, count = 0, x = 0, y = 0;
    MousePress(button, status, count, x, y);
    if (count > 0) return {button == 0 ? kLeft : kRight, x, y};
  }
  MouseReading now;
  MouseStatus(now.buttons, now.x, now.y);
  return now;
}

std::uint16_t ButtonChange(int last, int buttons) {
  if (last == kBoth) return EV_BOTH_UP;
  if (buttons == kBoth) return EV_BOTH_DOWN;
  if (last == 0) return buttons == kLeft ? EV_LEFT_DOWN : buttons == kRight ? EV_RIGHT_DOWN : EV_NONE;
  if (buttons == 0) return last == kLeft ? EV_LEFT_UP : last == kRight ? EV_RIGHT_UP : EV_NONE;
  return EV_NONE;
}

// The position is remembered only by move events: the first read after a press at a new place
// reports a move with the same buttons.
std::uint16_t MouseStep(Event& event) {
  const MouseReading mouse = ReadMouse();
  event.buttons = static_cast<std::uint16_t>(mouse.buttons);
  event.x = static_cast<std::uint16_t>(mouse.x);
  event.y = static_cast<std::uint16_t>(mouse.y);
  EventMemory& memory = Kit().events;
  if (mouse.buttons == memory.buttons) {
    if (mouse.x == memory.x && mouse.y == memory.y) return EV_NONE;
    memory.x = mouse.x;
    memory.y = mouse.y;
    return EV_MOVE;
  }
  const std::uint16_t code = ButtonChange(memory.buttons, mouse.buttons);
  memory.buttons = mouse.buttons;
  return code;
}

// An Alt release with a key waiting is taken silently, so that the key is not held back.
std::uint16_t AltStep(std::uint8_t shift) {
  const bool alt_down = (shift & SHIFT_ALT) != 0;
  EventMemory& memory = Kit().events;
  if (alt_down == memory.alt_down) return EV_NONE;
  memory.alt_down = alt_down;
  if (alt_down) return EV_ALT_DOWN;
  return KeyAvailable() ? EV_NONE : EV_ALT_UP;
}

}  // namespace

void EventRead(Event& event) {
  platform::InputDevices& input = Kit().input;
  // One poll first, so the backend takes in what arrived since the last read before it is asked.
  input.KeyWaiting();
  event.code = EV_NONE;
  event.key = 0;
  event.spare = 0;
  event.time = Kit().clock.Ticks();
  event.shift = input.ShiftState();
  if (MouseUsed()) {
    event.code = MouseStep(event);
    if (event.code != EV_NONE) return;
  }
  event.code = AltStep(static_cast<std::uint8_t>(event.shift));
  if (event.code != EV_NONE) return;
  if (KeyAvailable()) {
    event.code = EV_KEY;
    event.key = KeyGet();
  }
}

// The real clock sleeps in poll() and wakes on input; so this never spins.
void EventIdle() { Kit().clock.Wait(kOneTickMs); }

void EventWait(Event& event) {
  for (EventRead(event); event.code == EV_NONE; EventRead(event)) EventIdle();
}

}  // namespace textkit
