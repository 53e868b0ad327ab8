#include "tool/real_backends.h"

#include "sim/child_simulator.h"
#include "sim/options.h"

namespace tool {

namespace {

sim::Options SimulatorFor(const BuildProfile& profile) {
  sim::Options options;
  options.address_char = profile.address_char;
  return options;
}

}  // namespace

RealBackends::RealBackends(const BuildProfile& profile) : profile_(profile) {
  clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { WatchDescriptors(fds); });
}

RealBackends::~RealBackends() { Shutdown(); }

platform::SerialPort* RealBackends::SerialPort(const LongOptions& options, std::string& error) {
  if (options.sim) {
    simulator_ = sim::ChildSimulator::Start(SimulatorFor(profile_), &error);
    if (!simulator_) return nullptr;
    device_ = std::make_unique<platform::TermiosSerialPort>(simulator_->device_path(), simulator_->device_path());
  } else if (options.device) {
    device_ = std::make_unique<platform::TermiosSerialPort>(*options.device, *options.device);
  } else {
    device_ = std::make_unique<platform::TermiosSerialPort>();
  }
  if (!options.trace) return device_.get();
  trace_log_ = platform::TraceLog::Open(options.trace->string(), &error);
  if (!trace_log_) return nullptr;
  traced_ = std::make_unique<platform::TracingSerialPort>(*device_, *trace_log_, clock_);
  return traced_.get();
}

platform::Terminal& RealBackends::StartTerminal() {
  if (!terminal_) {
    terminal_ = std::make_unique<platform::NcursesTerminal>();
    clock_.SetBeforeWait([this] { terminal_->Present(); });
  }
  return *terminal_;
}

void RealBackends::Shutdown() {
  clock_.SetBeforeWait({});
  terminal_.reset();
  if (device_) device_->Close();
  simulator_.reset();
}

void RealBackends::WatchDescriptors(std::vector<int>& fds) {
  if (terminal_) fds.push_back(terminal_->InputDescriptor());
  if (device_ && device_->fd() >= 0) fds.push_back(device_->fd());
}

}  // namespace tool
