#include "controller/block_exchange.h"

#include <optional>

#include "protocol/bcc.h"
#include "protocol/block_limits.h"
#include "protocol/control.h"
#include "protocol/digits.h"
#include "protocol/records.h"
#include "serial/uart.h"

namespace controller {
namespace {

using protocol::BlockKind;
using protocol::END_SIGN;
using protocol::IsDigitChar;

// Comparisons look at the low byte only, so a time-out reads as the character 0.
std::uint8_t NextByte() { return static_cast<std::uint8_t>(serial::UartGetByte() & 0xFF); }

bool SendChecked(std::uint8_t byte) {
  serial::UartPutByte(byte);
  return NextByte() == byte;
}

// What the receiver does with one reply character.
struct Verdict {
  enum Action { Take, TakeLast, TakeThenFail, Refuse } action = Take;
  TransferResult failure = TransferResult::Ok;
};
constexpr Verdict kTake{};
constexpr Verdict kTakeLast{Verdict::TakeLast};
constexpr Verdict Refuse(TransferResult why) { return {Verdict::Refuse, why}; }
constexpr Verdict TakeThenFail(TransferResult why) { return {Verdict::TakeThenFail, why}; }

// Version and name are taken unchecked; the fields after them are digits up to the end sign.
constexpr std::size_t kFirstChecked = protocol::VERSION_LENGTH + protocol::NAME_LENGTH;

Verdict CheckRamp(std::size_t index, std::uint8_t ch) {
  constexpr std::size_t kLast = protocol::VERSION_LENGTH + protocol::RAMP_RECORD_LENGTH - 1;
  if (index < kFirstChecked) return kTake;
  if (!IsDigitChar(ch) && ch != END_SIGN)
    return Refuse(ch == 0 ? TransferResult::TimeOut : TransferResult::InvalidCharacter);
  if (index == kLast) return ch == END_SIGN ? kTakeLast : TakeThenFail(TransferResult::WrongCount);
  return ch == END_SIGN ? TakeThenFail(TransferResult::WrongCount) : kTake;
}

Verdict CheckSwitchPoints(std::size_t index, std::uint8_t ch) {
  constexpr std::size_t kLast = protocol::VERSION_LENGTH + protocol::SWITCH_POINT_RECORD_LENGTH - 1;
  if (ch == 0) return Refuse(TransferResult::TimeOut);
  if (index < kFirstChecked) return kTake;
  if (!IsDigitChar(ch) && ch != END_SIGN) return Refuse(TransferResult::InvalidCharacter);
  // A record without its end sign in the last place is as wrong as one with an early end sign.
  if ((ch == END_SIGN) != (index == kLast)) return Refuse(TransferResult::WrongCount);
  return index == kLast ? kTakeLast : kTake;
}

// The table reply has no fixed length: the 'N' after the angle entries tells where the end sign
// must stand.
class TableCheck {
 public:
  Verdict operator()(std::size_t index, std::uint8_t ch) {
    if (index < kFirstChecked) return kTake;
    if (index == kFirstChecked)
      return ch == protocol::TABLE_START ? kTake : Refuse(TransferResult::WrongCount);
    return n_index_ ? AfterEntries(index, ch) : InEntries(index, ch);
  }

 private:
  static constexpr std::size_t kEntryWidth = protocol::TABLE_ENTRY_LENGTH;
  static constexpr std::size_t kWidthAfterN = 4;  // position_width may read as 'E'
  static constexpr std::size_t kEndAfterN = 23;

  Verdict InEntries(std::size_t index, std::uint8_t ch) {
    if (!IsDigitChar(ch) && ch != END_SIGN && ch != protocol::TABLE_START && ch != protocol::TABLE_END)
      return Refuse(ch == 0 ? TransferResult::TimeOut : TransferResult::InvalidCharacter);
    if (ch == END_SIGN) return Refuse(TransferResult::WrongCount);
    if (ch == protocol::TABLE_END) {
      if ((index - (kFirstChecked + 1)) % kEntryWidth != 0) return Refuse(TransferResult::WrongCount);
      n_index_ = index;
    }
    return kTake;
  }

