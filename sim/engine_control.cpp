// Control commands, the controller's side: every command is acknowledged by a status byte with the
// acknowledgement bit and one without it; moves run on the axis model and report their end.
#include <cmath>
#include <utility>

#include "sim/engine_state.h"

namespace sim {

using namespace protocol;

void EngineState::OnCommand(std::uint8_t command) {
  std::optional<ControlStatus> digit_ack;
  switch (command) {
    case CMD_MOVE_LEFT:
    case CMD_MOVE_RIGHT:
    case CMD_MOVE_DIRECT:
      MoveToTarget(command);
      break;
    case CMD_JOG_LEFT:
      Jog(true);
      break;
    case CMD_JOG_RIGHT:
      Jog(false);
      break;
    case CMD_START:
      if (pending_move_) BeginMove(*std::exchange(pending_move_, std::nullopt));
      break;
    case CMD_ADJUST:
      model.TakeZeroPoint();
      break;
    case CMD_STATUS_RELEASE:
      SetStatusBits(0, STATUS_ALARM);
      break;
    case CMD_READ_DIGIT1:
    case CMD_READ_DIGIT2:
    case CMD_READ_DIGIT3: {
      const int place = command - CMD_READ_DIGIT1;
      const int digit = model.NearestPosition() / (place == 0 ? 1 : place == 1 ? 10 : 100) % 10;
      digit_ack = AckWithDigit(model.status(), digit);
      break;
    }
    default:
      if (!IsTargetDigit(command)) return EndExchange();
      TargetDigit(command);
  }
  Acknowledge(digit_ack);
}

void EngineState::Acknowledge(std::optional<ControlStatus> digit_ack) {
  // A digit rides on bits 3 to 6 of its acknowledgement, so no status bit may be laid over it.
  Send(digit_ack.value_or(static_cast<ControlStatus>(model.status() | STATUS_ACK)));
  SendStatus();
  // The error goes out as a status change of its own: the recorder takes an acknowledgement that is
  // in position for a move already done and looks no further, its move wait only at later bytes.
  if (std::exchange(positioning_error_, false)) SetStatusBits(STATUS_ALARM | STATUS_IN_POSITION, 0);
  EndExchange();
}

void EngineState::TargetDigit(std::uint8_t byte) {
  const int digit = byte & 0x0F;
  // Units come first and open a new target.
  if (TargetDigitWeight(byte) == 1) target_ = 0;
  target_ += digit * TargetDigitWeight(byte);
}

void EngineState::MoveToTarget(std::uint8_t command) {
  const auto target = model.PositionValue(target_);
  // No such position: the move is taken like any other and fails as it starts.
  if (!target) return CommandMove({.to_a_position = false});
  const std::int64_t travel = TravelTo(*target, command);
  // The shaft stands there already: the move is done before it starts, also for a controller that
  // waits for a start command, and its acknowledgement says in position.
  if (travel == 0 && !move_) {
    pending_move_.reset();
    return SetStatusBits(STATUS_IN_POSITION, 0);
  }
  CommandMove({.delta = static_cast<double>(travel)});
}

// The way from the shaft to target in counts: left only, right only or the shorter way round on a
// revolving table; a linear axis has one way only.
std::int64_t EngineState::TravelTo(std::int64_t target, std::uint8_t command) const {
  const std::int64_t here = model.relative_position();
  if (model.linear()) return target - here;
  const std::int64_t range = model.range();
  const std::int64_t up = ((target - here) % range + range) % range;  // counting up
  const std::int64_t down = up == 0 ? 0 : up - range;
  const bool left_counts_up = model.count_left();
  switch (command) {
    case CMD_MOVE_LEFT:
      return left_counts_up ? up : down;
    case CMD_MOVE_RIGHT:
      return left_counts_up ? down : up;
    default:
      return up <= -down ? up : down;
  }
}

void EngineState::Jog(bool left) {
  CommandMove({.delta = left == model.count_left() ? kJogIncrements : -kJogIncrements});
}

void EngineState::CommandMove(MoveOrder order) {
  if (model.start_by_command()) {
    pending_move_ = order;
    SetStatusBits(0, STATUS_IN_POSITION);
    return;
  }
  BeginMove(order);
}

void EngineState::BeginMove(MoveOrder order) {
  if (move_) EndMove();
  if (!order.to_a_position) {
    positioning_error_ = true;
    return SetStatusBits(0, STATUS_IN_POSITION | STATUS_DIR_LEFT | STATUS_DIR_RIGHT);
  }
  const double delta = order.delta;
  move_sign_ = delta < 0 ? -1 : 1;
  move_start_shaft_ = model.shaft();
  motion_ms_ = now_ms_;
  move_.emplace(std::abs(delta), model.active_ramp(), faults_.Take(FaultKind::Alarm),
                faults_.Take(FaultKind::Overshoot).value_or(0));
  const bool turning_left = (move_sign_ > 0) == model.count_left();
  SetStatusBits(turning_left ? STATUS_DIR_LEFT : STATUS_DIR_RIGHT,
                STATUS_IN_POSITION | STATUS_DIR_LEFT | STATUS_DIR_RIGHT);
}

void EngineState::StepMotion(std::uint64_t until_ms) {
  while (move_ && motion_ms_ < until_ms) {
    ++motion_ms_;
    move_->StepMs();
    model.set_shaft(move_start_shaft_ + move_sign_ * move_->travelled());
    if (move_->finished()) EndMove();
  }
}

void EngineState::EndMove() {
  last_curve = move_->CurveFrame();
  const ControlStatus reached = move_->alarmed() ? STATUS_ALARM : STATUS_IN_POSITION;
  move_.reset();
  SetStatusBits(reached, STATUS_DIR_LEFT | STATUS_DIR_RIGHT);
}

}  // namespace sim
