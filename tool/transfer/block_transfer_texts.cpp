#include "tool/transfer/block_transfer_texts.h"

#include "serial/uart.h"

namespace tool {
namespace {

std::string_view TableMessage(TransferResult result, TransferDirection direction) {
  const TransferTexts& texts = kTransferTexts();
  switch (result) {
    case TransferResult::Ok: return direction == TransferDirection::Send ? texts.sent : texts.received;
    case TransferResult::NoValidAnswer: return texts.no_valid_answer;
    case TransferResult::NoValidValues: return texts.no_valid_values;
    case TransferResult::BadEcho: return texts.bad_echo;
    case TransferResult::BadBcc: return texts.bad_bcc;
    case TransferResult::BadEnd: return texts.bad_end;
    case TransferResult::TimeOut: return texts.time_out;
    case TransferResult::InvalidCharacter: return texts.invalid_character;
    case TransferResult::WrongCount: return texts.wrong_count;
    case TransferResult::LineLost: break;
  }
  return texts.no_valid_answer;
}

}  // namespace

std::string TransferMessage(TransferResult result, TransferDirection direction) {
  if (result == TransferResult::LineLost) return base::Utf8ToCp437(serial::UartLineLost());
  return std::string(TableMessage(result, direction));
}

}  // namespace tool