  // Every field after the 'N' is at least '0', so a 0 there is a time-out, not data; without this a
  // controller that falls silent would keep the PC waiting one time-out per missing character.
  Verdict AfterEntries(std::size_t index, std::uint8_t ch) const {
    if (ch == 0) return Refuse(TransferResult::TimeOut);
    const std::size_t offset = index - *n_index_;
    if (offset == kEndAfterN) return ch == END_SIGN ? kTakeLast : Refuse(TransferResult::WrongCount);
    if (ch == END_SIGN && offset != kWidthAfterN) return Refuse(TransferResult::WrongCount);
    return kTake;
  }

  std::optional<std::size_t> n_index_;
};

// Takes reply characters up to the end sign, echoing each accepted one at once.
TransferResult ReceiveReply(BlockKind kind, std::string& reply) {
  TableCheck table_check;
  for (std::size_t index = 0;; ++index) {
    if (kind == BlockKind::Table && index == kMaxTableReply) return TransferResult::WrongCount;
    const std::uint8_t ch = NextByte();
    const Verdict verdict = kind == BlockKind::Ramp           ? CheckRamp(index, ch)
                            : kind == BlockKind::SwitchPoints ? CheckSwitchPoints(index, ch)
                                                              : table_check(index, ch);
    if (verdict.action == Verdict::Refuse) return verdict.failure;
    serial::UartPutByte(ch);
    reply.push_back(static_cast<char>(ch));
    if (verdict.action == Verdict::TakeThenFail) return verdict.failure;
    if (verdict.action == Verdict::TakeLast) return TransferResult::Ok;
  }
}

// Once the line is lost every wait ends at once as a time-out, and the step it broke would blame the
// controller.
TransferResult UnlessLineLost(TransferResult result) {
  return result != TransferResult::Ok && !serial::UartLineLost().empty() ? TransferResult::LineLost : result;
}

TransferResult Send(char address, BlockKind kind, std::string_view record) {
  serial::UartFlush();
  if (!SendChecked(static_cast<std::uint8_t>(address))) return TransferResult::NoValidAnswer;
  if (!SendChecked(static_cast<std::uint8_t>(protocol::SendLetter(kind)))) return TransferResult::BadEcho;
  for (const char ch : record)
    if (!SendChecked(static_cast<std::uint8_t>(ch))) return TransferResult::BadEcho;
  if (!SendChecked(protocol::Bcc(record))) return TransferResult::BadBcc;
  if (!SendChecked(protocol::EOT)) return TransferResult::BadEnd;
  return TransferResult::Ok;
}

TransferResult Receive(char address, BlockKind kind, ReceivedReply& reply) {
  serial::UartFlush();
  if (!SendChecked(static_cast<std::uint8_t>(address))) return TransferResult::NoValidAnswer;
  const auto command = static_cast<std::uint8_t>(protocol::SendLetter(kind));
  serial::UartPutByte(static_cast<std::uint8_t>(protocol::RequestLetter(kind)));
  if (NextByte() != command) return TransferResult::NoValidValues;
  serial::UartPutByte(command);

  std::string text;
  if (const TransferResult result = ReceiveReply(kind, text); result != TransferResult::Ok) return result;
  const std::string_view record = std::string_view(text).substr(protocol::VERSION_LENGTH);
  const std::uint8_t their_bcc = NextByte();
  const std::uint8_t our_bcc = protocol::Bcc(record);
  serial::UartPutByte(our_bcc);
  if (their_bcc != our_bcc) return TransferResult::BadBcc;
  if (NextByte() != protocol::EOT) return TransferResult::BadEnd;
  serial::UartPutByte(protocol::EOT);
  // The checks on the line leave a few malformed records through (a stray 'M' among the angle
  // entries, for one), and a record may hold a value that no block holds (an angle beyond the
  // turns); a record that cannot be stored is no valid block.
  if (!protocol::RecordWithinLimits(kind, record)) return TransferResult::InvalidCharacter;

  reply.version = text.substr(0, protocol::VERSION_LENGTH);
  reply.record = std::string(record);
  return TransferResult::Ok;
}

}  // namespace

TransferResult ExchangeSend(char address, BlockKind kind, std::string_view record) {
  return UnlessLineLost(Send(address, kind, record));
}

TransferResult ExchangeReceive(char address, BlockKind kind, ReceivedReply& reply) {
  return UnlessLineLost(Receive(address, kind, reply));
}

}  // namespace controller
