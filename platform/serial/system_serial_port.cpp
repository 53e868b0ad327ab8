#include "platform/serial/system_serial_port.h"

#include "platform/serial/network_serial_port.h"
#include "platform/serial/real_serial_port.h"

namespace platform {

std::unique_ptr<SystemSerialPort> MakeSerialLine(std::string_view device, std::string* error) {
  if (!IsNetworkDevice(device))
    return std::make_unique<TermiosSerialPort>(std::string(device), std::string(device));
  auto address = ParseNetworkDevice(device, error);
  if (!address) return nullptr;
  return std::make_unique<NetworkSerialPort>(std::move(*address));
}

std::unique_ptr<SystemSerialPort> MakeDefaultSerialLine() { return std::make_unique<TermiosSerialPort>(); }

}  // namespace platform
