#pragma once
// qtctl run in the test's own process against the simulator's engine on a loopback line, with the
// fake clock: a run of minutes takes no time, and every fault of the simulator can be asked for.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/window/console_fonts.h"
#include "qtctl/context.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/recording_peer.h"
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

// The reason a line cut by CutLineAt gives, as a pulled adapter's.
inline constexpr const char* kCutReason = "/dev/ttyUSB0 is gone: the device reported a hang-up";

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

  // The line to the controller goes away, as a pulled adapter's does, when the PC sends the byte
  // `at` (or any byte, when none is named) for the nth time.
  void CutLineAt(std::optional<std::uint8_t> at, int nth = 1) {
    line.set_inner(engine.get());
    line.OnSent([this, at, nth, seen = 0](std::uint8_t byte) mutable {
      if ((!at || byte == *at) && ++seen == nth) port.set_gone(kCutReason);
    });
    port.set_peer(&line);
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
  testing_support::RecordingPeer line;  // between the port and the controller once the line is cut
  std::ostringstream out, err;
  std::string port_failure;  // the port cannot be had, for this reason
  // The system's console fonts, as the program finds them; a test may hand others.
  platform::ConsoleFonts console_fonts;
  platform::FontSource* fonts = &console_fonts;
  int ports_made = 0;
};

}  // namespace qtctl::testing
