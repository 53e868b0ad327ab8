#include "tool/control/control_automatic.h"

#include <array>
#include <optional>
#include <string>

#include "protocol/control.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/control/control_boxes.h"
#include "tool/control/control_commands.h"
#include "tool/control/control_input.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"
#include "tool/control/control_state.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

using namespace protocol;

constexpr unsigned kDigitShownTicks = 9;

struct MoveKind {
  std::uint8_t command;
  int key;
};
// By the random draw 0, 1, 2.
constexpr std::array<MoveKind, 3> kMoveKinds{
    {{CMD_MOVE_LEFT, kLeftOnlyKey}, {CMD_MOVE_DIRECT, kDirectKey}, {CMD_MOVE_RIGHT, kRightOnlyKey}}};

// A key or a left press stops the run; mouse moves and releases do not.
bool StopAsked() {
  for (;;) {
    textkit::Event event;
    textkit::EventRead(event);
    if (event.code == textkit::EV_NONE) return false;
    if (event.code == textkit::EV_KEY || event.code == textkit::EV_LEFT_DOWN) return true;
  }
}

// Shows the drawn target in its box, one more digit every 9 ticks.
void ShowDrawnTarget(int target) {
  const std::string digits = std::to_string(target);
  for (std::size_t shown = 1; shown <= digits.size(); ++shown) {
    StatusDrain();
    ShowDigitField(kDigitFieldRow, kDigitFieldLastColumn, kTargetDigits, digits.substr(0, shown));
    textkit::Delay(1, kDigitShownTicks);
  }
}

// A new target other than the previous one, shown in its box as it is drawn; nothing when the
// controller's positions leave no other target. The box is gone again afterwards.
std::optional<int> DrawTargetInBox() {
  ControlState& state = Control();
  const textkit::ScopedWindow box = OpenControlBox(8, 6, 22, 5);
  textkit::ViewPutString(1, 1, kControlTexts().target_prompt);
  const auto target =
      DrawNewTarget(TargetLimit(state.position_count), state.previous_automatic_target, ControlRandom);
  if (!target) return std::nullopt;
  state.previous_automatic_target = static_cast<std::uint16_t>(*target);
  ShowDrawnTarget(*target);
  return target;
}

// The drawn target taken as the screen's target; nothing (after the beep) when there is none.
std::optional<int> NextTarget() {
  const auto target = DrawTargetInBox();
  if (!target) {
    textkit::Beep();
    return std::nullopt;
  }
  Control().target_position = static_cast<std::uint16_t>(*target);
  ShowTargetPosition(*target);
  return target;
}

bool MoveDone() {
  StatusDrain();
  const MoveKind& kind = kMoveKinds[static_cast<std::size_t>(ControlRandom() % 3)];
  ShowSoftKey(kind.key, true);
  const int moved = TargetMove(kind.command);
  ShowSoftKey(kind.key, false);
  if (!moved) return false;
  while (!(Control().status & STATUS_IN_POSITION)) {
    StatusDrain();
    if (StopAsked()) return false;
    textkit::EventIdle();
  }
  return true;
}

void ShowActualPosition() {
  ShowSoftKey(kActualPositionKey, true);
  ActualPositionRead();
  StatusDrain();
  textkit::Delay(0, 1);
  ShowSoftKey(kActualPositionKey, false);
}

// The pause counts the ticks that pass, so that neither the midnight wrap nor a clock set back
// stretches or cuts it, and the status is read meanwhile. False when the user stopped the run or the
// line was lost (its box shown).
bool PauseEnded() {
  const unsigned ticks = Control().pause_seconds * 182u / 10u;  // seconds × 18.2, truncated
  for (unsigned tick = 0; tick < ticks; ++tick) {
    StatusDrain();
    if (LineLostShown() || StopAsked()) return false;
    textkit::Delay(1, 1);
  }
  return true;
}

bool CycleRan() {
  if (!NextTarget() || !MoveDone()) return false;
  ShowActualPosition();
  return PauseEnded() && !StopAsked();
}

}  // namespace

void ControlAutomaticRun() {
  ControlState& state = Control();
  state.automatic_active = true;
  PauseInput();
  if (ControllerReady()) {
    while (CycleRan()) {
    }
  }
  state.automatic_active = false;
}

}  // namespace tool
