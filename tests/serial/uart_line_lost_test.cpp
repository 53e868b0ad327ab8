// A line that is not there: a device that could not be opened, or one that went away while open.
// The driver's waits then end at once, it says why, and the next exchange opens the device again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "uart_fixture.h"

namespace {

using serial::UART_TIMEOUT;
using serial_test::UartRig;

// The reason handed to the port; the driver must give it back word for word.
constexpr const char* kGone = "/dev/ttyUSB0 is gone: the device hung up";

// The failed open still has to leave its arguments with the driver: the later flush takes none,
// yet must open port 2 at 4800 baud, no parity, 7 data bits and 2 stop bits.
TEST(UartLineLost, AFailedOpenEndsEveryWaitAtOnceUntilAFlushOpensTheDeviceAgain) {
  UartRig rig;
  const std::string why = "/dev/ttyS1 is in use by process 1234 (minicom)";
  rig.port.set_open_failure(why);
  EXPECT_EQ(serial::UartOpen(2, 4800, 'n', 7, 2), 0);
  EXPECT_EQ(serial::UartLineLost(), why);
  EXPECT_EQ(serial::UartPutByte('c'), UART_TIMEOUT);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(rig.clock.waited_ms(), 0u) << "no time-out is waited out for a device that is not there";

  serial::UartFlush();
  EXPECT_EQ(serial::UartLineLost(), why) << "still held";
  EXPECT_EQ(rig.port.open_count(), 0);

  // An empty reason lifts the failure, so the next attempt can succeed.
  rig.port.set_open_failure({});
  serial::UartFlush();
  EXPECT_TRUE(serial::UartLineLost().empty());
  ASSERT_EQ(rig.port.open_count(), 1);
  EXPECT_EQ(rig.port.opened_port(), 2);
  EXPECT_EQ(rig.port.settings().baud, 4800);
  EXPECT_EQ(rig.port.settings().parity, platform::Parity::None);
  EXPECT_EQ(rig.port.settings().data_bits, 7);
  EXPECT_EQ(rig.port.settings().stop_bits, 2);
  // The peer does not echo by itself, so the one 'c' is scheduled by hand. It is still there for
  // the read after the write, which shows that sending a byte does not consume received ones.
  rig.peer.SendAt(0, {'c'});
  EXPECT_EQ(serial::UartPutByte('c'), 'c');
  EXPECT_EQ(serial::UartGetByte(), 'c');
}

// Whichever operation meets the line first after it went.
struct Meeting {
  const char* name;
  // A plain function pointer: a lambda fits only if it captures nothing, as the one that supplies
  // the byte to send.
  std::uint16_t (*operation)();
  std::uint16_t result;
};
void PrintTo(const Meeting& m, std::ostream* os) { *os << m.name; }

class UartLineGone : public ::testing::TestWithParam<Meeting> {};

TEST_P(UartLineGone, EndsTheWaitAtOnceReleasesTheDeviceAndDropsWhatCameBefore) {
  UartRig rig;
  serial_test::OpenDefault();
  rig.peer.SendAt(0, {'1', '2'});
  // Both bytes must be counted before the line goes, or the count of 0 further down would not show
  // that they were dropped.
  ASSERT_EQ(serial::UartRxCount(), 2);
  rig.port.set_gone(kGone);

  // For the read this means a time-out although '1' was waiting: received bytes do not outlive the
  // line.
  EXPECT_EQ(GetParam().operation(), GetParam().result);
  EXPECT_EQ(serial::UartLineLost(), kGone);
  EXPECT_FALSE(rig.port.IsOpen()) << "the device is released, so that it can come back";
  EXPECT_EQ(serial::UartRxCount(), 0);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(serial::UartPutByte('c'), UART_TIMEOUT);
  EXPECT_TRUE(rig.peer.received.empty());
  EXPECT_EQ(rig.clock.waited_ms(), 0u);

  // The count of 2 is the first open and this one; the failed calls above must not have opened the
  // device themselves.
  EXPECT_EQ(serial::UartReconnect(), 1);
  EXPECT_TRUE(serial::UartLineLost().empty());
  EXPECT_EQ(rig.port.open_count(), 2);
  rig.peer.SendAt(0, {'3'});
  EXPECT_EQ(serial::UartGetByte(), '3');
}

INSTANTIATE_TEST_SUITE_P(Operations, UartLineGone,
                         ::testing::Values(Meeting{"GetByte", &serial::UartGetByte, UART_TIMEOUT},
                                           Meeting{"PutByte", [] { return serial::UartPutByte('c'); },
                                                   UART_TIMEOUT},
                                           Meeting{"RxCount", &serial::UartRxCount, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count makes the driver notice the loss, and closing then clears the reason. After that
// neither a flush nor a reconnect may open the device: the open count stays at 1, though the
// reconnect still reports 1 because nothing is lost.
TEST(UartLineLost, APortClosedOnPurposeIsNotLostAndNotOpenedBehindTheProgramsBack) {
  UartRig rig;
  serial_test::OpenDefault();
  rig.port.set_gone(kGone);
  EXPECT_EQ(serial::UartRxCount(), 0);
  ASSERT_EQ(serial::UartLineLost(), kGone);
  serial::UartClose();
  EXPECT_TRUE(serial::UartLineLost().empty());
  serial::UartFlush();
  EXPECT_EQ(serial::UartReconnect(), 1);
  EXPECT_EQ(rig.port.open_count(), 1);
  EXPECT_FALSE(rig.port.IsOpen());
}

}  // namespace
