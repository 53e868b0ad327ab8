/*
 * Picks the class that serves a device string: network forms are parsed into an address first, and
 * anything else is taken as a local path. That path is not checked here, so a missing device shows
 * up only at Open.
 */
#include "platform/serial/system_serial_port.h"

#include "platform/serial/network_serial_port.h"
#include "platform/serial/real_serial_port.h"

namespace platform {

base::Result<std::unique_ptr<SystemSerialPort>> MakeSerialLine(std::string_view device) {
  if (!IsNetworkDevice(device))
    return std::unique_ptr<SystemSerialPort>(
        std::make_unique<TermiosSerialPort>(std::string(device), std::string(device)));
  base::Result<NetworkAddress> address = ParseNetworkDevice(device);
  if (!address) return base::Failure{address.error()};
  return std::unique_ptr<SystemSerialPort>(std::make_unique<NetworkSerialPort>(std::move(*address)));
}

std::unique_ptr<SystemSerialPort> MakeDefaultSerialLine() { return std::make_unique<TermiosSerialPort>(); }

}  // namespace platform
