#include "tool/control/control_link.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "controller/control_exchange.h"
#include "protocol/control.h"
#include "protocol/digits.h"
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

std::uint16_t SendAndRead(std::uint8_t byte) {
  serial::UartPutByte(byte);
  return serial::UartGetByte();
}

// Sends the address character and checks its echo; a missing echo means no controller is there.
bool AddressAnswered(std::string_view missing_text) {
  const auto address = static_cast<std::uint8_t>(Tool().profile->address_char);
  const std::uint16_t echo = SendAndRead(address);
  if (echo == address) return true;
  ExchangeFailed(echo == UART_TIMEOUT ? missing_text : kControlTexts().bad_echo);
  return false;
}

bool IsDigitReply(std::uint16_t read) {
  return read <= 0xFF && protocol::IsDigitChar(static_cast<std::uint8_t>(read));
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
  if (!AddressAnswered(kControlTexts().no_connection)) return 0;
  serial::UartPutByte(protocol::LETTER_QUERY);
  // The mode character, then the count's digits, 256s first; each goes back as its echo.
  std::array<std::uint16_t, 4> answer{};
  for (std::uint16_t& read : answer) {
    read = serial::UartGetByte();
    if (read == UART_TIMEOUT) {
      ExchangeFailed(kControlTexts().time_out);
      return 0;
    }
    if (&read == &answer[0]) Control().mode_char = read;
    serial::UartPutByte(static_cast<std::uint8_t>(read));
  }
  if (!IsDigitReply(answer[1]) || !IsDigitReply(answer[2]) || !IsDigitReply(answer[3])) return 0;
  Control().position_count = static_cast<std::uint16_t>(protocol::PositionCountFromDigits(
      static_cast<std::uint8_t>(answer[1]), static_cast<std::uint8_t>(answer[2]),
      static_cast<std::uint8_t>(answer[3])));
  return 1;
}

int LeaveExchange() {
  serial::UartReconnect();
  if (!AddressAnswered(kControlTexts().time_out)) return 0;
  const std::uint16_t echo = SendAndRead(protocol::LETTER_LEAVE);
  if (echo == protocol::LETTER_LEAVE) return 1;
  ExchangeFailed(echo == UART_TIMEOUT ? kControlTexts().time_out : kControlTexts().bad_echo);
  return 0;
}

}  // namespace tool
