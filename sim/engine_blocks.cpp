// Parameter blocks, the controller's side: a block the PC sends is echoed character by character and
// stored only after its check byte and the end exchange came right; a block the PC asks for goes out
// with the version ahead of it, each character after the PC's echo of the one before.
#include <algorithm>

#include "protocol/bcc.h"
#include "protocol/digits.h"
#include "protocol/records.h"
#include "sim/engine_state.h"

namespace sim {

using protocol::BlockKind;

namespace {

// From the 'N' to the end sign, both included.
constexpr std::size_t kTableTail = protocol::TABLE_RECORD_FIXED_LENGTH - protocol::TABLE_FIRST_ENTRY;

// Whether the characters so far make a whole record of this kind.
bool RecordComplete(BlockKind kind, const std::string& record) {
  switch (kind) {
    case BlockKind::Ramp:
      return record.size() == protocol::RAMP_RECORD_LENGTH;
    case BlockKind::SwitchPoints:
      return record.size() == protocol::SWITCH_POINT_RECORD_LENGTH;
    case BlockKind::Table:
      break;
  }
  for (std::size_t i = protocol::TABLE_FIRST_ENTRY; i < record.size(); i += protocol::TABLE_ENTRY_LENGTH)
    if (record[i] == protocol::TABLE_END) return record.size() == i + kTableTail;
  return false;
}

bool RecordTooLong(BlockKind kind, const std::string& record) {
  const std::size_t longest = kind == BlockKind::Table
                                  ? protocol::TableRecordLength(protocol::ANGLE_TABLE_SIZE)
                                  : protocol::RAMP_RECORD_LENGTH;
  return record.size() > longest || (kind == BlockKind::Table && record.size() > protocol::NAME_LENGTH &&
                                     record[protocol::NAME_LENGTH] != protocol::TABLE_START);
}

protocol::AngleTable AnglesOf(const protocol::TableRecord& table) {
  protocol::AngleTable angles;
  angles.fill(protocol::ANGLE_UNSET);
  std::copy(table.entries.begin(), table.entries.end(), angles.begin());
  return angles;
}

// A controller whose memory takes a block wrongly: the name moves one letter or digit on (A to B, Z to
// A, 9 to 0) and anything else there becomes 'A'. The name is the one field every kind of record
// carries, and a name of letters and digits stays one, so the block read back is well-formed and
// differs from the one sent in that field alone.
std::string WithNameChanged(std::string record) {
  char& first = record[0];
  if ((first >= 'A' && first < 'Z') || (first >= 'a' && first < 'z') || (first >= '0' && first < '9'))
    ++first;
  else if (first == 'z')
    first = 'a';
  else if (first == '9')
    first = '0';
  else
    first = 'A';
  return record;
}

}  // namespace

void EngineState::ReceiveBlock(BlockKind kind) {
  const auto letter = static_cast<std::uint8_t>(protocol::SendLetter(kind));
  if (kind == BlockKind::Ramp && !model.has_ramp_block()) return EndExchange();
  if (!Echo(letter)) return EndExchange();
  wrong_bcc_ = faults_.Take(FaultKind::WrongBcc).has_value();
  missing_eot_ = faults_.Take(FaultKind::MissingEot).has_value();
  auto record = std::make_shared<std::string>();
  Expect([this, kind, record](std::uint8_t byte) { ReceiveRecordChar(kind, record, byte); });
}

void EngineState::ReceiveRecordChar(BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t byte) {
  record->push_back(static_cast<char>(byte));
  if (RecordTooLong(kind, *record)) return EndExchange();
  if (!Echo(byte)) return EndExchange();
  if (RecordComplete(kind, *record))
    return Expect([this, kind, record](std::uint8_t bcc) { ReceiveBcc(kind, record, bcc); });
  Expect([this, kind, record](std::uint8_t next) { ReceiveRecordChar(kind, record, next); });
}

void EngineState::ReceiveBcc(BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t bcc) {
  const std::uint8_t own = protocol::Bcc(*record);
  const std::uint8_t answer = Send(wrong_bcc_ ? static_cast<std::uint8_t>(own ^ kCorruptionBit) : own);
  if (bcc != own || answer != own) return EndExchange();
  Expect([this, kind, record](std::uint8_t eot) { ReceiveEot(kind, record, eot); });
}

void EngineState::ReceiveEot(BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t eot) {
  if (eot != protocol::EOT) return Abort(eot);
  if (missing_eot_) return EndExchange();
  // A record that does not decode is refused at the end: the PC sees no EOT and reports the failure.
  if (!protocol::RecordDecodes(kind, *record)) {
    Send(NAK);
    return EndExchange();
  }
  // The corrupt-store fault is used up only by a block that is stored, so that the PC's next complete
  // send is the one that is spoilt whatever failed before it.
  if (Echo(eot))
    StoreRecord(kind, faults_.Take(FaultKind::CorruptStore) ? WithNameChanged(*record) : *record);
  EndExchange();
}

void EngineState::StoreRecord(BlockKind kind, const std::string& record) {
  switch (kind) {
    case BlockKind::Ramp:
      return model.StoreRamp(*protocol::DecodeRampRecord(record));
    case BlockKind::SwitchPoints:
      return model.StoreSwitchPoints(*protocol::DecodeSwitchPointRecord(record));
    case BlockKind::Table:
      return model.StoreTable(*protocol::DecodeTableRecord(record));
  }
}

void EngineState::SendBlock(BlockKind kind) {
  std::optional<std::string> record = StoredRecord(kind);
  if (!record || faults_.Take(FaultKind::BlockInvalid)) {
    Send(NAK);
    return EndExchange();
  }
  const auto letter = static_cast<std::uint8_t>(protocol::SendLetter(kind));
  Send(letter);
  // The PC sends the letter back before the reply starts.
  Expect([this, letter, record = std::move(*record)](std::uint8_t byte) {
    if (byte != letter) return Abort(byte);
    SendBlockReply(record);
  });
}

void EngineState::SendBlockReply(const std::string& record) {
  std::string reply = model.version() + record;
  if (const auto end = faults_.Take(FaultKind::EarlyEnd); end && std::size_t(*end) < reply.size()) {
    reply.resize(static_cast<std::size_t>(*end));
    reply.push_back(protocol::END_SIGN);
  }
  wrong_bcc_ = faults_.Take(FaultKind::WrongBcc).has_value();
  missing_eot_ = faults_.Take(FaultKind::MissingEot).has_value();
  const std::uint8_t bcc =
      protocol::Bcc(std::string_view(reply).substr(std::min(reply.size(), protocol::VERSION_LENGTH)));
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(reply.begin(), reply.end());
  SendEchoed(std::move(bytes), 0, [this, bcc] { SendBlockEnd(bcc); });
}

void EngineState::SendBlockEnd(std::uint8_t bcc) {
  const std::uint8_t sent = Send(wrong_bcc_ ? static_cast<std::uint8_t>(bcc ^ kCorruptionBit) : bcc);
  Expect([this, bcc, sent](std::uint8_t answer) {
    // The PC answers with the check byte it computed; it stops when the two differ. A PC that stopped
    // earlier (an end sign where it wanted none) sends nothing here: its next address opens a new
    // exchange.
    if (answer != bcc) return Abort(answer);
    if (sent != bcc || missing_eot_) return EndExchange();
    Send(protocol::EOT);
    Expect([this](std::uint8_t eot) {
      if (eot != protocol::EOT) return Abort(eot);
      EndExchange();
    });
  });
}

std::optional<std::string> EngineState::StoredRecord(BlockKind kind) const {
  switch (kind) {
    case BlockKind::Ramp:
      if (!model.has_ramp_block() || !model.ramp()) return std::nullopt;
      return protocol::EncodeRampRecord(model.ramp()->name, model.ramp()->block, model.ramp()->kv_factor);
    case BlockKind::SwitchPoints:
      if (!model.switch_points()) return std::nullopt;
      return protocol::EncodeSwitchPointRecord(model.switch_points()->name, model.switch_points()->block);
    case BlockKind::Table:
      if (!model.table()) return std::nullopt;
      return protocol::EncodeTableRecord(model.table()->name, model.table()->block, AnglesOf(*model.table()));
  }
  return std::nullopt;
}

}  // namespace sim
