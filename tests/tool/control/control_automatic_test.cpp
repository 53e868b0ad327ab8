// The automatic run against the simulator's engine: the same first cycle in every fresh program,
// the end when no new target can be drawn, the pause counted in ticks that pass.
#include "tool/control/control_automatic.h"

#include <gtest/gtest.h>

#include <optional>

#include "serial/uart.h"
#include "tests/tool/control/control_fixture.h"
#include "textkit/input.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"

namespace tool {
namespace {

using namespace platform::keys;
using namespace protocol;
using testing::Bytes;
using testing::kReadyInPosition;

class AutomaticRunTest : public testing::ControlFixture {
 protected:
  // The screen as the run finds it: built, with the controller's count queried.
  void OpenScreen() {
    window_.emplace(ControlScreenBuild());
    serial::UartFlush();
    PositionCountQuery();
  }
  // Reads what the run left (the release after a press that stopped it), as the screen's loop does.
  void CloseScreen() {
    textkit::Event event;
    do textkit::EventRead(event);
    while (event.code != textkit::EV_NONE);
    window_.reset();
  }
  // Confirms the pause box with a pause of one second.
  void TypeOneSecondPause() {
    Type("1");
    Type({KEY_ENTER});
  }

 private:
  std::optional<textkit::ScopedWindow> window_;
};

// Target 7 of 10 (first draw 346), the direct way (second draw 130), then the actual position; a
// press stops the run in the pause.
TEST_F(AutomaticRunTest, FirstCycleIsTheSameInEveryFreshProgram) {
  std::vector<Bytes> cycles;
  for (int program = 0; program < 2; ++program) {
    Control() = ControlState{};  // as a fresh program starts
    StartEngine();
    OpenScreen();
    const std::size_t from = SentCount();
    TypeOneSecondPause();
    Click(2, 24);
    ControlAutomaticRun();
    cycles.push_back(Sent(from));
    EXPECT_EQ(At(31, 3, 3), "  7");
    EXPECT_EQ(At(31, 5, 3), "  7");
    EXPECT_EQ(engine->model().NearestPosition(), 7);
    EXPECT_FALSE(Control().automatic_active);
    CloseScreen();
  }
  EXPECT_EQ(cycles[0], (Bytes{0x17, CMD_MOVE_DIRECT, CMD_READ_DIGIT1, CMD_READ_DIGIT2, CMD_READ_DIGIT3}));
  EXPECT_EQ(cycles[1], cycles[0]);
}

struct NoTargetCase {
  const char* name;
  std::uint8_t count_digit;  // the count's last digit; the others are '0'
  int previous_target;
};

void PrintTo(const NoTargetCase& c, std::ostream* os) { *os << c.name; }

class NoNewTargetTest : public AutomaticRunTest, public ::testing::WithParamInterface<NoTargetCase> {};

TEST_P(NoNewTargetTest, EndsTheRunWithTheBeep) {
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerQuery('0', '0', '0', GetParam().count_digit, kReadyInPosition);
  Control().previous_automatic_target = static_cast<std::uint16_t>(GetParam().previous_target);
  OpenScreen();
  const std::size_t from = SentCount();
  TypeOneSecondPause();
  ControlAutomaticRun();
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(Sent(from), Bytes{}) << "no target, no move";
  EXPECT_FALSE(Control().automatic_active);
  EXPECT_EQ(RowText(8).find("Sollposition"), std::string::npos) << "the target box is gone";
  CloseScreen();
}

INSTANTIATE_TEST_SUITE_P(Counts, NoNewTargetTest,
                         ::testing::Values(NoTargetCase{"NoPosition", '0', 0},
                                           NoTargetCase{"OnePositionThatWasTheLastTarget", '1', 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutomaticRunTest, NotReadyBeepsAndStartsNothing) {
  sim::Options options;
  options.faults = {{sim::FaultKind::NotReady}};
  StartEngine(options);
  OpenScreen();
  const std::size_t from = SentCount();
  TypeOneSecondPause();
  ControlAutomaticRun();
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(Sent(from), Bytes{});
  EXPECT_EQ(Control().pause_seconds, 1);
  CloseScreen();
}

struct PauseCase {
  const char* name;
  bool stale_midnight_flag;  // the clock passed midnight before the run and nobody looked
  bool pause_across_midnight;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseTest : public AutomaticRunTest, public ::testing::WithParamInterface<PauseCase> {};

// From the last digit read of cycle 1 to the target of cycle 2: 1 s after the read (18 ticks),
// the pause of 1 s (18 ticks), the one digit of target 3 shown for 9 ticks: 45 ticks.
TEST_P(PauseTest, LastsItsTicksWhateverTheMidnightFlagSays) {
  StartEngine();
  if (GetParam().stale_midnight_flag) {
    clock.SetTicks(platform::kTicksPerDay - 10);
    clock.AdvanceTicks(20);
  }
  if (GetParam().pause_across_midnight)
    line.OnSent([&](std::uint8_t byte) {
      if (byte == CMD_READ_DIGIT3) clock.SetTicks(platform::kTicksPerDay - 20);
    });
  OpenScreen();
  const std::size_t from = SentCount();
  TypeOneSecondPause();
  auto targets_sent = [&] {
    int targets = 0;
    for (std::uint8_t byte : Sent(from)) targets += IsTargetDigit(byte);
    return targets;
  };
  When([&] { return targets_sent() == 2; }, [&] { Click(2, 24); });
  ControlAutomaticRun();
  const Bytes sent = Sent(from);
  ASSERT_GE(sent.size(), 6u);
  EXPECT_EQ(sent[4], CMD_READ_DIGIT3);
  EXPECT_EQ(sent[5], 0x13) << "target 3 (draw 10982)";
  const double gap_ticks = static_cast<double>(line.sent()[from + 5].ms - line.sent()[from + 4].ms) *
                           platform::kTicksPerSecond / 1000;
  EXPECT_NEAR(gap_ticks, 45, 1.5);
  CloseScreen();
}

INSTANTIATE_TEST_SUITE_P(Clocks, PauseTest,
                         ::testing::Values(PauseCase{"Plain", false, false},
                                           PauseCase{"StaleMidnightFlag", true, false},
                                           PauseCase{"AcrossMidnight", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key stops the run in its pause; mouse moves do not (a key during a move only beeps: the move
// wait reads it).
TEST_F(AutomaticRunTest, KeyStopsTheRunInItsPauseAndMouseMovesDoNot) {
  StartEngine();
  OpenScreen();
  const std::size_t from = SentCount();
  TypeOneSecondPause();
  When([&] { return Sent(from).size() >= 5; },
       [&] {
         terminal.PushMouse(0, 10, 10);
         terminal.PushMouse(0, 11, 10);
         When([&] { return Sent(from).size() >= 10; }, [&] { Type({'x'}); });
       });
  ControlAutomaticRun();
  const Bytes sent = Sent(from);
  ASSERT_GE(sent.size(), 10u) << "the second cycle ran";
  EXPECT_EQ(sent.size(), 10u) << "and the key ended the run after it";
  EXPECT_FALSE(Control().automatic_active);
  CloseScreen();
}

}  // namespace
}  // namespace tool
