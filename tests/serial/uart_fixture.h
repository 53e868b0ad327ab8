#pragma once
// A UART driver session on a loopback port whose peer sends what the test schedules.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "serial/uart.h"

namespace serial_test {

class ScheduledPeer final : public platform::SerialPeer {
 public:
  void SendAt(std::uint64_t due_ms, std::vector<std::uint8_t> bytes) {
    for (std::uint8_t byte : bytes) pending_.push_back({due_ms, byte});
  }
  void Receive(std::uint8_t byte, std::uint64_t) override { received.push_back(byte); }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    std::size_t n = 0;
    while (n < into.size() && !pending_.empty() && pending_.front().due_ms <= now_ms) {
      into[n++] = pending_.front().byte;
      pending_.pop_front();
    }
    return n;
  }

  std::vector<std::uint8_t> received;

 private:
  struct Due {
    std::uint64_t due_ms;
    std::uint8_t byte;
  };
  std::deque<Due> pending_;
};

// Elapsed ticks between two readings of the tick count, across midnight as well.
inline std::uint32_t TicksBetween(std::uint32_t start, std::uint32_t end) {
  return (end + platform::kTicksPerDay - start) % platform::kTicksPerDay;
}

// Everything one driver session needs; the fake clock gives up after a minute of waiting.
struct UartRig {
  explicit UartRig(std::size_t capacity = serial::kToolReceiveCapacity)
      : port(&peer, clock), session(port, clock, capacity) {
    clock.set_wait_budget_ms(60'000);
  }

  platform::FakeClock clock;
  ScheduledPeer peer;
  platform::LoopbackSerialPort port;
  serial::UartSession session;
};

inline void OpenDefault() { ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1); }

}  // namespace serial_test
