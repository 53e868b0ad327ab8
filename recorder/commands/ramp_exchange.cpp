/*
 * Reads and writes the controller's ramp record over the serial line, character by character with
 * echoes. A read asks with a letter, collects the frame in ReceiveFrame, settles the check byte
 * and EOT in CheckEnd, and only then decodes. A write sends address, letter, record, check byte
 * and EOT, and waits for the echo of each. Either way a failure shows one box and gives 0.
 */
#include "recorder/commands/ramp_exchange.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/bcc.h"
#include "protocol/control.h"
#include "protocol/digits.h"
#include "protocol/records.h"
#include "serial/uart.h"
#include "textkit/input.h"

namespace recorder::commands {
namespace {

using serial::UART_TIMEOUT;

constexpr std::uint8_t kReadLetter = 'r';
constexpr std::uint8_t kRampLetter = 'R';
// The version characters, then the record: from its sixth character on only digit characters and
// the end sign may come.
constexpr std::size_t kFrameLength = protocol::VERSION_LENGTH + protocol::RAMP_RECORD_LENGTH;
// Counted from the start of the frame, version characters included, not from the start of the
// record.
constexpr std::size_t kFirstCheckedIndex = 14;
constexpr std::string_view kWriteName = "********";
constexpr std::string_view kTimeOutLine = "Time Out";
constexpr unsigned kSettleTicks = 9;

enum class ReadFault { None, TimeOut, Invalid };

struct ReceivedFrame {
  std::array<char, kFrameLength> chars{};
  std::size_t length = 0;
  ReadFault fault = ReadFault::None;
};

// The answer is compared at its full 16 bits, so a time-out is not narrowed to a byte that might
// match.
bool Exchange(std::uint8_t send, std::uint8_t expected) {
  serial::UartPutByte(send);
  return serial::UartGetByte() == expected;
}

bool MayStandInRecord(std::uint8_t c) { return protocol::IsDigitChar(c) || c == protocol::END_SIGN; }

// Each character is stored and echoed; one that did not come is never echoed (a time-out would go
// back as 00h, the adjustment announcement).
ReceivedFrame ReceiveFrame() {
  ReceivedFrame frame;
  while (frame.length < kFrameLength) {
    const std::uint16_t read = serial::UartGetByte();
    if (read == UART_TIMEOUT) {
      frame.fault = ReadFault::TimeOut;
      return frame;
    }
    const auto c = static_cast<std::uint8_t>(read);
    const bool checked = frame.length >= kFirstCheckedIndex;
    // A character that may not stand here is neither stored nor echoed. The frame stays short, and
    // the test after the loop marks it Invalid.
    if (checked && !MayStandInRecord(c)) break;
    frame.chars[frame.length++] = static_cast<char>(c);
    serial::UartPutByte(c);
    // An end sign before the last place also ends the loop with a short frame, which is Invalid
    // too.
    if (checked && c == protocol::END_SIGN) break;
  }
  const bool whole = frame.length == kFrameLength && frame.chars[kFrameLength - 1] == protocol::END_SIGN;
  if (!whole) frame.fault = ReadFault::Invalid;
  return frame;
}

std::string_view RecordOf(const ReceivedFrame& frame) {
  return std::string_view(frame.chars.data() + protocol::VERSION_LENGTH, protocol::RAMP_RECORD_LENGTH);
}

// The controller's check byte against ours (which it gets back), then its EOT answered by ours.
bool CheckEnd(std::string_view record) {
  const std::uint16_t bcc = serial::UartGetByte();
  const std::uint8_t own = protocol::Bcc(record);
  // Sent before the comparison, so our check byte goes out even when the two differ.
  serial::UartPutByte(own);
  if (bcc != own || serial::UartGetByte() != protocol::EOT) return false;
  serial::UartPutByte(protocol::EOT);
  return true;
}

std::optional<protocol::RampRecord> ReadRecord(const CommandLink& link) {
  const auto address = static_cast<std::uint8_t>(link.address_char);
  serial::UartFlush();
  if (!Exchange(address, address) || !Exchange(kReadLetter, kRampLetter)) {
    ShowLineTwoBox(link, link.texts.no_response);
    return std::nullopt;
  }
  serial::UartPutByte(kRampLetter);
  const ReceivedFrame frame = ReceiveFrame();
  if (frame.fault == ReadFault::TimeOut) {
    ShowLineTwoBox(link, kTimeOutLine);
    return std::nullopt;
  }
  std::optional<protocol::RampRecord> record;
  // The check byte and EOT are exchanged only after a whole frame. A failure there or in decoding
  // leaves record empty and leads to the same box.
  if (frame.fault == ReadFault::None && CheckEnd(RecordOf(frame)))
    record = protocol::DecodeRampRecord(RecordOf(frame));
  if (!record) ShowLineTwoBox(link, link.texts.no_response);
  return record;
}

bool SendEchoed(std::uint8_t byte) { return Exchange(byte, byte); }

}  // namespace

// ramp changes only once a complete record has been decoded; after a failure it keeps its old
// values.
int RampRead(RecorderRamp& ramp, const CommandLink& link) {
  const std::optional<protocol::RampRecord> record = ReadRecord(link);
  if (!record) return 0;
  ramp.block = record->block;
  ramp.kv_factor = record->kv_factor;
  textkit::Delay(1, kSettleTicks);
  return 1;
}

int RampWrite(const RecorderRamp& ramp, const CommandLink& link) {
  const std::string record = protocol::EncodeRampRecord(kWriteName, ramp.block, ramp.kv_factor);
  std::string frame;
  frame += link.address_char;
  frame += static_cast<char>(kRampLetter);
  frame += record;
  serial::UartFlush();
  bool sent = true;
  for (const char c : frame) {
    // The first missing or wrong echo stops the sending, so the rest of the frame, the check byte
    // and EOT stay unsent.
    if (!(sent = SendEchoed(static_cast<std::uint8_t>(c)))) break;
  }
  // The check byte covers the record alone, without the address and the letter in front of it.
  if (sent && SendEchoed(protocol::Bcc(record)) && SendEchoed(protocol::EOT)) return 1;
  ShowLineTwoBox(link, link.texts.no_response);
  return 0;
}

}  // namespace recorder::commands
