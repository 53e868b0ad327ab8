// The move figures of synthetic moves with known answers: one that overshoots, one that never
// settles, one that settles long after its command ended, one that creeps up to its target, an
// empty record, a target of 0 and a target speed of 0.
#include "controller/move_figures.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/controller/curve_frames.h"

namespace controller::testing {
namespace {

constexpr double kMsPerSample = 1.09;  // sample period 1000

// The command rises by 100 a sample (sample period 1000, ramp divisor 10) and reaches the target
// 1000 at sample 10. The position lags it by 100 up to sample 10.
std::vector<std::int32_t> RampThen(std::vector<std::int32_t> rest) {
  std::vector<std::int32_t> positions{0, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
  positions.insert(positions.end(), rest.begin(), rest.end());
  positions.push_back(positions.back());  // the frame's last sample, which the record leaves out
  return positions;
}

struct FigureCase {
  const char* name;
  std::int32_t target;
  std::int16_t target_speed;
  std::vector<std::int32_t> positions;
  double window;
  // Sample indices of the command's end, the arrival and the settling; nothing where absent.
  std::optional<int> command, arrival, settle;
  std::optional<double> overshoot, rms_lag;
  double peak_lag, final_error;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

std::optional<double> Ms(std::optional<int> sample) {
  if (!sample) return std::nullopt;
  return *sample * kMsPerSample;
}

class MoveFiguresTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(MoveFiguresTest, EveryFigureIsTheKnownAnswer) {
  const FigureCase& c = GetParam();
  protocol::CurveHeader header = Header(c.target, 1000, 10);
  header.target_speed = c.target_speed;
  const auto record = Computed(Frame(header, c.positions));
  ASSERT_EQ(record->sample_count, static_cast<int>(c.positions.size()) - 1);
  const MoveFigures f = ComputeMoveFigures(*record, c.window);

  const auto expect = [&](MoveFigure figure, std::optional<double> expected) {
    SCOPED_TRACE(kFigureInfo[figure].name);
    ASSERT_EQ(f[figure].has_value(), expected.has_value());
    if (expected) {
      EXPECT_NEAR(*f[figure], *expected, 0.005);
    }
  };
  expect(FIGURE_COMMAND_MS, Ms(c.command));
  expect(FIGURE_ARRIVAL_MS, Ms(c.arrival));
  expect(FIGURE_SETTLE_MS, Ms(c.settle));
  expect(FIGURE_SETTLE_AFTER_COMMAND_MS, c.command && c.settle
                                             ? std::optional<double>((*c.settle - *c.command) * kMsPerSample)
                                             : std::nullopt);
  EXPECT_EQ(f.settled, c.settle.has_value());
  expect(FIGURE_OVERSHOOT, c.overshoot);
  expect(FIGURE_OVERSHOOT_PERCENT,
         c.overshoot ? std::optional<double>(*c.overshoot * 100 / c.target) : std::nullopt);
  expect(FIGURE_PEAK_LAG, c.peak_lag);
  expect(FIGURE_RMS_LAG, c.rms_lag);
  expect(FIGURE_FINAL_ERROR, c.final_error);
  expect(FIGURE_PEAK_SPEED, record->peak_speed);
  expect(FIGURE_SPEED_RATIO_PERCENT,
         c.target_speed == 0 ? std::nullopt
                             : std::optional<double>(100.0 * record->peak_speed / c.target_speed));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveFiguresTest,
    ::testing::Values(
        // Past the target by 40, back below it by 10, then within 1 of it from sample 15 on.
        FigureCase{"overshoots by 40", 1000, 1500,
                   RampThen({1000, 1040, 1020, 990, 1001, 1000, 1000, 1000, 1000}), 1, 10, 11, 15, 40, 71.45,
                   100, 0},
        FigureCase{"stops 10 short and never settles", 1000, 1500,
                   RampThen({950, 970, 980, 985, 988, 989, 990, 990, 990}), 1, 10, std::nullopt, std::nullopt,
                   0, 72.32, 100, 10},
        // Within the window of 5 from sample 17, seven samples after the command ended.
        FigureCase{"settles long after the command ended", 1000, 1500,
                   RampThen({940, 960, 975, 985, 990, 994, 996, 998, 999}), 5, 10, 17, 17, 0, 72.87, 100, 1},
        FigureCase{"creeps up to its target without overshoot", 1000, 1500,
                   RampThen({950, 980, 990, 995, 997, 998, 999, 999, 1000}), 1, 10, 17, 17, 0, 71.78, 100, 0},
        // The command stands at 0 from the first sample; no direction to overshoot in.
        FigureCase{"target 0", 0, 1500, {0, 3, -2, 1, 0, 0}, 1, 0, 0, 3, std::nullopt, 1.67, 3, 0},
        FigureCase{"target speed 0", 1000, 0,
                   RampThen({1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000}), 1, 10, 11, 11, 0, 70.71,
                   100, 0}));

TEST(MoveFiguresEmptyTest, ARecordWithoutSamplesHasNoFigures) {
  const auto record = MakeCurveRecord(0);  // as a frame without a usable sample leaves it
  const MoveFigures f = ComputeMoveFigures(*record, 3);
  EXPECT_EQ(f.window, 3);
  EXPECT_FALSE(f.settled);
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) EXPECT_FALSE(f.values[i].has_value()) << kFigureInfo[i].name;
}

TEST(MoveFiguresNameTest, EveryFigureIsFoundByItsOwnNameOnly) {
  for (std::size_t i = 0; i < MOVE_FIGURES; ++i) EXPECT_EQ(FigureByName(kFigureInfo[i].name), i);
  EXPECT_EQ(FigureByName("settle"), std::nullopt);
  EXPECT_EQ(FigureByName("Settle_ms"), std::nullopt);
}

}  // namespace
}  // namespace controller::testing
