/*
 * Checks how long the driver waits and how it spends that time, on a fake clock that the waits
 * themselves move forward. A time-out set in tenths of a second becomes a limit in clock ticks,
 * and the tests compare the ticks passed with that limit, also across midnight. A recording clock
 * then notes the single waits, to tell idling for a tick from looking for a reply without sleep.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "serial/reply_watch.h"
#include "serial/tick_timeout.h"
#include "uart_fixture.h"

namespace {

using serial::UART_TIMEOUT;
using serial_test::TicksBetween;
using serial_test::UartRig;

// At about 18.2 ticks a second, 30 tenths make 54.6 ticks and give 54; rounding would give 55.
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
  // The limit plus one: 20 tenths give a limit of 36, so 37 ticks pass.
  std::uint32_t ticks_waited;
  bool crosses_midnight;
  friend std::ostream& operator<<(std::ostream& out, const WaitCase& c) { return out << c.name; }
};

class TimeoutTicks : public ::testing::TestWithParam<WaitCase> {
 protected:
  void SetUp() override {
    rig_.clock.SetTicks(GetParam().start_ticks);
    // Drops a midnight flag left from before, so that the check after the wait sees only a
    // midnight crossed by the wait itself.
    rig_.clock.TakeMidnightFlag();
    serial_test::OpenDefault();
    serial::UartSetTimeout(GetParam().tenths);
  }
  void ExpectWaitedAsLong(std::uint16_t result) {
    EXPECT_EQ(result, UART_TIMEOUT);
    // The tick count starts again at midnight, so a plain subtraction would not do: 37 ticks from
    // ten before midnight end at tick 27.
    EXPECT_EQ(TicksBetween(GetParam().start_ticks, rig_.clock.Ticks()), GetParam().ticks_waited);
    EXPECT_EQ(rig_.clock.TakeMidnightFlag(), GetParam().crosses_midnight);
  }
  UartRig rig_;
};

TEST_P(TimeoutTicks, GetByteWithNothingReceived) { ExpectWaitedAsLong(serial::UartGetByte()); }

TEST_P(TimeoutTicks, PutByteWithTheTransmitterStuck) {
  rig_.port.set_transmitter_stuck(true);
  ExpectWaitedAsLong(serial::UartPutByte('c'));
  // A byte that timed out must not reach the line later as well.
  EXPECT_TRUE(rig_.port.written().empty());
}

// Covers a zero time-out, which still waits one tick, and starts close enough to midnight that the
// count wraps during the wait.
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
    // The inner block ends this rig before the second session is built, since UartGetByte has no
    // argument to say which session it means.
    UartRig rig;
    serial_test::OpenDefault();
    const std::uint32_t start = rig.clock.Ticks();
    EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
    EXPECT_EQ(TicksBetween(start, rig.clock.Ticks()), 19u);
  }
  platform::FakeClock clock;
  serial_test::ScheduledPeer peer;
  platform::LoopbackSerialPort port(&peer, clock);
  // The last argument sets the starting time-out: 30 tenths give a limit of 54 and so a wait of 55
  // ticks, against 18 and 19 for the default of ten.
  serial::UartSession recorder(port, clock, serial::kRecorderReceiveCapacity, 30);
  serial_test::OpenDefault();
  const std::uint32_t start = clock.Ticks();
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  EXPECT_EQ(TicksBetween(start, clock.Ticks()), 55u);
}

// Records the waits, so that a driver that spins instead of idling shows.
class RecordingClock final : public platform::Clock {
 public:
  // When a wait began and the longest time the driver was ready to sleep, not how long it did
  // sleep.
  struct Wait {
    std::uint64_t at_us;
    std::uint64_t max_us;
  };
  std::uint32_t Ticks() override { return inner.Ticks(); }
  bool TakeMidnightFlag() override { return inner.TakeMidnightFlag(); }
  std::uint64_t MonotonicUs() override { return inner.MonotonicUs(); }
  void WaitUs(std::uint64_t max_us) override {
    // Noted before the inner clock waits, because that wait moves the time on and at_us would then
    // hold its end.
    waits.push_back({inner.MonotonicUs(), max_us});
    inner.WaitUs(max_us);
  }
  platform::FakeClock inner;
  std::vector<Wait> waits;
};

// Members are built in the order of declaration, so the clock and the peer must stand before the
// port and the session that are given them.
struct RecordingRig {
  RecordingRig() : port(&peer, clock), session(port, clock, serial::kToolReceiveCapacity) {}
  RecordingClock clock;
  serial_test::ScheduledPeer peer;
  platform::LoopbackSerialPort port;
  serial::UartSession session;
};

TEST(UartWaiting, IdlesAboutOnceATickInsteadOfSpinning) {
  RecordingRig rig;
  serial_test::OpenDefault();
  serial::UartSetTimeout(20);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  // 20 tenths last 37 ticks, so one wait a tick makes at least 37; the upper bound leaves room for
  // three more, far fewer than a spinning driver would make.
  EXPECT_GE(rig.clock.waits.size(), 37u);
  EXPECT_LE(rig.clock.waits.size(), 40u);
}

// 8E1 has 1 + 8 + 1 + 1 = 11 bits, and 11,000,000 / 9600 = 1145.8 us is cut to 1145. Without
// parity it is 10 bits and 1041 us.
TEST(CharacterTime, CountsStartDataParityAndStopBits) {
  struct Case {
    platform::LineSettings settings;
    std::uint64_t us;
  };
  for (const Case& c : {Case{{9600, platform::Parity::Even, 8, 1}, 1145}, Case{{9600, platform::Parity::None, 8, 1}, 1041},
                        Case{{300, platform::Parity::Odd, 7, 2}, 36666}, Case{{19200, platform::Parity::None, 5, 1}, 364}})
    EXPECT_EQ(serial::CharacterTimeUs(c.settings), c.us) << c.settings.baud << " baud, " << c.settings.data_bits << " bits";
}

// No reply watch is set here, so even the waits right after the sent byte must allow a sleep of a
// millisecond or more.
TEST(UartWaiting, ByDefaultSleepsWhileTheReplyIsDue) {
  RecordingRig rig;
  serial_test::OpenDefault();
  serial::UartSetTimeout(2);
  ASSERT_EQ(serial::UartPutByte('a'), 'a');
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  ASSERT_FALSE(rig.clock.waits.empty());
  for (const auto& wait : rig.clock.waits) EXPECT_GE(wait.max_us, 1000u) << "at " << wait.at_us << " us";
}

// 9600 baud 8E1: a character takes 1145 us; with a watch of three of them after a byte is sent the
// driver looks for the answer without sleeping, then it idles a tick at a time again.
TEST(UartWaiting, AfterASentByteWatchesForTheReplyWithoutSleepingThenIdlesAgain) {
  RecordingRig rig;
  serial::UartSetReplyWatch(3);
  serial_test::OpenDefault();
  serial::UartSetTimeout(2);
  const std::uint64_t sent = rig.clock.MonotonicUs();
  ASSERT_EQ(serial::UartPutByte('a'), 'a');
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);

  std::size_t looks = 0;
  for (const auto& wait : rig.clock.waits) {
    const std::uint64_t since = wait.at_us - sent;
    // Three characters of 1145 us make 3435 us; inside that window a wait of 0 is a look that does
    // not sleep.
    if (since < 3435) {
      EXPECT_EQ(wait.max_us, 0u) << "at " << since << " us";
      ++looks;
    } else if (since >= 3435) {
      EXPECT_GE(wait.max_us, 1000u) << "at " << since << " us";
    }
  }
  // Without this the loop would also pass if no wait had fallen inside the window; the next check
  // makes sure that some came after it.
  EXPECT_GT(looks, 0u);
  EXPECT_GT(rig.clock.waits.back().at_us - sent, 3435u);
}

TEST(UartWaiting, AReplyThatComesDuringTheWatchIsTakenAsItComesAndEndsTheWatch) {
  RecordingRig rig;
  serial::UartSetReplyWatch(3);
  serial_test::OpenDefault();
  serial::UartSetTimeout(2);
  const std::uint64_t sent = rig.clock.MonotonicUs();
  // The peer's schedule is in milliseconds and the clock reading in microseconds. Two milliseconds
  // later lies inside the watch of 3435 us.
  rig.peer.SendAt(sent / 1000 + 2, {'a'});
  ASSERT_EQ(serial::UartPutByte('a'), 'a');
  EXPECT_EQ(serial::UartGetByte(), 'a');
  const std::uint64_t answered = rig.clock.MonotonicUs();
  EXPECT_LE(answered - sent, 2001u);
  EXPECT_EQ(serial::UartGetByte(), UART_TIMEOUT);
  for (const auto& wait : rig.clock.waits) {
    // The answer comes at about 2000 us, so some 1400 us of the watch are left; a zero wait in
    // that rest would mean the watch had outlived its reply.
    if (wait.at_us >= answered) {
      EXPECT_GE(wait.max_us, 1000u) << "looking on after the answer, at " << wait.at_us;
    }
  }
}

TEST(UartWaiting, AByteThatArrivesDuringTheWaitEndsItEarly) {
  UartRig rig;
  serial_test::OpenDefault();
  serial::UartSetTimeout(20);
  rig.peer.SendAt(rig.clock.MonotonicMs() + 500, {'K'});
  EXPECT_EQ(serial::UartGetByte(), 'K');
  EXPECT_GE(rig.clock.MonotonicMs(), 500u);
  // The byte is due at 500 ms and a tick lasts about 55 ms, so the driver may notice it up to one
  // tick late, long before the time-out of two seconds.
  EXPECT_LT(rig.clock.MonotonicMs(), 560u);
}

}  // namespace
