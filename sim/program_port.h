#pragma once
// The serial port that a program's long options ask for: the line of --device (a device path, or a
// serial device server's socket:// or rfc2217:// address; without it the PC's first and second
// port), the simulated controller of --sim on a fresh pseudo-terminal, and the trace of --trace
// around either. The programs take their port from here.
#include <memory>
#include <string>

#include "base/long_options.h"
#include "base/result.h"
#include "platform/clock/clock.h"
#include "platform/serial/system_serial_port.h"
#include "platform/serial/trace_log.h"
#include "platform/serial/tracing_serial_port.h"

namespace sim {

class ChildSimulator;

class ProgramPort {
 public:
  ProgramPort();
  ~ProgramPort();
  ProgramPort(const ProgramPort&) = delete;
  ProgramPort& operator=(const ProgramPort&) = delete;

  // The port for the options; --sim starts a controller of the model that answers to
  // address_char. A failure when it cannot be had at all (a network address that cannot be read,
  // a trace file that cannot be written).
  base::Result<platform::SerialPort*> Make(const base::CommonOptions& options, char address_char,
                                           platform::Clock& clock);
  // The open device's descriptor for the clock's wait, -1 when there is none.
  int fd() const;
  // Closes the device and stops the simulated controller.
  void Close();

 private:
  std::unique_ptr<ChildSimulator> simulator_;
  std::unique_ptr<platform::SystemSerialPort> device_;
  std::unique_ptr<platform::TraceLog> trace_log_;
  std::unique_ptr<platform::TracingSerialPort> traced_;
};

}  // namespace sim
