#include "tool/control/control_link.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "controller/control_exchange.h"
#include "controller/control_queries.h"
#include "protocol/control.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "tool/config.h"
#include "tool/control/control_boxes.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_state.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

using serial::UART_TIMEOUT;

// Once the line is lost every wait ends at once as a time-out, and the step it broke would blame the
// controller: the box says why the line is lost instead.
void ExchangeFailed(std::string_view text) {
  if (!LineLostShown()) ControlErrorBox(text);
}

void TakeStatus(std::uint8_t status) {
  Control().status = status;
  ShowLamps(status);
}

std::uint16_t Acknowledged(bool give_acknowledging_byte) {
  const auto ack = controller::AckRead(TakeStatus);
  if (!ack) {
    ExchangeFailed(kControlTexts().no_ack);
    return UART_TIMEOUT;
  }
  return give_acknowledging_byte ? ack->with_ack : ack->after;
}

// The box of a short exchange that failed; true when it was done. no_answer is the text for an
// address that was not echoed at all.
bool Shown(controller::ShortExchange result, std::string_view no_answer) {
  switch (result) {
    case controller::ShortExchange::Done:
      return true;
    case controller::ShortExchange::NoAnswer:
      ExchangeFailed(no_answer);
      return false;
    case controller::ShortExchange::BadEcho:
      ExchangeFailed(kControlTexts().bad_echo);
      return false;
    case controller::ShortExchange::TimeOut:
    case controller::ShortExchange::LineLost:
      ExchangeFailed(kControlTexts().time_out);
      return false;
  }
  return false;
}

}  // namespace

bool LineLostShown() {
  const std::string& lost = serial::UartLineLost();
  if (lost.empty()) return false;
  ControlErrorBox(base::Utf8ToCp437(lost));
  return true;
}

std::uint16_t StatusRead() {
  const std::uint16_t read = serial::UartGetByte();
  if (read == UART_TIMEOUT) {
    ExchangeFailed(kControlTexts().time_out);
    return UART_TIMEOUT;
  }
  TakeStatus(static_cast<std::uint8_t>(read));
  return read;
}

void StatusDrain() {
  while (serial::UartRxCount() != 0) StatusRead();
}

std::uint16_t AckWait() { return Acknowledged(false); }
std::uint16_t AckByteWait() { return Acknowledged(true); }

int SendTarget() {
  switch (controller::TargetSend(Control().target_position, [] { return AckWait() != UART_TIMEOUT; })) {
    case controller::TargetSendResult::Sent:
      return 1;
    case controller::TargetSendResult::TooManyDigits:
      textkit::Beep();
      return 0;
    case controller::TargetSendResult::NotAcknowledged:
      return 0;
  }
  return 0;
}

int PositionCountQuery() {
  const controller::PositionCountAnswer answer =
      controller::PositionCountExchange(Tool().profile->address_char);
  if (answer.mode) Control().mode_char = *answer.mode;
  if (!Shown(answer.result, kControlTexts().no_connection)) return 0;
  if (!answer.count) return 0;
  Control().position_count = static_cast<std::uint16_t>(*answer.count);
  return 1;
}

int LeaveExchange() {
  serial::UartReconnect();
  return Shown(controller::LeaveExchange(Tool().profile->address_char), kControlTexts().time_out) ? 1 : 0;
}

void TakeStatusShown(std::uint8_t status) { TakeStatus(status); }

void AckFailureShown() { ExchangeFailed(kControlTexts().no_ack); }

}  // namespace tool
