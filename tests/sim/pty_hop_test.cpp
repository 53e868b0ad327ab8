// Measuring the pseudo-terminal's own hop on a real pair.
#include "sim/pty_hop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace sim {
namespace {

// Waits up to a second for one byte, so a missing byte fails the comparison instead of blocking
// the test. A poll woken by a hang-up still gives nullopt, as the read then yields no byte.
std::optional<char> ReadOne(int fd) {
  pollfd readable{fd, POLLIN, 0};
  char c = 0;
  if (poll(&readable, 1, 1000) != 1 || read(fd, &c, 1) != 1) return std::nullopt;
  return c;
}

TEST(PtyHopTest, BothHopsAreMeasuredWithinTheCapAndNoMeasuringByteIsLeft) {
  auto opened = platform::RealPty::Open();
  ASSERT_TRUE(opened) << opened.error();
  platform::RealPty* pty = opened->get();
  const PtyHop hop = MeasurePtyHop(*pty);
  EXPECT_GT(hop.in, LineTime::zero());
  EXPECT_LE(hop.in, kLongestPtyHop);
  EXPECT_GT(hop.out, LineTime::zero());
  EXPECT_LE(hop.out, kLongestPtyHop);

  // The first byte each side reads afterwards is the one written afterwards.
  ASSERT_EQ(write(pty->slave_fd(), "A", 1), 1);
  // A measuring byte left in this direction would be read here in place of the 'A'.
  EXPECT_EQ(ReadOne(pty->master_fd()), 'A');
  ASSERT_EQ(write(pty->master_fd(), "B", 1), 1);
  EXPECT_EQ(ReadOne(pty->slave_fd()), 'B');
}

TEST(PtyHopTest, WithoutItsOwnSlaveThePairIsNotMeasured) {
  auto opened = platform::RealPty::Open();
  ASSERT_TRUE(opened) << opened.error();
  platform::RealPty* pty = opened->get();
  // With the pair's own slave end given up, both hops must come back as zero.
  pty->ReleaseSlave();
  const PtyHop hop = MeasurePtyHop(*pty);
  EXPECT_EQ(hop.in, LineTime::zero());
  EXPECT_EQ(hop.out, LineTime::zero());
}

}  // namespace
}  // namespace sim
