/*
 * Carries ramp, switch-point and table blocks between their typed form, the controller's records
 * and the line. A send starts with BlockForSending, which adds what a record needs beyond the
 * file's block, and goes through EncodeRecordBlock to ExchangeSend; a receive goes from
 * ExchangeReceive through DecodeRecordBlock. The block's kind picks the record format in both
 * directions and decides which member of the block counts. Failures of the exchange and of the
 * decoding both end as one line of text in a base::Failure, so callers need not know
 * TransferResult.
 */
#include "controller/block_transfers.h"

#include <algorithm>

#include "protocol/ramp_math.h"
#include "protocol/records.h"
#include "serial/uart.h"

namespace controller {
namespace {

using protocol::BlockKind;

// For results other than Ok, whose text would read "done". A lost line is told with the driver's
// own reason, since the step it broke is not the cause; a BadBcc on a ramp send reads "sending the
// ramp block: the check byte (BCC) differs".
base::Failure Failed(std::string_view doing, TransferResult result) {
  if (result == TransferResult::LineLost)
    return base::Failure{std::string(doing) + ": " + serial::UartLineLost()};
  return base::Failure{std::string(doing) + ": " + std::string(TransferFailureText(result))};
}

std::string KindWord(BlockKind kind) {
  switch (kind) {
    case BlockKind::Ramp:
      return "ramp block";
    case BlockKind::SwitchPoints:
      return "switch-point block";
    case BlockKind::Table:
      return "table block";
  }
  // Reached by a kind that has no case above; the sentence built around it still reads well.
  return "block";
}

}  // namespace

RecordBlock BlockForSending(const FileBlock& block, std::string_view file_name) {
  RecordBlock out{block, std::string(file_name), protocol::KV_FACTOR_INITIAL};
  // Only a ramp's record carries the gain, so the other kinds keep the initial value.
  if (block.kind == BlockKind::Ramp) out.kv_factor = protocol::kv_factor(block.ramp);
  if (block.kind == BlockKind::Table) {
    // As a loaded table: the entries past its count are unset, and it counts as prepared for its
    // count.
    protocol::TableBlock& header = out.block.table.block;
    protocol::AngleTable& angles = out.block.table.angles;
    // The header's count may be negative or larger than the array; clamped, it is a valid offset
    // for the fill below. A count of -3 becomes 0 and every entry is unset, while one above the
    // array's size becomes that size and none is.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int32_t>(header.position_count, 0, static_cast<std::int32_t>(angles.size())));
    std::fill(angles.begin() + static_cast<std::ptrdiff_t>(count), angles.end(), protocol::ANGLE_UNSET);
    // Gets the clamped count, not the header's own, and works on the copy in out, so the caller's
    // block stays as it was.
    protocol::AngleTablePrepare(header, angles, static_cast<std::int16_t>(count));
  }
  return out;
}

// Reads only the member that belongs to the kind; a kind without a case gives an empty string, not
// a failure.
std::string EncodeRecordBlock(const RecordBlock& block) {
  switch (block.block.kind) {
    case BlockKind::Ramp:
      return protocol::EncodeRampRecord(block.name, block.block.ramp, block.kv_factor);
    case BlockKind::SwitchPoints:
      return protocol::EncodeSwitchPointRecord(block.name, block.block.switch_points);
    case BlockKind::Table:
      return protocol::EncodeTableRecord(block.name, block.block.table.block, block.block.table.angles);
  }
  return {};
}

// A decoder that refuses the characters breaks out of the switch to the single failure at the end.
// On success only the name and the kind's own member are filled, plus kv_factor for a ramp; the
// rest stays as RecordBlock sets it up.
base::Result<RecordBlock> DecodeRecordBlock(BlockKind kind, std::string_view record) {
  RecordBlock out;
  out.block.kind = kind;
  switch (kind) {
    case BlockKind::Ramp: {
      const auto ramp = protocol::DecodeRampRecord(record);
      if (!ramp) break;
      out.name = ramp->name;
      out.block.ramp = ramp->block;
      out.kv_factor = ramp->kv_factor;
      return out;
    }
    case BlockKind::SwitchPoints: {
      const auto points = protocol::DecodeSwitchPointRecord(record);
      if (!points) break;
      out.name = points->name;
      out.block.switch_points = points->block;
      return out;
    }
    case BlockKind::Table: {
      const auto table = protocol::DecodeTableRecord(record);
      if (!table) break;
      out.name = table->name;
      out.block.table.block = table->block;
      // Bounded by the shorter of the two lengths: surplus entries of the record are dropped, and
      // with too few the remaining angles keep their initial values.
      std::copy_n(table->entries.begin(), std::min(table->entries.size(), out.block.table.angles.size()),
                  out.block.table.angles.begin());
      return out;
    }
  }
  return base::Failure{"the controller's " + KindWord(kind) + " is no valid record"};
}

std::string_view TransferFailureText(TransferResult result) {
  switch (result) {
    case TransferResult::Ok:
      return "done";
    case TransferResult::NoValidAnswer:
      return "no valid answer: the address character was not echoed";
    case TransferResult::NoValidValues:
      return "no valid values: the request was not answered";
    case TransferResult::BadEcho:
      return "no valid echo or a time-out";
    case TransferResult::BadBcc:
      return "the check byte (BCC) differs";
    case TransferResult::BadEnd:
      return "the end sign (EOT) did not come back";
    case TransferResult::TimeOut:
      return "time-out in the reply";
    case TransferResult::InvalidCharacter:
      return "a character of the reply is not valid";
    case TransferResult::WrongCount:
      return "the reply has the wrong number of characters";
    case TransferResult::LineLost:
      return "the line is lost";
  }
  return "failed";
}

base::Status SendRecordBlock(char address, const RecordBlock& block) {
  const TransferResult result = ExchangeSend(address, block.block.kind, EncodeRecordBlock(block));
  if (result != TransferResult::Ok) return Failed("sending the " + KindWord(block.block.kind), result);
  return {};
}

// The text shows which stage failed: "receiving the ..." means the exchange broke off, "... is no
// valid record" means the exchange ended well but its characters did not decode.
base::Result<ReceivedBlock> ReceiveRecordBlock(char address, BlockKind kind) {
  ReceivedReply reply;
  const TransferResult result = ExchangeReceive(address, kind, reply);
  if (result != TransferResult::Ok) return Failed("receiving the " + KindWord(kind), result);
  base::Result<RecordBlock> decoded = DecodeRecordBlock(kind, reply.record);
  if (!decoded) return base::Failure{decoded.error()};
  return ReceivedBlock{std::move(*decoded), reply.version};
}

}  // namespace controller
