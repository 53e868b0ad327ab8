// The simulator's line at --line-speed over a real pseudo-terminal: never faster than 9600 baud 8E1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "sim/child_simulator.h"
#include "sim/line_pacing.h"
#include "sim/pty_hop.h"

namespace sim {
namespace {

constexpr int kAnswerWaitMs = 3000;
constexpr int kRampReplyLength = 47;  // version and ramp record

class RawLine {
 public:
  explicit RawLine(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {
    termios raw{};
    tcgetattr(fd_, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd_, TCSANOW, &raw);
  }
  ~RawLine() { close(fd_); }
  bool is_open() const { return fd_ >= 0; }
  bool Put(char c) {
    put_at_ = std::chrono::steady_clock::now();
    return write(fd_, &c, 1) == 1;
  }
  // The answer to the last Put; the shortest time from a Put to its answer is kept.
  std::optional<char> Get() {
    char c = 0;
    pollfd readable{fd_, POLLIN, 0};
    if (poll(&readable, 1, kAnswerWaitMs) != 1 || read(fd_, &c, 1) != 1) return std::nullopt;
    shortest_answer_ = std::min(shortest_answer_, std::chrono::steady_clock::now() - put_at_);
    return c;
  }
  std::chrono::steady_clock::duration shortest_answer() const { return shortest_answer_; }

 private:
  int fd_;
  std::chrono::steady_clock::time_point put_at_;
  std::chrono::steady_clock::duration shortest_answer_ = std::chrono::steady_clock::duration::max();
};

// The ramp request: every character goes one way and its answer or echo the other, so each costs
// two character times at least; 2 for the address and request letter, and one per reply character.
// No single answer may come sooner either. The simulator takes the pseudo-terminal's own hop off each
// way, as it measured it when it started; on a loaded machine that measure can come out longer than
// a later hop, so a trip may be short by at most the longest hop it ever takes off, each way.
TEST(HostLineSpeedTest, ARampRequestTakesAtLeastTwoCharacterTimesPerEchoedCharacter) {
  Options options;
  options.line_speed = true;
  auto started = ChildSimulator::Start(options);
  ASSERT_TRUE(started) << started.error();
  ChildSimulator* child = started->get();
  RawLine line(child->device_path());
  ASSERT_TRUE(line.is_open());

  const auto begin = std::chrono::steady_clock::now();
  ASSERT_TRUE(line.Put('c'));
  ASSERT_EQ(line.Get(), 'c');
  ASSERT_TRUE(line.Put('r'));
  ASSERT_EQ(line.Get(), 'R');
  ASSERT_TRUE(line.Put('R'));
  for (int index = 0; index < kRampReplyLength; ++index) {
    const auto reply = line.Get();
    ASSERT_TRUE(reply) << "reply character " << index;
    if (index + 1 < kRampReplyLength) {
      ASSERT_TRUE(line.Put(*reply));
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  constexpr auto kShortestTrip = 2 * kCharacterTime - 2 * kLongestPtyHop;
  EXPECT_GE(elapsed, (2 + kRampReplyLength) * kShortestTrip);
  EXPECT_GE(line.shortest_answer(), kShortestTrip);
}

}  // namespace
}  // namespace sim
