/*
 * Turns line settings into the four COM-PORT commands that request them, and turns a command's or
 * an answer's value back into words for messages. Both directions use the same code tables, so a
 * request and the server's reply to it are described alike.
 */
#include "platform/serial/com_port_settings.h"

namespace platform {
namespace {

enum : std::uint8_t { kSetBaudRate = 1, kSetDataSize = 2, kSetParity = 3, kSetStopSize = 4 };
enum : std::uint8_t { kParityNone = 1, kParityOdd = 2, kParityEven = 3, kParityMark = 4, kParitySpace = 5 };
enum : std::uint8_t { kOneStopBit = 1, kTwoStopBits = 2, kOneAndAHalfStopBits = 3 };

std::uint8_t ParityCode(Parity parity) {
  switch (parity) {
    case Parity::Odd:
      return kParityOdd;
    case Parity::Even:
      return kParityEven;
    case Parity::None:
      break;
  }
  return kParityNone;
}

std::string ParityWords(std::uint8_t code) {
  switch (code) {
    case kParityNone:
      return "no parity";
    case kParityOdd:
      return "odd parity";
    case kParityEven:
      return "even parity";
    case kParityMark:
      return "mark parity";
    case kParitySpace:
      return "space parity";
    default:
      // A code outside the table can come in a server's answer; it is shown by its number, 7 as
      // "parity 7".
      return "parity " + std::to_string(code);
  }
}

std::string StopBitWords(std::uint8_t code) {
  switch (code) {
    case kOneStopBit:
      return "1 stop bit";
    case kTwoStopBits:
      return "2 stop bits";
    case kOneAndAHalfStopBits:
      return "1.5 stop bits";
    default:
      return "stop size " + std::to_string(code);
  }
}

// The first byte is the highest: 0, 0, 37, 128 gives 37 * 256 + 128 = 9600.
std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

}  // namespace

std::vector<ComPortCommand> ComPortCommandsFor(const LineSettings& settings) {
  const auto baud = static_cast<std::uint32_t>(settings.baud);
  // The baud rate is split into four bytes, highest first: 115200 becomes 0, 1, 194, 0. A
  // stop_bits other than 2 asks for one stop bit.
  return {
      {kSetBaudRate,
       {static_cast<std::uint8_t>(baud >> 24), static_cast<std::uint8_t>(baud >> 16),
        static_cast<std::uint8_t>(baud >> 8), static_cast<std::uint8_t>(baud)}},
      {kSetDataSize, {static_cast<std::uint8_t>(settings.data_bits)}},
      {kSetParity, {ParityCode(settings.parity)}},
      {kSetStopSize, {settings.stop_bits == 2 ? kTwoStopBits : kOneStopBit}},
  };
}

std::string DescribeComPortValue(std::uint8_t code, std::span<const std::uint8_t> value) {
  const std::size_t expected_size = code == kSetBaudRate ? 4 : 1;
  // This check must stay ahead of the switch, which reads value[0] unchecked; an empty value ends
  // here as "a value of 0 bytes".
  if (value.size() != expected_size) return "a value of " + std::to_string(value.size()) + " bytes";
  switch (code) {
    case kSetBaudRate:
      return "the baud rate " + std::to_string(BigEndian(value));
    case kSetDataSize:
      return std::to_string(value[0]) + " data bits";
    case kSetParity:
      return ParityWords(value[0]);
    case kSetStopSize:
      return StopBitWords(value[0]);
    default:
      return "setting " + std::to_string(code);
  }
}

}  // namespace platform
