/*
 * Forwards to another port and logs what got through: the bytes a read returned, and a written
 * byte only once the port has accepted it.
 */
#include "platform/tracing_serial_port.h"

namespace platform {

std::size_t TracingSerialPort::Read(std::span<std::uint8_t> into) {
  const std::size_t count = port_.Read(into);
  log_.Record(TraceDirection::Received, into.first(count), clock_.MonotonicMs());
  return count;
}

bool TracingSerialPort::Write(std::uint8_t byte) {
  if (!port_.Write(byte)) return false;
  const std::uint8_t sent[] = {byte};
  log_.Record(TraceDirection::Sent, sent, clock_.MonotonicMs());
  return true;
}

}  // namespace platform
