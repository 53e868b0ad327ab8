#include "sim/pty_hop.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTrips = 30;
constexpr int kTripWaitMs = 100;
constexpr std::uint8_t kProbe = 0x55;

// One byte written on `from` and read on `to`: how long it took, or nothing when it did not come.
// Trips straight after each other, the reader still awake: the fastest the pseudo-terminal can be.
// A trip after a quiet spell (the reader asleep, its processor idle) takes tens of microseconds
// more, but a byte on the paced line may come either way, and no echo may come early.
std::optional<LineTime> Trip(int from, int to) {
  const auto written = Clock::now();
  if (write(from, &kProbe, 1) != 1) return std::nullopt;
  pollfd readable{to, POLLIN, 0};
  std::uint8_t byte = 0;
  if (poll(&readable, 1, kTripWaitMs) != 1 || read(to, &byte, 1) != 1) return std::nullopt;
  return std::chrono::duration_cast<LineTime>(Clock::now() - written);
}

LineTime FastestHop(int from, int to) {
  LineTime fastest = kLongestPtyHop;
  for (int trip = 0; trip < kTrips; ++trip) {
    const auto took = Trip(from, to);
    if (!took) return LineTime::zero();
    fastest = std::min(fastest, *took);
  }
  return fastest;
}

// A trip that timed out may still deliver its byte; nothing of the measuring may reach the program.
void Drain(int fd) {
  std::array<std::uint8_t, 64> buffer{};
  pollfd readable{fd, POLLIN, 0};
  while (poll(&readable, 1, 0) == 1 && (readable.revents & POLLIN) &&
         read(fd, buffer.data(), buffer.size()) > 0) {
  }
  tcflush(fd, TCIOFLUSH);
}

}  // namespace

PtyHop MeasurePtyHop(platform::RealPty& pty) {
  if (!pty.holding_slave()) return {};
  const PtyHop hop{FastestHop(pty.slave_fd(), pty.master_fd()), FastestHop(pty.master_fd(), pty.slave_fd())};
  Drain(pty.master_fd());
  Drain(pty.slave_fd());
  return hop;
}

}  // namespace sim
