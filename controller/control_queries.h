#pragma once
// The short exchanges that open with the address character and the reads of the controller's
// state, without a screen: the position-count query, the goodbye, the zero-point adjustment and
// the actual position's three digits. The programs show the outcomes their own way.
#include <cstdint>
#include <functional>
#include <optional>

namespace controller {

enum class ShortExchange {
  Done,
  NoAnswer,  // the address character was not echoed in time
  BadEcho,   // the address or a letter came back different
  TimeOut,   // a later answer did not come
  LineLost,  // the line went away, or the device could not be opened (why: serial::UartLineLost)
};

struct PositionCountAnswer {
  ShortExchange result = ShortExchange::NoAnswer;
  std::optional<std::uint8_t> mode;    // the mode character, as soon as it came
  std::optional<int> count;            // only when all three digits came and are digit characters
  std::optional<std::uint8_t> status;  // the status byte that follows the answer, when asked for
};

// Address, 'V', the mode character and the count's three digits, each echoed; with
// read_status also the status byte the controller sends after them.
PositionCountAnswer PositionCountExchange(char address_char, bool read_status = false);

// Address and 'P': the controller's control screen is left.
ShortExchange LeaveExchange(char address_char);

// Address, 'G', 'H', each echoed: the shaft's position becomes the zero point. NoAnswer for an
// address that was not echoed right, BadEcho for a letter.
ShortExchange ZeroPointExchange(char address_char);

enum class PositionReadResult { Read, NotInPosition, NoAcknowledgement };

struct ActualPositionRead {
  PositionReadResult result = PositionReadResult::NoAcknowledgement;
  int position = 0;
};

// The three digits of the actual position, units first, each asked for by its command and carried
// by its acknowledgement; before each, the status bytes already waiting are read. Every status
// byte goes to on_status.
ActualPositionRead ReadActualPosition(const std::function<void(std::uint8_t)>& on_status);

}  // namespace controller
