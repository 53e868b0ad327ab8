// The mouse driver: reset once per run, cursor, status, presses, position and saved state.
#include <new>

#include "textkit/input.h"
#include "textkit/kit_state.h"

namespace textkit {

namespace {

// Drives the session's mouse and keeps what is known about it in Kit().mouse. Operations go
// through ResetMouse, so the first one resets the driver and later ones find the result; without a
// driver they fall back to fixed answers. Positions are in cells or driver units, as
// MouseTextCoordinates chose.
constexpr int kUnitsPerCell = 8;

// Every mouse operation resets the driver first if no operation has done so yet.
MouseState& ResetMouse() {
  MouseReset();
  return Kit().mouse;
}

// The division drops the rest: driver unit 100 becomes cell 12, which MouseSetPosition turns back
// into unit 96.
int FromDriver(const MouseState& mouse, int units) {
  return mouse.text_coordinates ? units / kUnitsPerCell : units;
}

}  // namespace

int MouseReset() {
  MouseState& mouse = Kit().mouse;
  if (!mouse.initialised) {
    // Set before the driver is asked, so a missing one is asked just once; the count then stays
    // 255.
    mouse.initialised = true;
    int button_count = 0;
    if (Kit().input.MouseReset(button_count)) {
      mouse.used = true;
      mouse.cursor_visible = false;
      mouse.button_count = button_count;
    }
  }
  return mouse.button_count;
}

// Resets nothing, so it reads false until another mouse operation has run.
bool MouseUsed() { return Kit().mouse.used; }

int MouseShow() {
  MouseState& mouse = ResetMouse();
  if (!mouse.used || mouse.cursor_visible) return 0;
  Kit().input.MouseShowCursor();
  mouse.cursor_visible = true;
  return 1;
}

// Returns 0 when this call hid the pointer and 1 when there was nothing to hide; the pointer guard
// relies on that 0.
int MouseHide() {
  MouseState& mouse = ResetMouse();
  if (!mouse.used || !mouse.cursor_visible) return 1;
  Kit().input.MouseHideCursor();
  mouse.cursor_visible = false;
  return 0;
}

// Without a driver the results read as no buttons at the origin.
void MouseStatus(int& buttons, int& x, int& y) {
  const MouseState& mouse = ResetMouse();
  buttons = x = y = 0;
  if (!mouse.used) return;
  const platform::MouseStatusInfo status = Kit().input.MouseStatus();
  buttons = status.buttons;
  x = FromDriver(mouse, status.x);
  y = FromDriver(mouse, status.y);
}

void MousePress(int button, int& status, int& count, int& x, int& y) {
  const MouseState& mouse = ResetMouse();
  status = count = x = y = 0;
  if (!mouse.used) return;
  const platform::MousePressInfo press = Kit().input.MousePress(button);
  status = press.buttons;
  count = press.count;
  x = FromDriver(mouse, press.x);
  y = FromDriver(mouse, press.y);
}

void MouseSetPosition(int x, int y) {
  const MouseState& mouse = ResetMouse();
  if (!mouse.used) return;
  const int scale = mouse.text_coordinates ? kUnitsPerCell : 1;
  Kit().input.MouseSetPosition(x * scale, y * scale);
}

int MouseSaveState() {
  MouseState& mouse = ResetMouse();
  if (!mouse.used) return 0;
  // Filled apart and moved in last, so a failed allocation keeps the state saved earlier.
  std::vector<std::uint8_t> buffer;
  try {
    buffer.resize(Kit().input.MouseStateSize());
  } catch (const std::bad_alloc&) {
    return 0;
  }
  Kit().input.MouseSaveState(buffer);
  mouse.saved_driver_state = std::move(buffer);
  return 1;
}

int MouseRestoreState() {
  MouseState& mouse = ResetMouse();
  if (!mouse.used || !mouse.saved_driver_state) return 0;
  Kit().input.MouseRestoreState(*mouse.saved_driver_state);
  // A saved state serves once: a second restore without a new save returns 0.
  mouse.saved_driver_state.reset();
  return 1;
}

MousePointerHidden::MousePointerHidden() {
  // Of nested guards the inner one finds the pointer already hidden, gets 1 and leaves showing it
  // to the outer one.
  if (MouseUsed()) hid_ = MouseHide() == 0;
}

MousePointerHidden::~MousePointerHidden() {
  if (hid_) MouseShow();
}

int MouseTextCoordinates(int mode) {
  MouseState& mouse = ResetMouse();
  // Any other mode changes nothing and just asks for the current setting.
  if (mouse.used && (mode == 0 || mode == 1)) mouse.text_coordinates = mode == 1;
  return mouse.text_coordinates ? 1 : 0;
}

}  // namespace textkit
