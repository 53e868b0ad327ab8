/*
 * Sends jog and reset commands over the serial line. Both jogs run through Jog, which gives up
 * with 0 at the first step that fails, so the command goes out only after link start, address and
 * status have succeeded. The reset skips all of these steps.
 */
#include "recorder/commands/jog_reset.h"

#include <cstdint>

#include "controller/control_exchange.h"
#include "protocol/control.h"
#include "recorder/acquisition/link.h"
#include "serial/uart.h"

namespace recorder::commands {
namespace {

// The status answer to 'V' that the jog reads; the last character is not echoed.
constexpr int kJogStatusCharacters = 5;

// 'V' and its status characters; the first one, or nothing after the time-out box.
std::optional<std::uint8_t> StatusQuery(const CommandLink& link) {
  serial::UartPutByte(protocol::LETTER_QUERY);
  std::uint8_t first = 0;
  for (int i = 0; i < kJogStatusCharacters; ++i) {
    const std::uint16_t read = serial::UartGetByte();
    if (read == serial::UART_TIMEOUT) {
      ShowLineThreeBox(link, link.texts.time_out);
      return std::nullopt;
    }
    if (i == 0) first = static_cast<std::uint8_t>(read);
    // Characters 0 to 3 go back as they arrive; character 4 ends the answer and gets no echo.
    if (i < kJogStatusCharacters - 1) serial::UartPutByte(static_cast<std::uint8_t>(read));
  }
  return first;
}

int Jog(const CommandLink& link, std::uint8_t command) {
  serial::UartFlush();
  if (!acquisition::LinkStart(link.address_char, link.texts, link.reporter)) return 0;
  if (!acquisition::AddressHandshake(link.address_char, acquisition::ReceiveHandshakeBoxes(link.texts),
                                     link.reporter))
    return 0;
  // Read before the jog command, because the mode decides whether a start command must follow the
  // acknowledgement.
  const std::optional<std::uint8_t> mode = StatusQuery(link);
  if (!mode) return 0;
  serial::UartFlush();
  serial::UartPutByte(command);
  if (!controller::AckRead([](std::uint8_t) {})) {
    ShowLineThreeBox(link, link.texts.time_out);
    return 0;
  }
  if (*mode == protocol::MODE_START_BY_COMMAND) serial::UartPutByte(protocol::CMD_START);
  return 1;
}

}  // namespace

int JogLeft(const CommandLink& link) { return Jog(link, protocol::CMD_JOG_LEFT); }
int JogRight(const CommandLink& link) { return Jog(link, protocol::CMD_JOG_RIGHT); }

// Its 1 says only that the byte was handed to the UART, not that the controller acted on it.
int ControllerReset() {
  serial::UartFlush();
  serial::UartPutByte(protocol::CMD_STATUS_RELEASE);
  return 1;
}

}  // namespace recorder::commands
