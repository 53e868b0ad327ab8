#include "sim/program_port.h"

#include "sim/child_simulator.h"
#include "sim/options.h"

namespace sim {

ProgramPort::ProgramPort() = default;

ProgramPort::~ProgramPort() { Close(); }

platform::SerialPort* ProgramPort::Make(const base::CommonOptions& options, char address_char,
                                        platform::Clock& clock, std::string& error) {
  if (options.sim) {
    Options simulated;
    simulated.address_char = address_char;
    simulator_ = ChildSimulator::Start(simulated, &error);
    if (!simulator_) return nullptr;
    device_ = platform::MakeSerialLine(simulator_->device_path(), &error);
  } else if (options.device) {
    device_ = platform::MakeSerialLine(*options.device, &error);
  } else {
    device_ = platform::MakeDefaultSerialLine();
  }
  if (!device_) return nullptr;
  if (!options.trace) return device_.get();
  trace_log_ = platform::TraceLog::Open(options.trace->string(), &error);
  if (!trace_log_) return nullptr;
  traced_ = std::make_unique<platform::TracingSerialPort>(*device_, *trace_log_, clock);
  return traced_.get();
}

int ProgramPort::fd() const { return device_ ? device_->fd() : -1; }

void ProgramPort::Close() {
  if (device_) device_->Close();
  simulator_.reset();
}

}  // namespace sim
