// The keyboard: waiting keys, key codes, the shift state and the type-ahead.
#include "textkit/input.h"
#include "textkit/kit_state.h"

namespace textkit {

int KeyAvailable() { return Kit().input.KeyWaiting() ? 1 : 0; }

KeyCode KeyGet() {
  platform::InputDevices& input = Kit().input;
  return input.KeyWaiting() ? input.ReadKey() : KeyCode{0};
}

KeyCode KeyWait() {
  platform::InputDevices& input = Kit().input;
  input.FlushKeys();
  return KeyRead();
}

KeyCode KeyRead() {
  platform::InputDevices& input = Kit().input;
  while (!input.KeyWaiting()) EventIdle();
  return input.ReadKey();
}

void KeyFlush() { Kit().input.FlushKeys(); }

std::uint8_t KeyShiftState() { return Kit().input.ShiftState(); }

}  // namespace textkit
