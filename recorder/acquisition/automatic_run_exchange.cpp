// The automatic run's exchanges with the controller: acknowledgements, the target's digits and the
// wait for the end of the move. Every failure shows the run's box.
#include "controller/control_exchange.h"
#include "protocol/control.h"
#include "recorder/acquisition/automatic_run.h"
#include "recorder/acquisition/automatic_run_steps.h"
#include "recorder/acquisition/exchange_failure.h"
#include "serial/uart.h"
#include "textkit/input.h"

namespace recorder::acquisition {

void ShowRunBox(const AutomaticRunSetup& setup, std::size_t first_line) {
  ShowExchangeFailure(setup.view,
                      {{setup.texts[first_line], {}, setup.texts[kRunStopped]}, setup.texts[kRunOk]});
}

bool EscWaiting() {
  bool esc = false;
  while (textkit::KeyAvailable()) esc = textkit::KeyGet() == textkit::KEY_ESC || esc;
  return esc;
}

std::optional<std::uint8_t> AckWait(const AutomaticRunSetup& setup) {
  const auto ack = controller::AckRead([](std::uint8_t) {});
  if (!ack) {
    ShowRunBox(setup, kTransmissionError);
    return std::nullopt;
  }
  return ack->after;
}

int SendTarget(int target, const AutomaticRunSetup& setup) {
  bool box_shown = false;
  const controller::TargetSendResult sent = controller::TargetSend(target, [&] {
    box_shown = !AckWait(setup);
    return !box_shown;
  });
  if (sent == controller::TargetSendResult::Sent) return 1;
  if (!box_shown) ShowRunBox(setup, kTransmissionError);
  return 0;
}

int MoveWait(const AutomaticRunSetup& setup) {
  for (;;) {
    if (serial::UartRxCount() != 0) {
      const std::uint16_t read = serial::UartGetByte();
      if (read == serial::UART_TIMEOUT) {
        ShowRunBox(setup, kTransmissionError);
        return 0;
      }
      // A failed move may also report in position: the failure counts.
      if ((read & protocol::STATUS_ALARM) != 0) {
        ShowRunBox(setup, kPositioningError);
        return 0;
      }
      if ((read & protocol::STATUS_IN_POSITION) != 0) return 1;
      continue;
    }
    // A controller that never reports the end of the move is waited for as long as the user likes;
    // a line that went away ends the wait at once.
    if (!serial::UartLineLost().empty()) {
      ShowRunBox(setup, kTransmissionError);
      return 0;
    }
    if (EscWaiting()) return 0;
    textkit::EventIdle();
  }
}

}  // namespace recorder::acquisition
