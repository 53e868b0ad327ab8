/*
 * Carries out the commands that question, move or set the controller, as short exchanges on the
 * serial line. Status, Move, Jog and Release begin with Ask, which opens the line and reads the
 * mode, position count and status; Reset and Zero only open the line. Move and Jog then share
 * RunMove, which sends the command byte and waits for the move to end. The status in
 * ControllerState is overwritten as newer status bytes come in, and the reported lamps are taken
 * from it. The exit status is 1 when the controller is not ready or an exchange fails, and 2 when
 * the arguments are refused.
 */
#include "qtctl/control_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "controller/control_exchange.h"
#include "controller/control_queries.h"
#include "controller/figures_text.h"
#include "protocol/control.h"
#include "serial/uart.h"

namespace qtctl {
namespace {

using namespace protocol;
using controller::ShortExchange;

// The name serves both as the JSON key and as the word in the text for people.
struct Lamp {
  std::string_view name;
  ControlStatus bit;
};

constexpr std::array<Lamp, 8> kLamps{{{"ready", STATUS_READY},
                                      {"in_position", STATUS_IN_POSITION},
                                      {"acknowledge", STATUS_ACK},
                                      {"direction_left", STATUS_DIR_LEFT},
                                      {"direction_right", STATUS_DIR_RIGHT},
                                      {"switch_1", STATUS_SWITCH1},
                                      {"switch_2", STATUS_SWITCH2},
                                      {"alarm", STATUS_ALARM}}};

std::string ExchangeText(ShortExchange result, std::string_view doing) {
  switch (result) {
    case ShortExchange::Done:
      return std::string(doing) + ": done";
    case ShortExchange::NoAnswer:
      return std::string(doing) + ": no answer: the controller did not echo its address";
    case ShortExchange::BadEcho:
      return std::string(doing) + ": no valid echo";
    case ShortExchange::TimeOut:
      return std::string(doing) + ": time-out: the controller's answer did not come";
    case ShortExchange::LineLost:
      return std::string(doing) + ": " + serial::UartLineLost();
  }
  return std::string(doing) + ": failed";
}

// What the controller says of itself before a command: its mode, its count and its status, the
// last status byte kept as later ones come.
struct ControllerState {
  std::uint8_t mode = 0;
  int count = 0;
  ControlStatus status = 0;
};

// The line opened and the controller asked for its count and status; the failure for people.
base::Result<ControllerState> Ask(Context& context) {
  if (base::Status line = context.OpenLine(); !line) return base::Failure{line.error()};
  serial::UartFlush();
  const controller::PositionCountAnswer answer =
      controller::PositionCountExchange(context.model().address_char, true);
  if (answer.result != ShortExchange::Done)
    return base::Failure{ExchangeText(answer.result, "asking the controller for its state")};
  // An exchange can be Done and still bring no usable count. Move takes its upper limit from the
  // count, so this ends the command too.
  if (!answer.count)
    return base::Failure{"asking the controller for its state: its position count is no number"};
  return ControllerState{*answer.mode, *answer.count, *answer.status};
}

// Says goodbye as the control screen does when it is left; the command's outcome stands whatever
// the answer.
void Leave(Context& context) {
  while (serial::UartRxCount() != 0) serial::UartGetByte();
  (void)controller::LeaveExchange(context.model().address_char);
}

// Lists all eight lamps, each true or false, where LampsText names only the lit ones.
json::Value LampsJson(ControlStatus status) {
  json::Object lamps;
  for (const Lamp& lamp : kLamps) lamps.Add(lamp.name, json::Bool((status & lamp.bit) != 0));
  return lamps.Text();
}

// The ready and in-position bits together give "ready in_position"; a status of 0 gives "none".
std::string LampsText(ControlStatus status) {
  std::string text;
  for (const Lamp& lamp : kLamps)
    if (status & lamp.bit) {
      if (!text.empty()) text += ' ';
      text += lamp.name;
    }
  return text.empty() ? "none" : text;
}

// Why a command went unacknowledged: the line when it has gone, else the controller's silence.
std::string Unacknowledged(std::string_view what, std::string_view command) {
  const std::string& lost = serial::UartLineLost();
  return std::string(what) + ": " +
         (lost.empty() ? "the controller did not acknowledge " + std::string(command) : lost);
}

// A command byte and its acknowledgement; the status bytes on the way are kept.
bool SendAcknowledged(std::uint8_t command, ControllerState& state) {
  serial::UartPutByte(command);
  // The callback overwrites the status with each byte AckRead hands it, so the state may be newer
  // afterwards than what Ask read. An empty result means no acknowledgement.
  return controller::AckRead([&](std::uint8_t status) { state.status = status; }).has_value();
}

// How a wait can end; RunMove finishes with 0 for InPosition alone.
enum class MoveEnd { InPosition, PositioningError, TimeOut, LineLost };

// The moment `seconds` after now; a time-out too long for the clock's count (--timeout=inf) waits
// as long as the clock counts.
std::uint64_t DeadlineUs(std::uint64_t now_us, double seconds) {
  constexpr double kLongestWaitUs = 9e18;  // below 2^63, so that now + the wait stays in the count
  const double wait_us = seconds * 1e6;
  // Compared before the cast, because converting infinity or a number too large for the type is
  // undefined. A time-out of 60 gives 60,000,000 microseconds after now; inf gives the highest
  // count instead.
  return wait_us >= kLongestWaitUs ? std::numeric_limits<std::uint64_t>::max()
                                   : now_us + static_cast<std::uint64_t>(wait_us);
}

// Waits for the status byte that ends the move: in position, or the alarm of a positioning
// error; the time-out counts from the command.
MoveEnd WaitForMoveEnd(Context& context, ControllerState& state) {
  // With no byte coming, the loop still asks for at most 20 ms of sleep at a time, then looks
  // again whether the line is lost.
  constexpr std::uint64_t kLongestSleepUs = 20'000;
  platform::Clock& clock = context.clock();
  // The count starts here, after RunMove has its acknowledgements, so the time spent on them is
  // not part of the time-out.
  const std::uint64_t deadline = DeadlineUs(clock.MonotonicUs(), context.invocation().timeout_seconds);
  for (;;) {
    // The alarm is tested first: a status with both the alarm and the in-position bit is a
    // positioning error. The status already in hand is judged before anything is read.
    if (state.status & STATUS_ALARM) return MoveEnd::PositioningError;
    if (state.status & STATUS_IN_POSITION) return MoveEnd::InPosition;
    if (!serial::UartLineLost().empty()) return MoveEnd::LineLost;
    if (serial::UartRxCount() != 0) {
      const std::uint16_t read = serial::UartGetByte();
      // The result is wider than a byte, so it is compared with UART_TIMEOUT before it is
      // narrowed; a time-out leaves the last status standing.
      if (read != serial::UART_TIMEOUT) state.status = static_cast<std::uint8_t>(read);
      // Back to the tests after each byte, so that a later status cannot hide one that ends the
      // move. Bytes already received are also used up before the deadline is looked at.
      continue;
    }
    const std::uint64_t now = clock.MonotonicUs();
    // Both times are unsigned: returning here keeps the subtraction below from wrapping round.
    // With 5,000 microseconds left the sleep is 5,000, not 20,000.
    if (now >= deadline) return MoveEnd::TimeOut;
    // The wait ends early when a byte comes: the clock sleeps on the line's descriptor.
    clock.WaitUs(std::min(deadline - now, kLongestSleepUs));
  }
}

// The command, its acknowledgement, the start where the controller waits for one, and the end of
// the move. 0, or 1 with the message.
int RunMove(Context& context, ControllerState& state, std::uint8_t command, std::string_view what) {
  Report& report = context.report();
  if (!SendAcknowledged(command, state)) return report.Finish(1, Unacknowledged(what, "the command"));
  // Where the mode asks for it, the start goes out as a second command, after the first has been
  // acknowledged; in other modes nothing more is sent.
  if (state.mode == MODE_START_BY_COMMAND && !SendAcknowledged(CMD_START, state))
    return report.Finish(1, Unacknowledged(what, "the start"));
  const MoveEnd end = WaitForMoveEnd(context, state);
  // Set before the outcomes part, so each of them reports the lamps as they were when the wait
  // ended; the position read below may change the state but not this entry.
  report.Set("lamps", LampsJson(state.status));
  switch (end) {
    case MoveEnd::InPosition: {
      // Read before the goodbye. A failed read does not fail the move: the position becomes null,
      // the text leaves it out, and the result is still 0.
      const controller::ActualPositionRead read =
          controller::ReadActualPosition([&](std::uint8_t status) { state.status = status; });
      report.Set("in_position", json::Bool(true));
      report.Set("position", read.result == controller::PositionReadResult::Read ? json::Number(read.position)
                                                                                 : json::Null());
      Leave(context);
      report.Line(std::string(what) + ": in position" +
                  (read.result == controller::PositionReadResult::Read
                       ? " at " + std::to_string(read.position)
                       : ""));
      return report.Finish(0);
    }
    case MoveEnd::PositioningError:
      report.Set("in_position", json::Bool(false));
      Leave(context);
      return report.Finish(1, std::string(what) + ": positioning error (the controller's alarm lamp is on)");
    // Neither a stop nor the goodbye is sent: the move may still be under way when the command
    // returns.
    case MoveEnd::TimeOut:
      report.Set("in_position", json::Bool(false));
      return report.Finish(1, std::string(what) + ": not in position after " +
                                  controller::PlainNumber(context.invocation().timeout_seconds) +
                                  " s (--timeout)");
    // The outcome is unknown here, so in_position stays out of the report.
    case MoveEnd::LineLost:
      return report.Finish(1, std::string(what) + ": " + serial::UartLineLost());
  }
  return report.Finish(1, std::string(what) + ": failed");
}

// The controller must be ready before a command that moves it or releases its status, as the
// control screen asks.
bool Ready(Context& context, const ControllerState& state) {
  // When this function returns false the report is already finished with 1, so the caller only has
  // to return 1.
  if (state.status & STATUS_READY) return true;
  context.report().Set("lamps", LampsJson(state.status));
  context.report().Finish(
      1, "the controller is not ready (lamps: " + LampsText(state.status) + "); nothing sent");
  return false;
}

std::optional<int> Target(const std::string& text) {
  // Six digits at most keep the number within int, so stoi cannot throw. "007" gives 7; an empty
  // text, "-1" and "1.5" give nothing.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::stoi(text);
}

}  // namespace

// The exit status follows the ready lamp: a controller that answers but is not ready gives 1, with
// the full report all the same.
int Status(Context& context) {
  Report& report = context.report();
  base::Result<ControllerState> state = Ask(context);
  if (!state) return report.Finish(1, state.error());
  // The answer's status says it: the reads that follow are exchanges of their own.
  const ControlStatus status = state->status;
  const bool ready = (status & STATUS_READY) != 0;
  std::optional<int> position;
  // The actual position is asked for only when the controller is ready and in position; otherwise
  // it is reported as null and as a dash.
  if (ready && (status & STATUS_IN_POSITION)) {
    const controller::ActualPositionRead read = controller::ReadActualPosition([](std::uint8_t) {});
    if (read.result == controller::PositionReadResult::Read) position = read.position;
  }
  Leave(context);
  report.Set("ready", json::Bool(ready));
  report.Set("in_position", json::Bool((status & STATUS_IN_POSITION) != 0));
  report.Set("lamps", LampsJson(status));
  report.Set("position_count", json::Number(state->count));
  report.Set("actual_position", position ? json::Number(*position) : json::Null());
  report.Set("start_by_command", json::Bool(state->mode == MODE_START_BY_COMMAND));
  report.Line(std::string("ready            ") + (ready ? "yes" : "no"));
  report.Line(std::string("in position      ") + ((status & STATUS_IN_POSITION) ? "yes" : "no"));
  report.Line("lamps            " + LampsText(status));
  report.Line("position count   " + std::to_string(state->count));
  report.Line("actual position  " + (position ? std::to_string(*position) : std::string("-")));
  return report.Finish(ready ? 0 : 1, ready ? "" : "the controller is not ready");
}

int Move(Context& context) {
  Report& report = context.report();
  const std::string& text = context.invocation().args[0];
  const std::optional<int> target = Target(text);
  // Form and lower bound are checked before the line is opened. The upper bound has to wait for
  // the controller's count.
  if (!target || *target < 1)
    return report.Finish(2, "move " + text + ": the target must be a position number from 1");
  report.Set("target", json::Number(*target));
  report.Set("direction", json::String(context.invocation().direction));
  base::Result<ControllerState> state = Ask(context);
  if (!state) return report.Finish(1, state.error());
  const int limit = TargetLimit(state->count);
  if (*target > limit) {
    Leave(context);
    return report.Finish(2, "move " + text + ": the target is outside 1.." + std::to_string(limit) +
                                " (the controller has " + std::to_string(state->count) +
                                " positions); nothing sent");
  }
  if (!Ready(context, *state)) return 1;
  // The target has to be sent before the move command. The callback handed to TargetSend reads an
  // acknowledgement and keeps the status bytes met on the way.
  if (controller::TargetSend(*target, [&] {
        return controller::AckRead([&](std::uint8_t status) { state->status = status; }).has_value();
      }) != controller::TargetSendResult::Sent)
    return report.Finish(1, Unacknowledged("move " + text, "the target"));
  const std::string& direction = context.invocation().direction;
  const std::uint8_t command = direction == "left"    ? CMD_MOVE_LEFT
                               : direction == "right" ? CMD_MOVE_RIGHT
                                                      : CMD_MOVE_DIRECT;
  return RunMove(context, *state, command, "move " + text);
}

int Jog(Context& context) {
  Report& report = context.report();
  const bool left = context.invocation().args[0] == "left";
  report.Set("direction", json::String(context.invocation().args[0]));
  base::Result<ControllerState> state = Ask(context);
  if (!state) return report.Finish(1, state.error());
  if (!Ready(context, *state)) return 1;
  serial::UartFlush();
  return RunMove(context, *state, left ? CMD_JOG_LEFT : CMD_JOG_RIGHT, "jog " + context.invocation().args[0]);
}

// Sends the same byte as Release but neither asks for the state nor requires the ready lamp, so a
// controller that is not ready does not hold it back.
int Reset(Context& context) {
  Report& report = context.report();
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  serial::UartFlush();
  // Starts at zero, so the lamps reported come only from status bytes met while waiting for the
  // acknowledgement.
  ControllerState state;
  if (!SendAcknowledged(CMD_STATUS_RELEASE, state))
    return report.Finish(1, Unacknowledged("reset", "the reset"));
  report.Set("lamps", LampsJson(state.status));
  report.Line("reset: done (lamps: " + LampsText(state.status) + ")");
  return report.Finish(0);
}

int Release(Context& context) {
  Report& report = context.report();
  base::Result<ControllerState> state = Ask(context);
  if (!state) return report.Finish(1, state.error());
  if (!Ready(context, *state)) return 1;
  serial::UartFlush();
  if (!SendAcknowledged(CMD_STATUS_RELEASE, *state))
    return report.Finish(1, Unacknowledged("release", "the status release"));
  Leave(context);
  report.Set("lamps", LampsJson(state->status));
  report.Line("release: done (lamps: " + LampsText(state->status) + ")");
  return report.Finish(0);
}

int Zero(Context& context) {
  Report& report = context.report();
  // Tested before the line is opened, so without --yes the controller is not spoken to at all.
  if (!context.invocation().yes)
    return report.Finish(2, "zero changes the controller's zero point: give --yes to do it; nothing sent");
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  const ShortExchange result = controller::ZeroPointExchange(context.model().address_char);
  if (result != ShortExchange::Done) return report.Finish(1, ExchangeText(result, "zero point"));
  report.Line("zero point: the shaft's position is the new zero point");
  return report.Finish(0);
}

}  // namespace qtctl
