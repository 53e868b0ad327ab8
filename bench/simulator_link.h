#pragma once
// The simulator in its own process on a pseudo-terminal, as `--sim` runs it, and a UART driver
// session on the other end of it: on the pseudo-terminal itself, or through a real ser2net's
// telnet port (rfc2217://) in front of it, as a line behind a serial device server is reached.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock/real_clock.h"
#include "platform/serial/system_serial_port.h"
#include "serial/uart.h"
#include "sim/child_simulator.h"
#include "tests/scratch_folder.h"
#include "tests/ser2net_server.h"

namespace bench {

enum class Route { Pty = 0, Ser2net = 1, Ser2netCharDelay = 2 };

class SimulatorLink {
 public:
  SimulatorLink(const sim::Options& options, std::size_t receive_capacity, std::uint16_t timeout_tenths,
                Route route = Route::Pty) {
    base::Result<std::unique_ptr<sim::ChildSimulator>> started = sim::ChildSimulator::Start(options);
    if (!started) throw std::runtime_error("simulator: " + started.error());
    child_ = std::move(*started);
    std::string device = child_->device_path();
    if (route != Route::Pty) {
      server_ = std::make_unique<testing_support::Ser2net>(folder_.path(), device,
                                                           route == Route::Ser2netCharDelay);
      device = server_->rfc2217_url();
    }
    base::Result<std::unique_ptr<platform::SystemSerialPort>> line = platform::MakeSerialLine(device);
    if (!line) throw std::runtime_error(line.error());
    port_ = std::move(*line);
    clock_.SetWatchedDescriptors([this](std::vector<int>& fds) {
      if (port_->fd() >= 0) fds.push_back(port_->fd());
    });
    session_ = std::make_unique<serial::UartSession>(*port_, clock_, receive_capacity);
    if (serial::UartOpen(1, 9600, 'e', 8, 1) != 1) throw std::runtime_error(serial::UartLineLost());
    serial::UartSetTimeout(timeout_tenths);
  }

 private:
  std::unique_ptr<sim::ChildSimulator> child_;
  testing_support::ScratchFolder folder_;
  std::unique_ptr<testing_support::Ser2net> server_;
  platform::RealClock clock_;
  std::unique_ptr<platform::SystemSerialPort> port_;
  std::unique_ptr<serial::UartSession> session_;
};

}  // namespace bench
