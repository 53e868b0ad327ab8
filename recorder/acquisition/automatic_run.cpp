/*
 * Sends the controller through one random move after another and reads back the curve of each.
 * AutomaticRun settles the pause, leaves the work to RunCycles and then writes the log's summary,
 * however the cycles ended. Within a cycle the steps depend on their order: the position count
 * decides the target and whether a start command is needed, and one MoveRow is handed from step to
 * step. The generator and the previous target live in the caller's state, so a later run carries
 * on from them.
 */
#include "recorder/acquisition/automatic_run.h"

#include <array>

#include "protocol/control.h"
#include "recorder/acquisition/automatic_run_steps.h"
#include "recorder/acquisition/link.h"
#include "serial/uart.h"
#include "textkit/input.h"

namespace recorder::acquisition {
namespace {

using serial::UART_TIMEOUT;

// More than three ticks (about 0.2 s) between the count's answer and the target.
constexpr unsigned kBeforeTargetTicks = 4;
constexpr unsigned kPauseTicksPerSecond = 18;
constexpr int kMoveCommands = 3;  // left only, right only, the direct way

struct PositionCount {
  std::uint8_t mode = 0;
  int count = 0;
};

// 'V' answered by the mode character and three digit characters, each sent back as it came.
std::optional<PositionCount> PositionCountQuery(const AutomaticRunSetup& setup) {
  serial::UartPutByte(protocol::LETTER_QUERY);
  std::array<std::uint8_t, 4> answer{};
  for (std::uint8_t& c : answer) {
    const std::uint16_t read = serial::UartGetByte();
    if (read == UART_TIMEOUT) {
      ShowRunBox(setup, kTransmissionError);
      return std::nullopt;
    }
    // The timeout is compared in 16 bits first; narrowed to a byte it could pass for a character.
    c = static_cast<std::uint8_t>(read);
    serial::UartPutByte(c);
  }
  return PositionCount{answer[0], protocol::PositionCountFromDigits(answer[1], answer[2], answer[3])};
}

HandshakeBoxes RunHandshakeBoxes(const AutomaticRunSetup& setup) {
  const FailureBox box{{setup.texts[kTransmissionError], {}, setup.texts[kRunStopped]}, setup.texts[kRunOk]};
  return {box, box};
}

// Works on the number of presses, not the button's present state, so a short click between two
// checks still counts.
bool LeftPressedSinceLastCheck() {
  int status = 0, count = 0, x = 0, y = 0;
  textkit::MousePress(0, status, count, x, y);
  return count > 0;
}

bool UserStops() {
  // Read into a variable first, so that a click does not short-circuit the key check and leave
  // keys waiting.
  const bool esc = EscWaiting();
  return LeftPressedSinceLastCheck() || esc;
}

// The move to a new target, up to its end, noted in the row. Whether the run goes on.
bool Move(AutomaticRunState& state, const AutomaticRunSetup& setup, const PositionCount& answer,
          MoveRow& row) {
  const std::optional<int> target =
      protocol::DrawNewTarget(answer.count, state.previous_target, [&] { return state.random.Next(); });
  // No position, or only the one the shaft was sent to last time: no move can be commanded.
  if (!target) {
    ShowRunBox(setup, kTransmissionError);
    return false;
  }
  // Noted before anything is sent, so a target whose sending fails still counts as the previous
  // one in the next run.
  state.previous_target = *target;
  row.target = *target;
  textkit::Delay(1, kBeforeTargetTicks);
  if (!SendTarget(*target, setup)) return false;
  while (serial::UartRxCount() != 0) serial::UartGetByte();
  // Relies on the three move commands having consecutive codes from CMD_MOVE_LEFT on: a draw of 41
  // gives 41 % 3 = 2, the third of them.
  row.command = state.random.Next() % kMoveCommands + protocol::CMD_MOVE_LEFT;
  serial::UartPutByte(static_cast<std::uint8_t>(row.command));
  const std::optional<std::uint8_t> status = AckWait(setup);
  if (!status) return false;
  if ((*status & protocol::STATUS_IN_POSITION) != 0) return true;  // already there
  // Only in this mode does the move need a start command, with an acknowledgement of its own;
  // otherwise the wait begins directly.
  if (answer.mode == protocol::MODE_START_BY_COMMAND) {
    serial::UartPutByte(protocol::CMD_START);
    if (!AckWait(setup)) return false;
  }
  return MoveWait(setup) == 1;
}

bool ReceiveIntoK1(controller::CurveRecord& k1, const AutomaticRunSetup& setup, MoveRow& row) {
  setup.view.ShowReceiveKey(true);
  // A copy, because the shared setup is const and kept_as has to point into this cycle's row.
  ReceiveSetup receive = setup.receive;
  receive.kept_as = &row.curve;
  const bool received = CurveReceive(k1, receive) == 1;
  if (received) setup.view.ShowReceivedCurve(k1);
  // Reached after a failed receive too, so the key never stays down.
  setup.view.ShowReceiveKey(false);
  return received;
}

// Whether the user stopped the run during the pause.
bool PauseStopped(int pause_seconds) {
  // Waits tick by tick, so that a stop is noticed within about one tick: 5 seconds are 90 rounds.
  for (unsigned tick = 0; tick < kPauseTicksPerSecond * static_cast<unsigned>(pause_seconds); ++tick) {
    if (EscWaiting()) {
      textkit::KeyFlush();
      return true;
    }
    if (LeftPressedSinceLastCheck()) return true;
    textkit::Delay(1, 1);
  }
  return false;
}

// The move's figures, limits and row; whether the run goes on.
bool Review(const controller::CurveRecord& k1, MoveRow& row, const AutomaticRunSetup& setup) {
  // Without a review each received curve is accepted and the run goes on.
  return setup.review == nullptr || ReviewMove(k1, row, *setup.review, setup.view, setup.texts[kRunOk]);
}

int RunCycles(controller::CurveRecord& k1, AutomaticRunState& state, const AutomaticRunSetup& setup) {
  const char address = setup.receive.profile.address_char;
  if (!LinkStart(address, setup.receive.texts, setup.view)) return 0;
  // The result is dropped on purpose: this clears earlier presses, such as a click in the pause
  // dialog, which would otherwise stop the run at its first check.
  LeftPressedSinceLastCheck();
  for (int cycle = 1;; ++cycle) {
    MoveRow row;
    row.cycle = cycle;
    if (!AddressHandshake(address, RunHandshakeBoxes(setup), setup.view)) return 0;
    const std::optional<PositionCount> answer = PositionCountQuery(setup);
    if (!answer || !Move(state, setup, *answer, row)) return 0;
    // A stop noticed here ends the run before the finished move's curve is fetched.
    if (UserStops()) return 1;
    if (!ReceiveIntoK1(k1, setup, row) || !Review(k1, row, setup)) return 0;
    if (PauseStopped(state.pause_seconds)) return 1;
  }
}

void WriteSummary(const MoveLog& log, const AutomaticRunSetup& setup) {
  // setup.review can be used unchecked here: the caller has a log only when there is a review.
  if (const base::Status written = log.WriteSummary(); !written)
    setup.view.ShowFailureBox(
        {{setup.review->texts.log_not_written, MOVE_SUMMARY_FILE, written.error()}, setup.texts[kRunOk]});
}

}  // namespace

int RunTimeRandom::Next() {
  // Unsigned arithmetic wraps modulo 2^32, as the generator needs. From state 1 the new state is
  // 2745024, and its upper half gives 41.
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int>((state_ >> 16) & 0x7FFF);
}

int AutomaticRun(controller::CurveRecord& k1, AutomaticRunState& state, const AutomaticRunSetup& setup) {
  const int pause = setup.view.PauseDialog(state.pause_seconds, setup.texts);
  // Cancelling leaves the remembered pause and the log untouched.
  if (pause == 0) return 0;
  state.pause_seconds = pause;
  MoveLog* log = setup.review != nullptr ? setup.review->log : nullptr;
  if (log != nullptr) log->BeginRun();
  const int result = RunCycles(k1, state, setup);
  if (log != nullptr) WriteSummary(*log, setup);
  return result;
}

}  // namespace recorder::acquisition
