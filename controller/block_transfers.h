#pragma once
// Whole blocks to and from the controller for programs without a screen: a block goes out as its
// record and comes back decoded, each failure a line for people that names the step or why the
// line is lost.
#include <string>
#include <string_view>

#include "base/result.h"
#include "controller/block_exchange.h"
#include "controller/block_fields.h"

namespace controller {

// What a send of a file's block gives the controller, as the tool's send gives it: the name of the
// file (FileNameForBlock), the ramp's gain computed as the ramp editor computes it, and a table
// prepared as its editor prepares it (an even table's entries computed, a typed one's entries
// past its count or beyond its turns unset).
RecordBlock BlockForSending(const FileBlock& block, std::string_view file_name);

std::string EncodeRecordBlock(const RecordBlock& block);
// A failure when the characters are no record of the kind.
base::Result<RecordBlock> DecodeRecordBlock(protocol::BlockKind kind, std::string_view record);

// The step of an exchange that failed, in words for people ("the controller did not echo the
// address character").
std::string_view TransferFailureText(TransferResult result);

base::Status SendRecordBlock(char address, const RecordBlock& block);

struct ReceivedBlock {
  RecordBlock block;
  std::string version;  // the controller's software version
};
base::Result<ReceivedBlock> ReceiveRecordBlock(char address, protocol::BlockKind kind);

}  // namespace controller
