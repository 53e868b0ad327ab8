/*
 * Steps a fake clock by hand to check milliseconds converted to BIOS ticks, the midnight wrap and
 * the wait limit.
 */
#include "platform/testing/fake_clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(FakeClock, TicksRunAtTheBiosRateAndWrapAtMidnightWithTheFlag) {
  FakeClock clock;
  clock.AdvanceMs(1000);
  EXPECT_EQ(clock.Ticks(), 18u);
  clock.SetTicks(kTicksPerDay - 5);
  EXPECT_EQ(clock.Ticks(), kTicksPerDay - 5);
  EXPECT_FALSE(clock.TakeMidnightFlag());
  clock.AdvanceTicks(18);
  // Five ticks reach midnight and 13 remain; taking the flag clears it.
  EXPECT_EQ(clock.Ticks(), 13u);
  EXPECT_TRUE(clock.TakeMidnightFlag());
  EXPECT_FALSE(clock.TakeMidnightFlag());
}

TEST(FakeClock, WaitingBeyondTheBudgetIsReportedAsAHang) {
  FakeClock clock;
  clock.set_wait_budget_ms(100);
  clock.Wait(60);
  EXPECT_THROW(clock.Wait(60), std::runtime_error);
}

}  // namespace
}  // namespace platform
