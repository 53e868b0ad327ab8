#include "recorder/acquisition/link.h"

#include <cstdint>

#include "protocol/control.h"
#include "recorder/acquisition/exchange_failure.h"
#include "serial/uart.h"

namespace recorder::acquisition {
namespace {

// The address character may come after this many other bytes, not after more.
constexpr int kMaxWrongReplies = 4;

// The handshake, the letter, and its answer.
int LetterExchange(char address_char, std::uint8_t letter, const ReceiveTexts& texts,
                   FailureReporter& reporter) {
  if (!AddressHandshake(address_char, ReceiveHandshakeBoxes(texts), reporter)) return 0;
  serial::UartPutByte(letter);
  if (serial::UartGetByte() == letter) return 1;
  ShowExchangeFailure(reporter, WrongSignBox(texts));
  return 0;
}

}  // namespace

HandshakeBoxes ReceiveHandshakeBoxes(const ReceiveTexts& texts) {
  return {TimeOutBox(texts), {{texts.error_title, texts.no_response, {}}, texts.ok}};
}

FailureBox TimeOutBox(const ReceiveTexts& texts) {
  return {{texts.error_title, texts.time_out, {}}, texts.ok};
}

FailureBox WrongSignBox(const ReceiveTexts& texts) {
  return {{texts.error_title, texts.wrong_sign, texts.or_time_out}, texts.ok};
}

int AddressHandshake(char address_char, const HandshakeBoxes& boxes, FailureReporter& reporter) {
  serial::UartFlush();
  const auto address = static_cast<std::uint8_t>(address_char);
  serial::UartPutByte(address);
  for (int wrong = 0;; ++wrong) {
    const std::uint16_t reply = serial::UartGetByte();
    if (reply == address) return 1;
    if (reply == serial::UART_TIMEOUT) {
      ShowExchangeFailure(reporter, boxes.time_out);
      return 0;
    }
    if (wrong == kMaxWrongReplies) {
      ShowExchangeFailure(reporter, boxes.no_response);
      return 0;
    }
  }
}

int LinkStart(char address_char, const ReceiveTexts& texts, FailureReporter& reporter) {
  return LetterExchange(address_char, protocol::LETTER_LINK_START, texts, reporter);
}

int LinkEnd(char address_char, const ReceiveTexts& texts, FailureReporter& reporter) {
  return LetterExchange(address_char, protocol::LETTER_LINK_END, texts, reporter);
}

}  // namespace recorder::acquisition
