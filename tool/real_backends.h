#pragma once
// The machine the program runs on: the terminal through ncursesw, the serial device (or the
// simulated controller of --sim, with the trace of --trace), the wall clock that idles in poll().
#include <memory>
#include <string>

#include "platform/clock/real_clock.h"
#include "platform/terminal/real_terminal.h"
#include "sim/program_port.h"
#include "tool/startup.h"

namespace tool {

class RealBackends final : public ToolBackends {
 public:
  explicit RealBackends(const BuildProfile& profile);
  ~RealBackends() override;
  RealBackends(const RealBackends&) = delete;
  RealBackends& operator=(const RealBackends&) = delete;

  platform::Clock& clock() { return clock_; }

  base::Result<platform::SerialPort*> SerialPort(const LongOptions& options) override;
  base::Result<platform::Terminal*> StartTerminal() override;
  void Shutdown() override;

 private:
  void WatchDescriptors(std::vector<int>& fds);

  const BuildProfile& profile_;
  platform::RealClock clock_;
  sim::ProgramPort port_;
  std::unique_ptr<platform::NcursesTerminal> terminal_;
};

}  // namespace tool
