/*
 * Runs the short question-and-answer exchanges with the controller and reads its actual position.
 * The position-count query, the goodbye and the zero-point adjustment are each written as an inner
 * function that judges only the bytes, and a public wrapper passes its result through
 * UnlessLineLost, so a lost line is not reported as the controller's fault. ReadActualPosition
 * works differently: it sends one command per digit and takes the digit from the acknowledgement
 * that AckRead returns.
 */
#include "controller/control_queries.h"

#include <array>

#include "controller/control_exchange.h"
#include "protocol/control.h"
#include "protocol/digits.h"
#include "serial/uart.h"

namespace controller {
namespace {

using serial::UART_TIMEOUT;

constexpr int kDigitReads = 3;

// The reply stays 16 bits wide so that callers can tell UART_TIMEOUT from a byte.
std::uint16_t SendAndRead(std::uint8_t byte) {
  serial::UartPutByte(byte);
  return serial::UartGetByte();
}

// Once the line is lost every wait ends at once as a time-out, and the step it broke would blame
// the controller.
ShortExchange UnlessLineLost(ShortExchange result) {
  // A Done is kept whatever the line's state, since the exchange had already run to its end.
  return result != ShortExchange::Done && !serial::UartLineLost().empty() ? ShortExchange::LineLost : result;
}

// The first reply decides; unlike in AddressHandshake, no other byte may come before the echo.
ShortExchange Address(char address_char) {
  const auto address = static_cast<std::uint8_t>(address_char);
  const std::uint16_t echo = SendAndRead(address);
  if (echo == address) return ShortExchange::Done;
  return echo == UART_TIMEOUT ? ShortExchange::NoAnswer : ShortExchange::BadEcho;
}

bool IsDigitCharacter(std::uint16_t read) {
  // The range check comes first, because the cast would cut a wider value down to what might look
  // like a digit.
  return read <= 0xFF && protocol::IsDigitChar(static_cast<char>(read));
}

// The answer is filled as the bytes come, so a time-out midway still leaves the mode in it if that
// had arrived.
PositionCountAnswer PositionCount(char address_char, bool read_status) {
  PositionCountAnswer answer;
  answer.result = Address(address_char);
  if (answer.result != ShortExchange::Done) return answer;
  serial::UartPutByte(protocol::LETTER_QUERY);
  // The mode character, then the count's digits, 256s first; each goes back as its echo.
  std::array<std::uint16_t, 4> read{};
  for (std::size_t i = 0; i < read.size(); ++i) {
    read[i] = serial::UartGetByte();
    if (read[i] == UART_TIMEOUT) {
      answer.result = ShortExchange::TimeOut;
      return answer;
    }
    if (i == 0) answer.mode = static_cast<std::uint8_t>(read[i]);
    // Echoed before anyone checks what it is: a character that is no digit does not stop the
    // exchange, it leaves count empty while the result stays Done.
    serial::UartPutByte(static_cast<std::uint8_t>(read[i]));
  }
  if (IsDigitCharacter(read[1]) && IsDigitCharacter(read[2]) && IsDigitCharacter(read[3]))
    answer.count = protocol::PositionCountFromDigits(static_cast<std::uint8_t>(read[1]),
                                                     static_cast<std::uint8_t>(read[2]),
                                                     static_cast<std::uint8_t>(read[3]));
  // Unlike the four characters before it, the status byte is not echoed.
  if (read_status) {
    const std::uint16_t status = serial::UartGetByte();
    if (status == UART_TIMEOUT) {
      answer.result = ShortExchange::TimeOut;
      return answer;
    }
    answer.status = static_cast<std::uint8_t>(status);
  }
  return answer;
}

ShortExchange Leave(char address_char) {
  // A missing echo gives TimeOut here too, so silence has the same result at the address as at the
  // letter.
  if (const ShortExchange address = Address(address_char); address != ShortExchange::Done)
    return address == ShortExchange::NoAnswer ? ShortExchange::TimeOut : address;
  const std::uint16_t echo = SendAndRead(protocol::LETTER_LEAVE);
  if (echo == protocol::LETTER_LEAVE) return ShortExchange::Done;
  return echo == UART_TIMEOUT ? ShortExchange::TimeOut : ShortExchange::BadEcho;
}

// A byte is compared by its low 8 bits, so a time-out never matches.
bool Echoed(std::uint8_t byte) {
  serial::UartPutByte(byte);
  return static_cast<std::uint8_t>(serial::UartGetByte() & 0xFF) == byte;
}

ShortExchange ZeroPoint(char address_char) {
  serial::UartFlush();
  if (!Echoed(static_cast<std::uint8_t>(address_char))) return ShortExchange::NoAnswer;
  // The second letter is sent only after the first has come back right.
  if (!Echoed(protocol::LETTER_ZERO_1) || !Echoed(protocol::LETTER_ZERO_2)) return ShortExchange::BadEcho;
  return ShortExchange::Done;
}

}  // namespace

PositionCountAnswer PositionCountExchange(char address_char, bool read_status) {
  PositionCountAnswer answer = PositionCount(address_char, read_status);
  answer.result = UnlessLineLost(answer.result);
  return answer;
}

ShortExchange LeaveExchange(char address_char) { return UnlessLineLost(Leave(address_char)); }

ShortExchange ZeroPointExchange(char address_char) { return UnlessLineLost(ZeroPoint(address_char)); }

ActualPositionRead ReadActualPosition(const std::function<void(std::uint8_t)>& on_status) {
  ActualPositionRead read{PositionReadResult::Read, 0};
  // Units come first, so the weight grows 1, 10, 100: digits read as 7, 4, 1 give 7 + 40 + 100 =
  // 147.
  for (int i = 0, weight = 1; i < kDigitReads; ++i, weight *= 10) {
    // Waiting bytes are shown to on_status before the flush would discard them; left in the
    // buffer, they could pass for this digit's acknowledgement.
    while (serial::UartRxCount() != 0) {
      const std::uint16_t waiting = serial::UartGetByte();
      if (waiting != UART_TIMEOUT) on_status(static_cast<std::uint8_t>(waiting));
    }
    serial::UartFlush();
    // Relies on the three read commands having consecutive values.
    serial::UartPutByte(static_cast<std::uint8_t>(protocol::CMD_READ_DIGIT1 + i));
    const auto ack = AckRead(on_status);
    // This failure and the next drop the digits already summed and give position 0.
    if (!ack) return {PositionReadResult::NoAcknowledgement, 0};
    if (!(ack->with_ack & protocol::STATUS_IN_POSITION)) return {PositionReadResult::NotInPosition, 0};
    read.position += protocol::AckDigit(ack->with_ack) * weight;
  }
  return read;
}

}  // namespace controller
