#pragma once
// The control vocabulary shared by the tool's control screen, the recorder and the simulated
// controller: the status byte, the single-byte commands, the tagged target digits and the letters of
// the short address exchanges.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace protocol {

using ControlStatus = std::uint8_t;

inline constexpr ControlStatus STATUS_READY = 0x01;
inline constexpr ControlStatus STATUS_IN_POSITION = 0x02;
inline constexpr ControlStatus STATUS_ACK = 0x04;
inline constexpr ControlStatus STATUS_DIR_LEFT = 0x08;
inline constexpr ControlStatus STATUS_DIR_RIGHT = 0x10;
inline constexpr ControlStatus STATUS_SWITCH1 = 0x20;
inline constexpr ControlStatus STATUS_SWITCH2 = 0x40;
inline constexpr ControlStatus STATUS_ALARM = 0x80;

enum ControlCommand : std::uint8_t {
  CMD_ADJUST_ANNOUNCE = 0x00,  // not acknowledged
  CMD_MOVE_LEFT = 0x01,
  CMD_MOVE_RIGHT = 0x02,
  CMD_MOVE_DIRECT = 0x03,
  CMD_JOG_LEFT = 0x05,
  CMD_JOG_RIGHT = 0x06,
  CMD_START = 0x07,
  CMD_ADJUST = 0x08,
  CMD_STATUS_RELEASE = 0x09,  // also the recorder's reset
  CMD_READ_DIGIT1 = 0x0D,     // units of the actual position
  CMD_READ_DIGIT2 = 0x0E,     // tens
  CMD_READ_DIGIT3 = 0x0F,     // hundreds
};

// Letters that follow the address character.
inline constexpr std::uint8_t LETTER_QUERY = 'V';
inline constexpr std::uint8_t LETTER_LEAVE = 'P';
inline constexpr std::uint8_t LETTER_ZERO_1 = 'G';
inline constexpr std::uint8_t LETTER_ZERO_2 = 'H';
inline constexpr std::uint8_t LETTER_LINK_START = 'K';
inline constexpr std::uint8_t LETTER_LINK_END = 'L';
inline constexpr std::uint8_t LETTER_CURVE_REQUEST = 'k';
inline constexpr std::uint8_t LETTER_CURVE_ANSWER = 'K';
inline constexpr std::uint8_t EOT = 0x04;

// The mode character that makes every move wait for CMD_START.
inline constexpr std::uint8_t MODE_START_BY_COMMAND = '1';

// Tagged target digits: the upper nibble names the place, the lower one holds the digit.
inline constexpr std::uint8_t TARGET_UNITS = 0x10;
inline constexpr std::uint8_t TARGET_TENS = 0x20;
inline constexpr std::uint8_t TARGET_HUNDREDS = 0x30;

// Three tagged digits carry targets up to 999; a controller may report more positions than that.
inline constexpr int MAX_TARGET_POSITION = 999;

// The highest target the PC may command of a controller with `count` positions.
constexpr int TargetLimit(int count) { return std::min(count, MAX_TARGET_POSITION); }

// The tagged digits of a target, units first and without leading zeros (5 gives 15h; 312 gives
// 12h 21h 33h); nothing for a target of four digits or more, which no byte sequence can carry.
inline std::optional<std::vector<std::uint8_t>> TargetDigitBytes(int target) {
  if (target < 0 || target > MAX_TARGET_POSITION) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t tag = TARGET_UNITS;
  do {
    bytes.push_back(static_cast<std::uint8_t>(tag + target % 10));
    tag = static_cast<std::uint8_t>(tag + 0x10);
    target /= 10;
  } while (target > 0);
  return bytes;
}

// A random target (next_random() mod limit) + 1 other than `previous`, from next_random (0..32767),
// drawn again while it has more digits than a target can carry (so a limit up to 999 draws the
// same sequence as without that rule); nothing when no such target exists (no position, or one
// position that is the previous target).
template <class NextRandom>
std::optional<int> DrawNewTarget(int limit, int previous, NextRandom&& next_random) {
  if (limit <= 0 || (limit == 1 && previous == 1)) return std::nullopt;
  for (;;) {
    const int target = next_random() % limit + 1;
    if (target != previous && target <= MAX_TARGET_POSITION) return target;
  }
}

constexpr bool IsTargetDigit(std::uint8_t byte) { return byte >= TARGET_UNITS && byte < 0x40; }

// 1 for units, 10 for tens, 100 for hundreds.
constexpr int TargetDigitWeight(std::uint8_t byte) {
  switch (byte & 0xF0) {
    case TARGET_UNITS: return 1;
    case TARGET_TENS: return 10;
    default: return 100;
  }
}

// The acknowledgement of a position-digit read carries the digit in bits 3 to 6.
constexpr int AckDigit(ControlStatus ack) { return (ack >> 3) & 0x0F; }

constexpr ControlStatus AckWithDigit(ControlStatus status, int digit) {
  return static_cast<ControlStatus>((status & (STATUS_READY | STATUS_IN_POSITION | STATUS_ALARM)) | STATUS_ACK |
                                    ((digit & 0x0F) << 3));
}

// The position count of the answer to 'V': three digit characters, 256s first.
constexpr int PositionCountFromDigits(std::uint8_t d2, std::uint8_t d1, std::uint8_t d0) {
  return static_cast<std::uint16_t>((d2 - 0x30) * 256 + (d1 - 0x30) * 16 + (d0 - 0x30));
}

}  // namespace protocol
