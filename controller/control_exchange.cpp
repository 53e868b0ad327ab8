/*
 * Waits for command acknowledgements and sends target positions, one byte at a time over the UART.
 * AckRead runs one status loop twice, for the bit set and then clear, so a bit that stays set does
 * not complete an acknowledgement.
 */
#include "controller/control_exchange.h"

#include "protocol/control.h"
#include "serial/uart.h"

namespace controller {
namespace {

// The next status byte whose acknowledgement bit is `ack_set`, or nothing after a time-out.
std::optional<std::uint8_t> StatusWithAck(bool ack_set, const std::function<void(std::uint8_t)>& on_status) {
  for (;;) {
    const std::uint16_t read = serial::UartGetByte();
    // Compared at full width before the cast, which would make the time-out look like a status
    // byte.
    if (read == serial::UART_TIMEOUT) return std::nullopt;
    const auto status = static_cast<std::uint8_t>(read);
    on_status(status);
    if (((status & protocol::STATUS_ACK) != 0) == ack_set) return status;
  }
}

}  // namespace

std::optional<Acknowledgement> AckRead(const std::function<void(std::uint8_t)>& on_status) {
  const auto with_ack = StatusWithAck(true, on_status);
  if (!with_ack) return std::nullopt;
  const auto after = StatusWithAck(false, on_status);
  if (!after) return std::nullopt;
  return Acknowledgement{*with_ack, *after};
}

TargetSendResult TargetSend(int target, const std::function<bool()>& ack_wait) {
  const auto digits = protocol::TargetDigitBytes(target);
  if (!digits) return TargetSendResult::TooManyDigits;
  // Bytes left from earlier must not be taken for the first digit's acknowledgement.
  serial::UartFlush();
  for (std::uint8_t digit : *digits) {
    serial::UartPutByte(digit);
    if (!ack_wait()) return TargetSendResult::NotAcknowledged;
  }
  return TargetSendResult::Sent;
}

}  // namespace controller
