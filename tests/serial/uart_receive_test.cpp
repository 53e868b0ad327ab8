/*
 * Runs the byte-level UART calls against a rig with a scripted peer and a fake clock. The calls
 * name no session, so a test builds its rig first and then opens the line. Bytes travel from the
 * peer through the device into the driver's ring, and the tests check order, counts and the
 * time-out value along that path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "uart_fixture.h"

namespace {

using serial::UART_TIMEOUT;
using serial_test::UartRig;

// The period of 251 matches no power of two, so bytes lost or repeated in a block show: a slip of
// 256 changes the expected value by 5.
std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
  return bytes;
}

TEST(UartGetByte, ANulByteIsZeroAndATimeOutIsFF00) {
  UartRig rig;
  serial_test::OpenDefault();
  rig.peer.SendAt(0, {0x00, 0xFF, 0x41});
  EXPECT_EQ(serial::UartGetByte(), 0x0000);
  EXPECT_EQ(serial::UartGetByte(), 0x00FF);
  EXPECT_EQ(serial::UartGetByte(), 0x0041);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  // The low byte of the time-out value is zero, so a caller that cuts the result to eight bits
  // can't tell it from a received NUL.
  EXPECT_EQ(UART_TIMEOUT & 0xFF, 0);
}

TEST(UartPutByte, HandsTheByteToTheLineAndGivesItBack) {
  UartRig rig;
  serial_test::OpenDefault();
  EXPECT_EQ(serial::UartPutByte(0x00), 0x0000);
  EXPECT_EQ(serial::UartPutByte('c'), 'c');
  EXPECT_EQ(rig.peer.received, (std::vector<std::uint8_t>{0x00, 'c'}));
  EXPECT_EQ(rig.clock.waited_ms(), 0u);
}

// A burst longer than the ring loses nothing: the ring takes `capacity` bytes and the rest waits
// in the device until the reader has made room, whether the burst came in one piece or the
// device kept delivering while the ring was full.
class UartBurst : public ::testing::TestWithParam<std::size_t> {};

TEST_P(UartBurst, ComesOutWholeAndInOrderAlthoughLongerThanTheRing) {
  const std::size_t capacity = GetParam();
  UartRig rig(capacity);
  serial_test::OpenDefault();
  // More than two ring fills, so reading it all has to refill the ring from the device while bytes
  // still wait there.
  const std::vector<std::uint8_t> sent = Pattern(2 * capacity + 905);
  rig.peer.SendAt(0, {sent.begin(), sent.begin() + 100});
  EXPECT_EQ(serial::UartRxCount(), 100);
  rig.peer.SendAt(0, {sent.begin() + 100, sent.end()});
  EXPECT_EQ(serial::UartRxCount(), capacity) << "the ring holds no more than its capacity";
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const std::uint16_t got = serial::UartGetByte();
    ASSERT_EQ(got, sent[i]) << "byte " << i;
  }
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(serial::UartRxCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(ToolAndRecorder, UartBurst,
                         ::testing::Values(serial::kToolReceiveCapacity, serial::kRecorderReceiveCapacity));

TEST(UartRing, WrapsAroundWithoutLosingOrder) {
  UartRig rig(8);
  serial_test::OpenDefault();
  const std::vector<std::uint8_t> sent = Pattern(30);
  std::size_t next = 0;
  // Six groups of 5 pass 30 bytes through a ring of 8; as 5 does not divide 8, the wrap falls at
  // changing places within a group.
  for (std::size_t round = 0; round < 6; ++round) {
    rig.peer.SendAt(0, {sent.begin() + round * 5, sent.begin() + round * 5 + 5});
    for (int i = 0; i < 5; ++i) ASSERT_EQ(serial::UartGetByte(), sent[next++]);
  }
  EXPECT_EQ(serial::UartRxCount(), 0);
}

TEST(UartFlush, DropsTheRingAndWhatTheDeviceStillHolds) {
  UartRig rig;
  serial_test::OpenDefault();
  rig.peer.SendAt(0, {1, 2, 3});
  ASSERT_EQ(serial::UartRxCount(), 3);
  rig.peer.SendAt(0, {4, 5});  // received by the device, not yet taken by the driver
  serial::UartFlush();
  EXPECT_EQ(serial::UartRxCount(), 0);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  // The time-out above moved the clock on, so this byte is sent at the present time; it shows that
  // a flush does not stop later reception.
  rig.peer.SendAt(rig.clock.MonotonicMs(), {6});
  EXPECT_EQ(serial::UartGetByte(), 6);
}

}  // namespace
