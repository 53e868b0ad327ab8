/*
 * Checks Delay, TimerRead, Beep and Tone by setting a fake clock to a chosen tick, making the call
 * and reading the count afterwards. The fixture supplies clock and terminal, except in one test
 * that opens its own session on a clock which is set back during the wait. Delay and TimerRead
 * share the midnight flag, so several tests start a few ticks before the day ends.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/textkit/kit_fixture.h"
#include "textkit/input.h"

namespace textkit {
namespace {

using platform::kTicksPerDay;
using testing::KitFixture;

// Adding a whole day before the subtraction keeps the difference from going below zero: from
// kTicksPerDay - 5 to 13 gives 18.
class TimerTest : public KitFixture {
 protected:
  // Ticks from start to now, across midnight as well.
  std::uint32_t TicksSince(std::uint32_t start) { return (clock.Ticks() + kTicksPerDay - start) % kTicksPerDay; }
};

// Unit 0 counts seconds, while units 1 and 7 both count ticks. Ten seconds are 182 ticks and not
// 10 x 18, so the conversion must not multiply an already rounded second.
struct DelayCase {
  const char* name;
  int unit;
  unsigned n;
  std::uint32_t ticks;
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class DelayLength : public KitFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayLength, WaitsTheTicksOfItsUnit) {
  const DelayCase& c = GetParam();
  clock.SetTicks(1000);
  Delay(c.unit, c.n);
  EXPECT_EQ(clock.Ticks(), 1000 + c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Units, DelayLength,
    ::testing::Values(DelayCase{"OneSecond", 0, 1, 18}, DelayCase{"TenSeconds", 0, 10, 182},
                      DelayCase{"TwoTicks", 1, 2, 2}, DelayCase{"AnyNonzeroUnitCountsTicks", 7, 9, 9},
                      DelayCase{"NothingToWait", 0, 0, 0}, DelayCase{"TicksNothingToWait", 1, 0, 0},
                      DelayCase{"CountIsSixteenBits", 1, 0x10000, 0}, DelayCase{"CountWrapsToOne", 1, 0x10001, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, DelayAcrossMidnightEndsAtTheSameDistanceAndTakesTheFlag) {
  clock.SetTicks(kTicksPerDay - 5);
  // The count starts again at 0 after five ticks, and the other 13 of the 18 follow.
  Delay(1, 18);
  EXPECT_EQ(clock.Ticks(), 13u);
  std::uint32_t ticks = 0;
  EXPECT_EQ(TimerRead(ticks), 0) << "the delay has taken the midnight flag";
}

// A midnight nobody asked about must not cut short a delay across the next one.
TEST_F(TimerTest, DelayIsNotCutShortByAnOldMidnightFlag) {
  clock.SetTicks(kTicksPerDay - 1);
  clock.AdvanceTicks(3);  // midnight passes, the flag stays set
  clock.SetTicks(kTicksPerDay - 5);
  Delay(1, 18);
  EXPECT_EQ(clock.Ticks(), 13u);
}

// The tick count follows the local clock; when that is set back during a delay, the delay must
// still end at once instead of waiting until the count comes back.
class SetBackOnFirstWait final : public platform::Clock {
 public:
  explicit SetBackOnFirstWait(std::uint32_t back) : back_(back) {}
  std::uint32_t Ticks() override { return inner.Ticks(); }
  bool TakeMidnightFlag() override { return inner.TakeMidnightFlag(); }
  std::uint64_t MonotonicUs() override { return inner.MonotonicUs(); }
  void WaitUs(std::uint64_t max_us) override {
    // The clock moves on the first wait only; zeroing back_ lets later waits run normally.
    if (back_ != 0) inner.SetTicks(inner.Ticks() - back_);
    back_ = 0;
    inner.WaitUs(max_us);
  }
  platform::FakeClock inner;

 private:
  std::uint32_t back_;
};

TEST(DelayOnTheLocalClock, EndsWhenTheClockIsSetBackAnHour) {
  platform::MemoryTerminal terminal;
  // The count falls from 500000 to 434464, so waiting for the old target of 500002 would take over
  // 65000 ticks, about an hour.
  SetBackOnFirstWait clock(65536);
  clock.inner.SetTicks(500000);
  KitSession session(terminal, clock);
  Delay(1, 2);
  EXPECT_LT(clock.inner.waited_ms(), 1000u);
}

TEST_F(TimerTest, TimerReadGivesTheCountAndTheMidnightFlagOnce) {
  clock.SetTicks(kTicksPerDay - 2);
  std::uint32_t ticks = 0;
  EXPECT_EQ(TimerRead(ticks), 0);
  EXPECT_EQ(ticks, kTicksPerDay - 2);
  // The count runs from kTicksPerDay - 2 over midnight to 2. The first read reports this and
  // clears the flag, so the second returns 0.
  clock.AdvanceTicks(4);
  EXPECT_EQ(TimerRead(ticks), 1);
  EXPECT_EQ(ticks, 2u);
  EXPECT_EQ(TimerRead(ticks), 0);
}

TEST_F(TimerTest, BeepSoundsTwoHundredHertzForTwoTicks) {
  clock.SetTicks(300);
  Beep();
  // Beep ends its own sound with a tone of 0.
  EXPECT_EQ(terminal.tones(), (std::vector<unsigned>{200, 0}));
  EXPECT_EQ(TicksSince(300), 2u);
  Tone(440);
  EXPECT_EQ(terminal.tones().back(), 440u);
}

}  // namespace
}  // namespace textkit
