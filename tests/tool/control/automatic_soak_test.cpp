// The automatic run for hours of simulated time against the simulator's engine, with a lost
// acknowledgement every few minutes: every fault is shown in its box, the next run goes on from
// there, nothing gets stuck, and the heap in use ends as it was after the first fault. The test
// suite runs a quarter of an hour; SOAK_MINUTES sets the length (make soak: 8 hours).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/serial/serial_peer.h"
#include "serial/uart.h"
#include "tests/soak_support.h"
#include "tests/tool/control/control_fixture.h"
#include "textkit/input.h"
#include "tool/control/control_automatic.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

using namespace platform::keys;
using testing_support::HeapInUse;

constexpr std::uint64_t kMinute = testing_support::kMinuteMs;
constexpr std::uint64_t kFaultEvery = 4 * kMinute;
constexpr std::uint64_t kSilence = 500;  // the acknowledgement is lost, what comes later is not

std::uint64_t SoakMs() { return testing_support::SoakMs(15); }

// The engine behind a line that, every few minutes, swallows what the controller sends in the
// moment after a move command: the acknowledgement is lost.
class LossyLine final : public platform::SerialPeer {
 public:
  LossyLine(platform::SerialPeer& controller, std::uint64_t faults_until)
      : controller_(controller), faults_until_(faults_until) {}

  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    const bool move = byte == protocol::CMD_MOVE_LEFT || byte == protocol::CMD_MOVE_RIGHT ||
                      byte == protocol::CMD_MOVE_DIRECT;
    if (move && now_ms >= next_fault_ && now_ms < faults_until_) {
      silent_until_ = now_ms + kSilence;
      next_fault_ = now_ms + kFaultEvery;
      ++faults;
      awaiting_recovery = true;
    }
    if (byte == protocol::CMD_READ_DIGIT3) {
      ++cycles;
      if (awaiting_recovery) ++recovered;
      awaiting_recovery = false;
    }
    controller_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    const std::size_t n = controller_.Transmit(into, now_ms);
    return now_ms < silent_until_ ? 0 : n;
  }

  int faults = 0, recovered = 0, cycles = 0;
  bool awaiting_recovery = false;

 private:
  platform::SerialPeer& controller_;
  std::uint64_t faults_until_;
  std::uint64_t next_fault_ = kFaultEvery;
  std::uint64_t silent_until_ = 0;
};

class AutomaticSoakTest : public testing::ControlFixture {
 protected:
  bool ErrorBoxShown() const {
    for (int row = 0; row < 25; ++row)
      if (terminal.Row(row).find(kControlTexts().no_ack) != std::string::npos) return true;
    return false;
  }
  // Answers the run's pause box with one second.
  void TypeOneSecondPause() { Type({'1', KEY_ENTER}); }

  // Watches the screen for as long as the soak lasts: confirms each error box and answers the
  // pause box of the run that follows; at the end stops the run with a key. One watch that never
  // ends, so that the test's own bookkeeping does not grow.
  void Watch(std::uint64_t end_ms) {
    When(
        [this, end_ms] {
          if (ErrorBoxShown()) {
            ++boxes;
            Type({KEY_ENTER, '1', KEY_ENTER});
          } else if (clock.MonotonicMs() >= end_ms) {
            Type({'x'});
          }
          return false;
        },
        [] {});
  }

  int boxes = 0;
};

TEST_F(AutomaticSoakTest, FaultsEveryFewMinutesAreShownAndRecoveredWithTheHeapFlat) {
  StartEngine();
  clock.set_wait_budget_ms(SoakMs() + 10 * kMinute);  // a run that gets stuck fails the test
  const std::uint64_t start = clock.MonotonicMs();
  const std::uint64_t end = start + SoakMs();
  LossyLine lossy(*engine, end - 3 * kMinute);
  port.set_peer(&lossy);         // past the fixture's recording of every byte, which would grow
  port.set_keep_written(false);  // the port's own copy of every byte too
  const textkit::ScopedWindow window = ControlScreenBuild();
  serial::UartFlush();
  ASSERT_EQ(PositionCountQuery(), 1);
  TypeOneSecondPause();
  Watch(end);

  std::size_t heap_after_first_fault = 0;
  int runs = 0;
  while (clock.MonotonicMs() < end) {
    ControlAutomaticRun();
    ++runs;
    ASSERT_LE(runs, lossy.faults + 1) << "a run ended without a fault";
    if (runs == 1) heap_after_first_fault = HeapInUse();
  }
  const std::size_t heap_at_end = HeapInUse();
  port.set_peer(&line);

  EXPECT_GE(lossy.faults, static_cast<int>(SoakMs() / kFaultEvery) - 2);
  EXPECT_EQ(boxes, lossy.faults) << "every lost acknowledgement is shown";
  EXPECT_EQ(lossy.recovered, lossy.faults) << "after every fault the next run completes a cycle";
  EXPECT_EQ(runs, lossy.faults + 1) << "the runs end by their faults and the last by the key";
  EXPECT_GT(lossy.cycles, static_cast<int>(SoakMs() / 10'000)) << "cycles of a few seconds each";
  EXPECT_FALSE(Control().automatic_active);
  // By the end of the first run every buffer of the screen, the line and the run has its size;
  // what still differs from one run to the next is the simulated controller's curve of its last
  // move, sized by that move. Over 8 hours (120 runs) the heap in use after a run stayed within
  // 164,106..167,460 bytes, without a trend. The limit is twice that spread, and well below what a
  // few bytes kept per cycle add over the long run (the port's copy of every byte written: 67 KB).
  EXPECT_LT(heap_at_end, heap_after_first_fault + 8 * 1024) << "heap in use grew over the run";
}

}  // namespace
}  // namespace tool
