#pragma once
// The line settings as the telnet COM-PORT option (RFC 2217) carries them: the commands that set
// them on the server's serial port, and what the server's answers mean. The server answers each
// command with the value it now has in force, which is how a refused setting shows.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/serial/serial_port.h"

namespace platform {

inline constexpr std::uint8_t kComPortOption = 44;
// A server's answer to a command carries the command's code plus this.
inline constexpr std::uint8_t kComPortAnswerOffset = 100;

struct ComPortCommand {
  std::uint8_t code;                // client to server
  std::vector<std::uint8_t> value;  // the setting, in the option's encoding
};

// Baud rate, data size, parity and stop size for settings, in this order.
std::vector<ComPortCommand> ComPortCommandsFor(const LineSettings& settings);

// The setting that command asks for, or that an answer to it reports, in words ("even parity",
// "the baud rate 9600").
std::string DescribeComPortValue(std::uint8_t code, std::span<const std::uint8_t> value);

}  // namespace platform
