/*
 * Opens exchanges with the address handshake and fetches the recorded curve. A fetch needs its
 * calls in order: AddressHandshake, then RequestCurveFrame, then ReceiveCurveFrame, which lends
 * the UART's read and write to IntakeFrame. LetterExchange includes its own handshake.
 */
#include "controller/curve_exchange.h"

#include "controller/frame_intake.h"
#include "protocol/control.h"
#include "serial/uart.h"

namespace controller {
namespace {

// The address character may come after this many other bytes, not after more.
constexpr int kMaxWrongReplies = 4;

}  // namespace

HandshakeResult AddressHandshake(char address_char) {
  serial::UartFlush();
  const auto address = static_cast<std::uint8_t>(address_char);
  serial::UartPutByte(address);
  // The limit is tested last, so the fifth reply may still be the echo: after four other bytes
  // wrong is 4, and a matching byte returns Echoed before the limit counts.
  for (int wrong = 0;; ++wrong) {
    const std::uint16_t reply = serial::UartGetByte();
    if (reply == address) return HandshakeResult::Echoed;
    if (reply == serial::UART_TIMEOUT) return HandshakeResult::TimeOut;
    if (wrong == kMaxWrongReplies) return HandshakeResult::NoResponse;
  }
}

LetterResult LetterExchange(char address_char, std::uint8_t letter) {
  switch (AddressHandshake(address_char)) {
    case HandshakeResult::Echoed:
      break;
    case HandshakeResult::TimeOut:
      return LetterResult::HandshakeTimeOut;
    case HandshakeResult::NoResponse:
      return LetterResult::HandshakeNoResponse;
  }
  serial::UartPutByte(letter);
  // A reply that does not come also ends as WrongLetter; only the handshake reports time-outs
  // separately.
  return serial::UartGetByte() == letter ? LetterResult::Answered : LetterResult::WrongLetter;
}

bool RequestCurveFrame() {
  serial::UartPutByte(protocol::LETTER_CURVE_REQUEST);
  if (serial::UartGetByte() != protocol::LETTER_CURVE_ANSWER) return false;
  serial::UartPutByte(protocol::LETTER_CURVE_ANSWER);
  return true;
}

std::optional<std::vector<std::uint8_t>> ReceiveCurveFrame(CurveRecord& record, LagFormula lag_formula,
                                                           const std::function<void()>& before_compute) {
  return IntakeFrame(
      record, serial::UartGetByte, [](std::uint8_t byte) { serial::UartPutByte(byte); }, lag_formula,
      before_compute);
}

}  // namespace controller
