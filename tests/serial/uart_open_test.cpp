/*
 * Checks when the driver opens and closes its device, and what its functions do without a session.
 * They are free functions that work on whichever session object is alive, so the tests steer them
 * by the scope of that object: leaving the block ends the session, and calls after it must find
 * none of its state.
 */
#include <gtest/gtest.h>

#include <string>

#include "uart_fixture.h"

namespace {

using serial::UART_TIMEOUT;

// Counts what the driver asks of the device.
class CountingPort final : public platform::SerialPort {
 public:
  base::Result<platform::OpenedLine> Open(int, const platform::LineSettings&) override {
    ++opens;
    open = true;
    return platform::OpenedLine{};
  }
  void Close() override {
    // Counts each call, even on a closed port, so a needless close by the driver shows up.
    ++closes;
    open = false;
  }
  bool IsOpen() const override { return open; }
  std::size_t Read(std::span<std::uint8_t>) override { return 0; }
  bool Write(std::uint8_t) override { return open; }
  void DiscardInput() override {}
  const std::string& GoneReason() const override { return gone; }

  int opens = 0;
  int closes = 0;
  bool open = false;
  std::string gone;
};

TEST(UartClose, ActsOnlyOnAnOpenPort) {
  platform::FakeClock clock;
  CountingPort port;
  {
    // The inner block ends the session while the port still exists, so its last close can be
    // counted.
    serial::UartSession session(port, clock, serial::kToolReceiveCapacity);
    serial::UartClose();
    EXPECT_EQ(port.closes, 0);
    ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1);
    serial::UartClose();
    serial::UartClose();
    EXPECT_EQ(port.closes, 1);
    // A second open without a close between releases the device first.
    ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1);
    ASSERT_EQ(serial::UartOpen(2, 9600, 'e', 8, 1), 1);
    EXPECT_EQ(port.closes, 2);
  }
  EXPECT_EQ(port.closes, 3) << "the session closes what is still open";
  EXPECT_FALSE(port.open);
}

// Needs no session alive, so an earlier test must not leave one behind.
TEST(UartWithoutSession, DoesNothingAndTimesOut) {
  serial::UartClose();
  EXPECT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 0);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(serial::UartPutByte('c'), UART_TIMEOUT);
  EXPECT_EQ(serial::UartRxCount(), 0);
  EXPECT_TRUE(serial::UartLineLost().empty());
}

TEST(UartSession, EachSessionStartsFresh) {
  {
    serial_test::UartRig first;
    serial_test::OpenDefault();
    first.peer.SendAt(0, {1, 2, 3});
    ASSERT_EQ(serial::UartRxCount(), 3);
    serial::UartSetTimeout(40);
  }
  serial_test::UartRig second;
  serial_test::OpenDefault();
  EXPECT_EQ(serial::UartRxCount(), 0);
  // The wait must take 19 ticks, which shows that the time-out set to 40 ended with the first
  // session.
  const std::uint32_t start = second.clock.Ticks();
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(serial_test::TicksBetween(start, second.clock.Ticks()), 19u);
}

}  // namespace
