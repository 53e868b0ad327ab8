#include "platform/clock/real_clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

namespace platform {
namespace {

using SteadyClock = std::chrono::steady_clock;

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int read_end() const { return fds_[0]; }
  void Put() const { ASSERT_EQ(write(fds_[1], "x", 1), 1); }

 private:
  int fds_[2] = {-1, -1};
};

TEST(TicksAt, CountsEighteenPointTwoTicksASecondUpToTheLastTickOfTheDay) {
  struct Case {
    std::uint64_t us_since_midnight;
    std::uint32_t ticks;
  };
  for (const Case c : {Case{0, 0}, Case{54'925, 0}, Case{54'926, 1}, Case{1'000'000, 18},
                       Case{3'600'000'000, 65543}, Case{86'399'999'999, kTicksPerDay - 1}})
    EXPECT_EQ(TicksAt(c.us_since_midnight), c.ticks) << c.us_since_midnight;
}

TEST(RealClockDay, RaisesTheMidnightFlagOnceWhenTheLocalDateChanges) {
  LocalInstant now{100, 86'399'000'000};
  RealClock clock([&] { return now; });
  EXPECT_FALSE(clock.TakeMidnightFlag());
  now = {101, 5'000'000};
  EXPECT_EQ(clock.Ticks(), 91u);
  EXPECT_TRUE(clock.TakeMidnightFlag());
  EXPECT_FALSE(clock.TakeMidnightFlag());
}

// The screen is shown at every wait, a look without sleeping as well: a transfer whose answers all
// come while the driver watches for them never sleeps, and its window must still appear.
TEST(RealClockWait, ShowsTheScreenAtEveryWaitALookWithoutSleepingToo) {
  RealClock clock;
  int shown = 0;
  clock.SetBeforeWait([&] { ++shown; });
  clock.WaitUs(0);
  clock.WaitUs(10);
  EXPECT_EQ(shown, 2);
}

TEST(RealClockWait, InputOnAWatchedDescriptorEndsTheWaitAtOnce) {
  Pipe pipe;
  RealClock clock;
  clock.SetWatchedDescriptors([&](std::vector<int>& fds) { fds.push_back(pipe.read_end()); });
  pipe.Put();
  const auto begin = SteadyClock::now();
  clock.WaitUs(10'000'000);
  EXPECT_LT(SteadyClock::now() - begin, std::chrono::seconds(5));
}

TEST(RealClockWait, WithoutInputLastsAtLeastItsTime) {
  Pipe pipe;
  RealClock clock;
  clock.SetWatchedDescriptors([&](std::vector<int>& fds) { fds.push_back(pipe.read_end()); });
  const std::uint64_t begin = clock.MonotonicUs();
  clock.WaitUs(2'500);
  EXPECT_GE(clock.MonotonicUs() - begin, 2'500u);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A window without a descriptor: its pump must run all through a long wait, and input it takes
// in ends the wait as a descriptor's would.
TEST(RealClockPump, RunsAtLeastEverySliceWhileAWaitSleepsAndItsInputEndsTheWait) {
  RealClock clock;
  int pumps = 0;
  clock.SetPump([&] { return ++pumps == 6; }, 10'000);
  const auto start = SteadyClock::now();
  clock.WaitUs(5'000'000);
  const auto waited = SteadyClock::now() - start;
  EXPECT_EQ(pumps, 6);
  EXPECT_GE(waited, std::chrono::milliseconds(45));
  EXPECT_LT(waited, std::chrono::milliseconds(1000));

  pumps = 0;
  clock.SetPump(
      [&] {
        ++pumps;
        return false;
      },
      10'000);
  clock.WaitUs(60'000);
  EXPECT_GE(pumps, 6) << "a pump at the start and one after each 10 ms slice";
  EXPECT_LE(pumps, 8);
}

}  // namespace
}  // namespace platform
