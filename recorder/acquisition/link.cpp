/*
 * Wraps the controller's handshake and letter exchanges so that each failure ends in a box for the
 * user and each call comes down to 1 or 0. LinkStart and LinkEnd differ only in the letter they
 * pass to the local LetterExchange, which picks the box by the step that failed. AddressHandshake
 * does the same for the bare handshake, with boxes chosen by its caller.
 */
#include "recorder/acquisition/link.h"

#include <cstdint>

#include "controller/curve_exchange.h"
#include "protocol/control.h"
#include "recorder/acquisition/exchange_failure.h"

namespace recorder::acquisition {
namespace {

// The handshake, the letter, and its answer.
int LetterExchange(char address_char, std::uint8_t letter, const ReceiveTexts& texts,
                   FailureReporter& reporter) {
  switch (controller::LetterExchange(address_char, letter)) {
    case controller::LetterResult::Answered:
      return 1;
    case controller::LetterResult::HandshakeTimeOut:
      ShowExchangeFailure(reporter, ReceiveHandshakeBoxes(texts).time_out);
      return 0;
    case controller::LetterResult::HandshakeNoResponse:
      ShowExchangeFailure(reporter, ReceiveHandshakeBoxes(texts).no_response);
      return 0;
    // Leaves the switch for the box below, whose text names both a wrong sign and a time-out.
    case controller::LetterResult::WrongLetter:
      break;
  }
  ShowExchangeFailure(reporter, WrongSignBox(texts));
  return 0;
}

}  // namespace

// The boxes hold string views, so the characters behind the texts must last as long as the boxes
// are in use.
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
  switch (controller::AddressHandshake(address_char)) {
    case controller::HandshakeResult::Echoed:
      return 1;
    case controller::HandshakeResult::TimeOut:
      ShowExchangeFailure(reporter, boxes.time_out);
      return 0;
    case controller::HandshakeResult::NoResponse:
      ShowExchangeFailure(reporter, boxes.no_response);
      return 0;
  }
  // Reached only by a value outside the listed results; it counts as a failure, without a box.
  return 0;
}

int LinkStart(char address_char, const ReceiveTexts& texts, FailureReporter& reporter) {
  return LetterExchange(address_char, protocol::LETTER_LINK_START, texts, reporter);
}

int LinkEnd(char address_char, const ReceiveTexts& texts, FailureReporter& reporter) {
  return LetterExchange(address_char, protocol::LETTER_LINK_END, texts, reporter);
}

}  // namespace recorder::acquisition
