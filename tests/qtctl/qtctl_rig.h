#pragma once
// qtctl run in the test's own process against the simulator's engine on a loopback line, with the
// fake clock: a run of minutes takes no time, and every fault of the simulator can be asked for.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/window/console_fonts.h"
#include "qtctl/context.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/scratch_folder.h"

namespace qtctl::testing {

// The local time the rig's runs see: 31 December 2026, 12:15:00.
inline std::tm FixedTime() {
  std::tm time{};
  time.tm_year = 126;
  time.tm_mon = 11;
  time.tm_mday = 31;
  time.tm_hour = 12;
  time.tm_min = 15;
  return time;
}

// The controller's line, which goes away as a pulled adapter's does when the PC sends the byte
// `at` (or any byte, when none is named) for the nth time; that byte never reaches the controller.
class LineCut final : public platform::SerialPeer {
 public:
  static constexpr const char* kReason = "/dev/ttyUSB0 is gone: the device reported a hang-up";

  LineCut(platform::SerialPeer& controller, platform::LoopbackSerialPort& port,
          std::optional<std::uint8_t> at, int nth)
      : controller_(controller), port_(port), at_(at), nth_(nth) {}

  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    if ((!at_ || byte == *at_) && ++seen_ == nth_) return port_.set_gone(kReason);
    controller_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    return controller_.Transmit(into, now_ms);
  }

 private:
  platform::SerialPeer& controller_;
  platform::LoopbackSerialPort& port_;
  std::optional<std::uint8_t> at_;
  int nth_;
  int seen_ = 0;
};

class QtctlRig : public testing_support::ScratchFolder {
 public:
  QtctlRig() { clock.set_wait_budget_ms(24 * 3600 * 1000ull); }

  // The controller of the model, with the faults as qtsim's --fault spells them.
  sim::Engine& StartController(char address_char, const std::vector<std::string>& faults = {}) {
    sim::Options options;
    options.address_char = address_char;
    for (const std::string& text : faults) {
      std::string error;
      const auto fault = sim::ParseFault(text, &error);
      EXPECT_TRUE(fault) << error;
      if (fault) options.faults.push_back(*fault);
    }
    engine = std::make_unique<sim::Engine>(options);
    port.set_peer(engine.get());
    return *engine;
  }

  // The line to the controller goes away at that byte; see LineCut.
  void CutLineAt(std::optional<std::uint8_t> at, int nth = 1) {
    cut = std::make_unique<LineCut>(*engine, port, at, nth);
    port.set_peer(cut.get());
  }

  // qtctl with these arguments; its standard output and error are in out and err.
  int Qtctl(std::vector<std::string> args) {
    out.str({});
    err.str({});
    Services services{out,
                      err,
                      clock,
                      *fonts,
                      [this](const base::CommonOptions&, char) -> base::Result<platform::SerialPort*> {
                        ++ports_made;
                        if (!port_failure.empty()) return base::Failure{port_failure};
                        return &port;
                      },
                      FixedTime};
    return RunQtctl(std::move(args), services);
  }

  std::string File(const std::string& name) const { return (path() / name).string(); }

  platform::FakeClock clock;
  platform::LoopbackSerialPort port{nullptr, clock};
  std::unique_ptr<sim::Engine> engine;
  std::unique_ptr<LineCut> cut;
  std::ostringstream out, err;
  std::string port_failure;  // the port cannot be had, for this reason
  // The system's console fonts, as the program finds them; a test may hand others.
  platform::ConsoleFonts console_fonts;
  platform::FontSource* fonts = &console_fonts;
  int ports_made = 0;
};

}  // namespace qtctl::testing
