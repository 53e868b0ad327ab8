/*
 * Picks the serial line a program talks to, from a simulated controller, a named device or the
 * default line, and optionally puts a trace around it. ProgramPort owns all the pieces, and the
 * pointer that Make hands out is valid only while it lives.
 */
#include "sim/program_port.h"

#include "sim/child_simulator.h"
#include "sim/options.h"

namespace sim {

ProgramPort::ProgramPort() = default;

ProgramPort::~ProgramPort() { Close(); }

base::Result<platform::SerialPort*> ProgramPort::Make(const base::CommonOptions& options, char address_char,
                                                      platform::Clock& clock) {
  if (options.sim) {
    Options simulated;
    simulated.address_char = address_char;
    base::Result<std::unique_ptr<ChildSimulator>> started = ChildSimulator::Start(simulated);
    if (!started) return base::Failure{started.error()};
    simulator_ = std::move(*started);
    device_ = *platform::MakeSerialLine(simulator_->device_path());
  } else if (options.device) {
    base::Result<std::unique_ptr<platform::SystemSerialPort>> line =
        platform::MakeSerialLine(*options.device);
    if (!line) return base::Failure{line.error()};
    device_ = std::move(*line);
  } else {
    device_ = platform::MakeDefaultSerialLine();
  }
  if (!options.trace) return device_.get();
  base::Result<std::unique_ptr<platform::TraceLog>> log = platform::TraceLog::Open(options.trace->string());
  if (!log) return base::Failure{log.error()};
  trace_log_ = std::move(*log);
  // Works on the device and the log owned here; both are declared before traced_, so they outlive
  // it on destruction.
  traced_ = std::make_unique<platform::TracingSerialPort>(*device_, *trace_log_, clock);
  return traced_.get();
}

int ProgramPort::fd() const { return device_ ? device_->fd() : -1; }

void ProgramPort::Close() {
  // The line closes before its simulator stops. The port objects themselves stay, so Make's
  // pointer does not dangle after Close.
  if (device_) device_->Close();
  simulator_.reset();
}

}  // namespace sim
