#include "tool/control/control_screen.h"

#include <optional>

#include "protocol/control.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/window.h"
#include "tool/control/control_automatic.h"
#include "tool/control/control_commands.h"
#include "tool/control/control_input.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"
#include "tool/control/control_state.h"

namespace tool {
namespace {

using namespace protocol;
using namespace textkit;

std::optional<int> SoftKeyOf(KeyCode key) {
  switch (key) {
    case KEY_F1:
    case 'L':
    case 'l':
      return kJogLeftKey;
    case KEY_F2:
    case 'R':
    case 'r':
      return kJogRightKey;
    case KEY_F3:
      return kLeftOnlyKey;
    case KEY_F4:
      return kRightOnlyKey;
    case KEY_F5:
      return kDirectKey;
    case KEY_F7:
      return kTargetInputKey;
    case KEY_F8:
      return kActualPositionKey;
    case KEY_F9:
      return kAdjustKey;
    case KEY_F10:
    case KEY_ENTER:
      return kStatusReleaseKey;
    case 'A':
    case 'a':
      return kAutomaticKey;
    case KEY_ESC:
      return kLeaveKey;
    default:
      return std::nullopt;
  }
}

std::optional<int> TargetStepOf(KeyCode key) {
  switch (key) {
    case KEY_LEFT:
      return -1;
    case KEY_RIGHT:
      return +1;
    case KEY_CTRL_LEFT:
      return -10;
    case KEY_CTRL_RIGHT:
      return +10;
    default:
      return std::nullopt;
  }
}

void RunAction(int key) {
  switch (key) {
    case kJogLeftKey:
      MoveCommand(CMD_JOG_LEFT);
      break;
    case kJogRightKey:
      MoveCommand(CMD_JOG_RIGHT);
      break;
    case kLeftOnlyKey:
      TargetMove(CMD_MOVE_LEFT);
      break;
    case kRightOnlyKey:
      TargetMove(CMD_MOVE_RIGHT);
      break;
    case kDirectKey:
      TargetMove(CMD_MOVE_DIRECT);
      break;
    case kTargetInputKey:
      TargetInput();
      break;
    case kActualPositionKey:
      ActualPositionRead();
      break;
    case kAdjustKey:
      AdjustCommand();
      break;
    case kStatusReleaseKey:
      StatusRelease();
      break;
    case kAutomaticKey:
      ControlAutomaticRun();
      break;
    default:
      break;
  }
}

// Says goodbye to the controller, also when it did not answer; the screen goes once its run returns.
void ControlExit() {
  // A status byte already waiting must not be taken for the echo of the address.
  StatusDrain();
  LeaveExchange();
  MouseHide();
}

// Runs a soft key's action with its label shown pressed; false once the screen is left.
bool RunSoftKey(int key) {
  ShowSoftKey(key, true);
  if (key == kLeaveKey) {
    ControlExit();
    return false;
  }
  RunAction(key);
  ShowSoftKey(key, false);
  return true;
}

bool HandleKey(KeyCode key) {
  if (const auto delta = TargetStepOf(key)) {
    TargetStep(*delta);
    return true;
  }
  const auto soft_key = SoftKeyOf(key);
  if (!soft_key) return true;
  if (!RunSoftKey(*soft_key)) return false;
  // Keys typed while the action ran were typed at a screen that could not take them.
  KeyFlush();
  return true;
}

bool HandlePress(const Event& press) {
  if (const auto button = StepButtonAt(press.x, press.y)) {
    TargetStepHeld(*button, press);
    return true;
  }
  if (const auto soft_key = SoftKeyAt(press.x, press.y)) return RunSoftKey(*soft_key);
  return true;
}

}  // namespace

void ControlScreenRun() {
  MouseHide();
  const ScopedWindow window = ControlScreenBuild();
  if (!window) return;
  Control().target_position = 1;
  MouseShow();
  serial::UartFlush();
  PositionCountQuery();
  for (;;) {
    if (serial::UartRxCount() != 0) {
      StatusRead();
      continue;
    }
    Event event;
    EventRead(event);
    bool stays = true;
    if (event.code == EV_KEY)
      stays = HandleKey(event.key);
    else if (event.code == EV_LEFT_DOWN)
      stays = HandlePress(event);
    else if (event.code == EV_NONE)
      EventIdle();
    if (!stays) return;
  }
}

}  // namespace tool
