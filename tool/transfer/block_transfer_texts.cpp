#include "tool/transfer/block_transfer_texts.h"

namespace tool {

std::string_view TransferMessage(TransferResult result, TransferDirection direction) {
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
  }
  return texts.no_valid_answer;
}

}  // namespace tool
