#include <gtest/gtest.h>

#include <ostream>

#include "serial/tick_timeout.h"
#include "uart_fixture.h"

namespace {

using serial::UART_TIMEOUT;
using serial_test::TicksBetween;
using serial_test::UartRig;

TEST(TimeoutLimitTicks, TruncatesTenthsTimesTheTickRate) {
  struct Case {
    std::uint16_t tenths;
    std::uint32_t limit;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{10, 18}, Case{20, 36}, Case{30, 54}, Case{40, 72},
                       Case{1000, 1820}})
    EXPECT_EQ(serial::TimeoutLimitTicks(c.tenths), c.limit) << c.tenths;
}

// A wait with nothing to receive or a stuck transmitter lasts one tick more than the limit,
// wherever in the day it starts.
struct WaitCase {
  const char* name;
  std::uint16_t tenths;
  std::uint32_t start_ticks;
  std::uint32_t ticks_waited;
  bool crosses_midnight;
  friend std::ostream& operator<<(std::ostream& out, const WaitCase& c) { return out << c.name; }
};

class TimeoutTicks : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    rig_.clock.SetTicks(GetParam().start_ticks);
    rig_.clock.TakeMidnightFlag();
    serial_test::OpenDefault();
    serial::UartSetTimeout(GetParam().tenths);
  }
  void ExpectWaitedAsLong(std::uint16_t result) {
    EXPECT_EQ(result, UART_TIMEOUT);
    EXPECT_EQ(TicksBetween(GetParam().start_ticks, rig_.clock.Ticks()), GetParam().ticks_waited);
    EXPECT_EQ(rig_.clock.TakeMidnightFlag(), GetParam().crosses_midnight);
  }
  UartRig rig_;
};

TEST_P(TimeoutTicks, GetByteWithNothingReceived) { ExpectWaitedAsLong(serial::UartGetByte()); }

TEST_P(TimeoutTicks, PutByteWithTheTransmitterStuck) {
  rig_.port.set_transmitter_stuck(true);
  ExpectWaitedAsLong(serial::UartPutByte('c'));
  EXPECT_TRUE(rig_.port.written().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Waits, TimeoutTicks,
    ::testing::Values(WaitCase{"Tool20", 20, 1000, 37, false}, WaitCase{"Tool10", 10, 1000, 19, false},
                      WaitCase{"Recorder40", 40, 500000, 73, false},
                      WaitCase{"Zero", 0, 77, 1, false},
                      WaitCase{"Tool20AcrossMidnight", 20, platform::kTicksPerDay - 10, 37, true},
                      WaitCase{"Tool10AcrossMidnight", 10, platform::kTicksPerDay - 1, 19, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UartSessionTimeout, StartsAtTenTenthsUnlessTheProgramSaysOtherwise) {
  {
    UartRig rig;
    serial_test::OpenDefault();
    const std::uint32_t start = rig.clock.Ticks();
    EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
    EXPECT_EQ(TicksBetween(start, rig.clock.Ticks()), 19u);
  }
  platform::FakeClock clock;
  serial_test::ScheduledPeer peer;
  platform::LoopbackSerialPort port(&peer, clock);
  serial::UartSession recorder(port, clock, serial::kRecorderReceiveCapacity, 30);
  serial_test::OpenDefault();
  const std::uint32_t start = clock.Ticks();
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(TicksBetween(start, clock.Ticks()), 55u);
}

// Counts the waits, so that a driver that spins instead of idling shows.
class CountingClock final : public platform::Clock {
 public:
  std::uint32_t Ticks() override { return inner.Ticks(); }
  bool TakeMidnightFlag() override { return inner.TakeMidnightFlag(); }
  std::uint64_t MonotonicMs() override { return inner.MonotonicMs(); }
  void Wait(int max_ms) override {
    ++waits;
    inner.Wait(max_ms);
  }
  platform::FakeClock inner;
  int waits = 0;
};

TEST(UartWaiting, IdlesAboutOnceATickInsteadOfSpinning) {
  CountingClock clock;
  serial_test::ScheduledPeer peer;
  platform::LoopbackSerialPort port(&peer, clock);
  serial::UartSession session(port, clock, serial::kToolReceiveCapacity);
  serial_test::OpenDefault();
  serial::UartSetTimeout(20);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_GE(clock.waits, 37);
  EXPECT_LE(clock.waits, 40);
}

TEST(UartWaiting, AByteThatArrivesDuringTheWaitEndsItEarly) {
  UartRig rig;
  serial_test::OpenDefault();
  serial::UartSetTimeout(20);
  rig.peer.SendAt(rig.clock.MonotonicMs() + 500, {'K'});
  EXPECT_EQ(serial::UartGetByte(), 'K');
  EXPECT_GE(rig.clock.MonotonicMs(), 500u);
  EXPECT_LT(rig.clock.MonotonicMs(), 560u);
}

}  // namespace
