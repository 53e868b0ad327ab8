#pragma once
// What the acquisition tests share: a recorder's UART session on a loopback line to a peer, the
// feedback that records what the receive shows, the two builds' data, and curve frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "controller/acquisition_profile.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "protocol/curve_frame.h"
#include "recorder/acquisition/receive_feedback.h"
#include "serial/uart.h"
#include "tests/controller/curve_frames.h"

namespace recorder::acquisition::testing {

using namespace controller::testing;  // the curve frames

inline constexpr controller::AcquisitionProfile kQtam{'c', controller::LagFormula::CommandMinusPosition};
inline constexpr controller::AcquisitionProfile kQtem{'d', controller::LagFormula::TargetMinusPosition};

// Every step of the receive's dialog as a line of text (UTF-8): "open|…|…", "computing|…|…",
// "close", "box|line 1|line 2|line 3|button".
class RecordingFeedback final : public ReceiveFeedback {
 public:
  void OpenProgressWindow(std::string_view line_1, std::string_view line_2) override {
    calls.push_back("open|" + Text(line_1) + "|" + Text(line_2));
  }
  void ShowComputingLines(std::string_view line_1, std::string_view line_2) override {
    calls.push_back("computing|" + Text(line_1) + "|" + Text(line_2));
  }
  void CloseProgressWindow() override { calls.push_back("close"); }
  void ShowFailureBox(const FailureBox& box) override {
    calls.push_back("box|" + Text(box.lines[0]) + "|" + Text(box.lines[1]) + "|" + Text(box.lines[2]) + "|" +
                    Text(box.button));
  }

  std::vector<std::string> calls;

 private:
  static std::string Text(std::string_view cp437) { return base::Cp437ToUtf8(cp437); }
};

// The adapter between the PC and `controller`, pulled out once the PC has sent `after` bytes and
// the controller has been silent for a tenth of a second since: the line is then gone.
class PulledAdapter final : public platform::SerialPeer {
 public:
  PulledAdapter(platform::SerialPeer& controller, platform::LoopbackSerialPort& port, std::size_t after)
      : controller_(controller), port_(port), after_(after) {}
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    ++sent_;
    silent_since_ms_ = now_ms;
    controller_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    const std::size_t n = controller_.Transmit(into, now_ms);
    if (n > 0) silent_since_ms_ = now_ms;
    if (n == 0 && sent_ >= after_ && now_ms >= silent_since_ms_ + kSilenceMs) port_.set_gone(kGoneReason);
    return n;
  }

  static constexpr const char* kGoneReason = "/dev/ttyUSB0 is gone: the device hung up";

 private:
  static constexpr std::uint64_t kSilenceMs = 100;

  platform::SerialPeer& controller_;
  platform::LoopbackSerialPort& port_;
  std::size_t after_;
  std::size_t sent_ = 0;
  std::uint64_t silent_since_ms_ = 0;
};

// The recorder's driver on a loopback line to `peer`, opened as at start-up (4.0 s time-out).
class LineRig {
 public:
  explicit LineRig(platform::SerialPeer& peer)
      : port_(&peer, clock), session_(port_, clock, serial::kRecorderReceiveCapacity, 30) {
    clock.set_wait_budget_ms(60'000);
    serial::UartOpen(1, 9600, 'e', 8, 1);
    serial::UartSetTimeout(40);
  }
  void Connect(platform::SerialPeer& peer) { port_.set_peer(&peer); }
  // To `peer` through an adapter that is pulled out after the PC's first `after` bytes.
  void ConnectUntilPulled(platform::SerialPeer& peer, std::size_t after) {
    adapter_ = std::make_unique<PulledAdapter>(peer, port_, after);
    port_.set_peer(adapter_.get());
  }
  platform::LoopbackSerialPort& port() { return port_; }

  platform::FakeClock clock;

 private:
  platform::LoopbackSerialPort port_;
  serial::UartSession session_;
  std::unique_ptr<PulledAdapter> adapter_;
};

}  // namespace recorder::acquisition::testing
