#pragma once
// A serial port that writes the program's own traffic, and the latency mode the device opened in,
// to a trace log and otherwise does what the port it wraps does.
#include "platform/clock/clock.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/trace_log.h"

namespace platform {

class TracingSerialPort final : public SerialPort {
 public:
  TracingSerialPort(SerialPort& port, TraceLog& log, Clock& clock) : port_(port), log_(log), clock_(clock) {}

  base::Result<OpenedLine> Open(int port, const LineSettings& settings) override;
  void Close() override { port_.Close(); }
  bool IsOpen() const override { return port_.IsOpen(); }
  std::size_t Read(std::span<std::uint8_t> into) override;
  bool Write(std::uint8_t byte) override;
  void DiscardInput() override { port_.DiscardInput(); }
  const std::string& GoneReason() const override { return port_.GoneReason(); }

 private:
  SerialPort& port_;
  TraceLog& log_;
  Clock& clock_;
};

}  // namespace platform
