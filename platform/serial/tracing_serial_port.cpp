/*
 * Passes calls on to the wrapped port and logs what came of them, leaving the results unchanged.
 */
#include "platform/serial/tracing_serial_port.h"

namespace platform {

base::Result<OpenedLine> TracingSerialPort::Open(int port, const LineSettings& settings) {
  base::Result<OpenedLine> opened = port_.Open(port, settings);
  if (opened && !opened->latency_mode.empty()) log_.Note(opened->latency_mode, clock_.MonotonicUs());
  return opened;
}

std::size_t TracingSerialPort::Read(std::span<std::uint8_t> into) {
  const std::size_t count = port_.Read(into);
  // A read that brought nothing adds no line, since Record ignores an empty span.
  log_.Record(TraceDirection::Received, into.first(count), clock_.MonotonicUs());
  return count;
}

bool TracingSerialPort::Write(std::uint8_t byte) {
  // A byte the port did not take is not logged.
  if (!port_.Write(byte)) return false;
  const std::uint8_t sent[] = {byte};
  log_.Record(TraceDirection::Sent, sent, clock_.MonotonicUs());
  return true;
}

}  // namespace platform
