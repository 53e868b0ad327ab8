// The keyboard: waiting keys, key codes, the shift state and the type-ahead.
#include "textkit/input.h"
#include "textkit/kit_state.h"

namespace textkit {

int KeyAvailable() { return Kit().terminal.KeyWaiting() ? 1 : 0; }

KeyCode KeyGet() {
  platform::Terminal& terminal = Kit().terminal;
  return terminal.KeyWaiting() ? terminal.ReadKey() : KeyCode{0};
}

KeyCode KeyWait() {
  platform::Terminal& terminal = Kit().terminal;
  terminal.FlushKeys();
  return KeyRead();
}

KeyCode KeyRead() {
  platform::Terminal& terminal = Kit().terminal;
  while (!terminal.KeyWaiting()) EventIdle();
  return terminal.ReadKey();
}

void KeyFlush() { Kit().terminal.FlushKeys(); }

std::uint8_t KeyShiftState() { return Kit().terminal.ShiftState(); }

}  // namespace textkit
