#pragma once
// A serial line that the operating system carries, a local device or a connection to a serial
// device server, with the descriptor that the clock's wait watches for its input.
#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/serial/serial_port.h"

namespace platform {

class SystemSerialPort : public SerialPort {
 public:
  virtual int fd() const = 0;  // -1 while closed
};

// The line a --device string names: "socket://HOST:PORT" and "rfc2217://HOST:PORT" a line behind
// a serial device server, anything else the path of a local device (for both ports). A failure
// saying why when a network address cannot be read.
base::Result<std::unique_ptr<SystemSerialPort>> MakeSerialLine(std::string_view device);

// The PC's first and second serial port.
std::unique_ptr<SystemSerialPort> MakeDefaultSerialLine();

}  // namespace platform
