/*
 * Turns the outcome of an exchange into the one line shown to the user. Outcomes with a fixed text
 * come from the current language's table; a lost line gets its reason from the serial layer
 * instead.
 */
#include "tool/transfer/block_transfer_texts.h"

#include "serial/uart.h"

namespace tool {
namespace {

std::string_view TableMessage(controller::TransferResult result, controller::TransferDirection direction) {
  const TransferTexts& texts = kTransferTexts();
  switch (result) {
    // Success is the only outcome whose text depends on the direction.
    case controller::TransferResult::Ok: return direction == controller::TransferDirection::Send ? texts.sent : texts.received;
    case controller::TransferResult::NoValidAnswer: return texts.no_valid_answer;
    case controller::TransferResult::NoValidValues: return texts.no_valid_values;
    case controller::TransferResult::BadEcho: return texts.bad_echo;
    case controller::TransferResult::BadBcc: return texts.bad_bcc;
    case controller::TransferResult::BadEnd: return texts.bad_end;
    case controller::TransferResult::TimeOut: return texts.time_out;
    case controller::TransferResult::InvalidCharacter: return texts.invalid_character;
    case controller::TransferResult::WrongCount: return texts.wrong_count;
    // TransferMessage answers this case before the table is asked.
    case controller::TransferResult::LineLost: break;
  }
  return texts.no_valid_answer;
}

}  // namespace

std::string TransferMessage(controller::TransferResult result, controller::TransferDirection direction) {
  // The table texts are already CP437, so this one is converted to give callers a single encoding.
  if (result == controller::TransferResult::LineLost) return base::Utf8ToCp437(serial::UartLineLost());
  return std::string(TableMessage(result, direction));
}

}  // namespace tool
