#pragma once
// The simulator in its own process on a pseudo-terminal, as `--sim` runs it, and a UART driver
// session on the other end of it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/real_clock.h"
#include "platform/serial/real_serial_port.h"
#include "serial/uart.h"
#include "sim/child_simulator.h"

namespace bench {

class SimulatorLink {
 public:
  SimulatorLink(const sim::Options& options, std::size_t receive_capacity, std::uint16_t timeout_tenths) {
    base::Result<std::unique_ptr<sim::ChildSimulator>> started = sim::ChildSimulator::Start(options);
    if (!started) throw std::runtime_error("simulator: " + started.error());
    child_ = std::move(*started);
    port_ = std::make_unique<platform::TermiosSerialPort>(child_->device_path(), child_->device_path());
    clock_.SetWatchedDescriptors([this](std::vector<int>& fds) {
      if (port_->fd() >= 0) fds.push_back(port_->fd());
    });
    session_ = std::make_unique<serial::UartSession>(*port_, clock_, receive_capacity);
    serial::UartOpen(1, 9600, 'e', 8, 1);
    if (!port_->IsOpen()) throw std::runtime_error("cannot open " + child_->device_path());
    serial::UartSetTimeout(timeout_tenths);
  }

 private:
  std::unique_ptr<sim::ChildSimulator> child_;
  platform::RealClock clock_;
  std::unique_ptr<platform::TermiosSerialPort> port_;
  std::unique_ptr<serial::UartSession> session_;
};

}  // namespace bench
