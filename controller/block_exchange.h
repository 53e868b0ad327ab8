#pragma once
// The byte exchange of a parameter-block transfer over the UART driver, without any screen: the
// tool's transfer dialogs, its command-line transfers and qtctl share it. Each failing step has its own
// result, which the callers turn into their one message.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/blocks.h"

namespace controller {

enum class TransferResult {
  Ok,
  NoValidAnswer,     // the address character was not echoed
  NoValidValues,     // the request letter was not answered with the command letter
  BadEcho,           // a later character of a send came back different
  BadBcc,            // the check byte differs
  BadEnd,            // the EOT did not come back
  TimeOut,           // character 0 (a time-out) in the checked part of a reply
  InvalidCharacter,  // a reply character outside the allowed set
  WrongCount,        // end sign early, missing or misplaced; table reply too long
  LineLost,          // the line went away, or the device could not be opened (why: serial::UartLineLost)
};

enum class TransferDirection { Send, Receive };

inline constexpr std::size_t kMaxTableReply = 8674;  // characters before the check byte

// Sends address, command letter and record (ending in its end sign) character by character, each
// checked against its echo, then the check byte and the EOT exchange. An exchange that the line
// broke ends as LineLost, whatever step it was at.
TransferResult ExchangeSend(char address, protocol::BlockKind kind, std::string_view record);

struct ReceivedReply {
  std::string version;  // the controller's 6 version characters
  std::string record;   // from the first name character to the end sign
};

// Requests the block of a kind and takes the reply, echoing every accepted character. The reply
// is filled in only on success.
TransferResult ExchangeReceive(char address, protocol::BlockKind kind, ReceivedReply& reply);

}  // namespace controller
