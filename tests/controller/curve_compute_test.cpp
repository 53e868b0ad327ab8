// The curve computation: header, command step and curve, position, thinning, speed against the
// dense reference, lag, extremes, peaks and margin.
#include "controller/curve_compute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "protocol/digits.h"
#include "tests/controller/curve_frames.h"
#include "tests/controller/dense_spline_reference.h"

namespace controller::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the leading n values so that they can be compared with a plain vector; n must not exceed
// the curve's size.
std::vector<float> First(const CurveArray& curve, std::size_t n) {
  return {curve.begin(), curve.begin() + n};
}

// Overwrites a header field in place with its digits, so the frame keeps its length and the
// samples stay where they are. Four digits carry 16 bits; the target position needs five.
void SetField(Bytes& frame, std::size_t offset, std::uint32_t value, std::size_t width = 4) {
  const std::string digits = protocol::EncodeDigits(value, width);
  std::copy(digits.begin(), digits.end(), frame.begin() + static_cast<std::ptrdiff_t>(offset));
}

TEST(CurveComputeTest, HeaderFieldsAreSigned16BitAndAReceivedSamplePeriodOf0IsKeptAs1) {
  Bytes frame = RampFrame(10);
  SetField(frame, protocol::CURVE_RAMP_DIVISOR, 0xFFFE);
  SetField(frame, protocol::CURVE_KV_FACTOR, 0xFFF6);
  SetField(frame, protocol::CURVE_MAX_SPEED, 0x7FFF);
  SetField(frame, protocol::CURVE_TARGET_SPEED, 0xFFFF);
  SetField(frame, protocol::CURVE_LAG_DISTANCE, 0x8000);
  SetField(frame, protocol::CURVE_SAMPLE_PERIOD, 0);
  // Five digits hold 20 bits, and the result is not sign-extended: 0xFFFFF is read as 1048575. The
  // four-digit fields are signed, so 0xFFFE becomes -2 and 0x8000 becomes -32768.
  SetField(frame, protocol::CURVE_TARGET_POSITION, 0xFFFFF, 5);
  const auto r = Computed(frame);
  EXPECT_EQ(r->ramp_divisor, -2);
  EXPECT_EQ(r->kv_factor, -10.0f);
  EXPECT_EQ(r->max_speed, 32767);
  EXPECT_EQ(r->target_speed, -1);
  EXPECT_EQ(r->lag_distance, -32768.0f);
  EXPECT_EQ(r->sample_period, 1);
  EXPECT_EQ(r->target_position, 1048575.0f);
}

TEST(CurveComputeTest, CommandStepIsTheWholeQuotientOrTheSamplePeriodReducedTo16Bits) {
  struct Case {
    // The quotient is cut toward zero, so 7 / -2 gives -3. A divisor of 0 gives the sample period
    // itself, and -32768 / -1 would be 32768, which wraps to -32768 in 16 bits.
    std::int16_t sample_period, ramp_divisor, step;
  } cases[] = {{300, 1, 300}, {300, 0, 300}, {1000, 3, 333},       {-1000, 3, -333},
               {7, -2, -3},   {0, 5, 0},     {-32768, -1, -32768}, {-32768, 0, -32768}};
  for (const Case& c : cases)
    EXPECT_EQ(CommandStep(c.sample_period, c.ramp_divisor), c.step)
        << c.sample_period << " / " << c.ramp_divisor;
}

// The command rises by the step and stays at the target from the first i >= target / step on,
// through index n.
TEST(CurveComputeTest, CommandCurveRisesByTheStepAndStaysAtTheTarget) {
  // With step 300 and target 1000 the quotient is 3.33, so index 4 is the first at the target.
  // With step 50 it is 20, beyond the record, so index 7 is never filled and stays 0. A negative
  // step makes the quotient negative, which puts the target in from index 1 on.
  struct Case {
    const char* name;
    std::int16_t sample_period, ramp_divisor;
    std::int32_t target;
    std::vector<float> command;  // indices 0 .. n for n = 7
  } cases[] = {
      {"target inside the record", 300, 1, 1000, {0, 300, 600, 900, 1000, 1000, 1000, 1000}},
      {"ramp divisor 0", 250, 0, 1000, {0, 250, 500, 750, 1000, 1000, 1000, 1000}},
      {"target beyond the record", 100, 2, 1000, {0, 50, 100, 150, 200, 250, 300, 0}},
      {"sample period 0", 0, 3, 1000, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"negative step", -600, 2, 1000, {0, 1000, 1000, 1000, 1000, 1000, 1000, 1000}},
      {"target 0 with step 0", 0, 1, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight samples give a count of 7, because the last one of a frame is not counted. The
    // positions are all 0, as only the command matters here.
    const auto r =
        Computed(Frame(Header(c.target, c.sample_period, c.ramp_divisor), std::vector<std::int32_t>(8, 0)));
    ASSERT_EQ(r->sample_count, 7);
    EXPECT_EQ(First(r->command_curve, 8), c.command);
  }
}

TEST(CurveComputeTest, PositionIsTheTargetLessOrPlusTheDistanceBySignAndLagFollowsTheBuild) {
  Bytes frame = Frame(Header(1000), {0, 400, 999, 1000, 1200, 1000});
  // Changes the sign character of the sample at index 4, the 1200, which must still be read as
  // above the target.
  frame[30 + 6 * 4] = 'x';  // any sign but "0" lies above the target
  const auto qtam = Computed(frame, LagFormula::CommandMinusPosition);
  // The same frame under both formulas. At index 1 the command is 300 and the position 400, so one
  // lag is 300 - 400 = -100 and the other 1000 - 400 = 600. They agree at index 4, where the
  // command has reached the target.
  const auto qtem = Computed(frame, LagFormula::TargetMinusPosition);
  EXPECT_EQ(First(qtam->position_curve, 5), (std::vector<float>{0, 400, 999, 1000, 1200}));
  EXPECT_EQ(First(qtam->command_curve, 5), (std::vector<float>{0, 300, 600, 900, 1000}));
  EXPECT_EQ(First(qtam->lag_curve, 5), (std::vector<float>{0, -100, -399, -100, -200}));
  EXPECT_EQ(First(qtem->lag_curve, 5), (std::vector<float>{1000, 600, 1, 0, -200}));
}

TEST(CurveComputeTest, ThinningKeepsAtMost49IntervalsWithTheLastKnotAtN) {
  struct Case {
    // The stride is n / 50 cut to a whole number, but at least 1. For n = 2828 it is 56: the knots
    // run from 0 to 48 × 56 = 2688, and the last interval is stretched to end at 2828.
    int n, stride, intervals;
  } cases[] = {{1, 1, 1},   {7, 1, 7},    {49, 1, 49},  {50, 1, 49},
               {99, 1, 49}, {100, 2, 49}, {149, 2, 49}, {2828, 56, 49}};
  std::vector<float> position(3000);
  // No two positions are equal, so a value taken from the wrong index is noticed.
  for (std::size_t k = 0; k < position.size(); ++k) position[k] = static_cast<float>(3 * k + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const SplinePoints points = ThinPositions(position, c.n);
    ASSERT_EQ(points.x.size(), static_cast<std::size_t>(c.intervals + 1));
    for (int k = 0; k < c.intervals; ++k) {
      EXPECT_EQ(points.x[static_cast<std::size_t>(k)], k * c.stride);
      EXPECT_EQ(points.y[static_cast<std::size_t>(k)], position[static_cast<std::size_t>(k * c.stride)]);
    }
    EXPECT_EQ(points.x.back(), c.n);
    // The last knot stands at n but takes its value from index n - 1.
    EXPECT_EQ(points.y.back(), position[static_cast<std::size_t>(c.n - 1)]) << "the last sample's value";
  }
}

TEST(CurveComputeTest, SpeedIsTheSlopeInRpmTruncatedAndReducedTo16Bits) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    double slope;
    // The rpm are slope × 41457 / sample period: 0.5 at 300 gives 69.1, cut to 69. A slope of 1 at
    // period 1 gives 41457, which wraps to 41457 - 65536 = -24079. NaN and the infinities give 0.
    std::int16_t sample_period, rpm;
  } cases[] = {
      {0.5, 300, 69},    {-0.5, 300, -69}, {1.0, 13819, 3},  {0.999, 13819, 2},
      {1.0, -13819, -3}, {1.0, 1, -24079}, {-1.0, 1, 24079}, {kNaN, 1, 0},
      {kInf, 300, 0},    {-kInf, 300, 0},  {1e300, 1, 0},  // a multiple of 2^16 like every double that large
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpeedFromSlope(c.slope, c.sample_period), c.rpm) << c.slope << " / " << c.sample_period;
  // Where the 64-bit truncation exists, the result is its low 16 bits.
  const double slope = 7.77e9;
  // About 4.6e13, far beyond 32 bits but within 64, so the conversion to the wide integer is
  // defined and the narrowing keeps its low bits.
  const auto wide = static_cast<std::int64_t>(std::trunc(slope * SPEED_SCALE / 7));
  EXPECT_EQ(SpeedFromSlope(slope, 7), static_cast<std::int16_t>(wide));
}

// The speed curve of a move against the dense reference spline through the same thinned points.
TEST(CurveComputeTest, SpeedCurveIsTheReferenceSplinesSlopeInRpm) {
  const auto r = Computed(SCurveFrame(300, 20000, 2000));
  ASSERT_EQ(r->sample_count, 300);
  const SplinePoints points = ThinPositions(r->position_curve, 300);
  const std::vector<double> w(points.x.size(), SPLINE_WEIGHT);
  const HermiteSpline reference = DenseSmoothingSpline(points.x, points.y, w, 0, 0);
  int compared = 0;
  for (int k = 0; k < 300; ++k) {
    const double rpm = HermiteSlope(reference, points.x, k) * 3.0 * 13819.0 / 2000;
    // Both sides are cut to whole rpm, so a tiny difference next to a whole number can move the
    // result by 1.
    EXPECT_NEAR(r->speed_curve[static_cast<std::size_t>(k)], std::trunc(rpm), 1.0) << k;
    // Counts the points with real speed, so that a curve that is flat throughout cannot pass
    // unnoticed.
    compared += std::abs(rpm) > 100;
  }
  EXPECT_GT(compared, 100) << "the move has a speed worth comparing";
  EXPECT_EQ(r->peak_speed, *std::max_element(r->speed_curve.begin(), r->speed_curve.begin() + 300));
}

TEST(CurveComputeTest, FewerThanFiveSamplesLeaveTheSpeedAt0AndComputeTheRest) {
  // Five positions in the frame leave four samples, one too few for the spline. Lag is still
  // worked out: the command 0, 300, 600, 900 less the positions gives -100, 0, 0, 100.
  const auto r = Computed(Frame(Header(1000), {100, 300, 600, 800, 900}));
  ASSERT_EQ(r->sample_count, 4);
  EXPECT_EQ(r->curve_valid, 1);
  EXPECT_EQ(First(r->speed_curve, 4), (std::vector<float>{0, 0, 0, 0}));
  EXPECT_EQ(First(r->position_curve, 4), (std::vector<float>{100, 300, 600, 800}));
  EXPECT_EQ(First(r->lag_curve, 4), (std::vector<float>{-100, 0, 0, 100}));
  EXPECT_EQ(r->peak_speed, 0);
  EXPECT_EQ(r->curve_maximum[PLOT_SPEED], 0);
}

// The margin is M + trunc(|M| × 0.05) in 32 bits: no wrap at 655360 and more, and a negative
// maximum stays above its minimum.
TEST(CurveComputeTest, MarginAddsFivePercentOfTheMagnitude) {
  // 19 × 0.05 is 0.95 and is cut to nothing, while 20 gains 1. At 655360 the added part is 32768,
  // the first that a signed 16-bit number cannot hold. For -2000 the magnitude gives +100, hence
  // -1900.
  struct Case {
    float maximum, with_margin;
  } cases[] = {{0, 0},           {19, 19},         {20, 21},           {2000, 2100},
               {655359, 688126}, {655360, 688128}, {1000000, 1050000}, {1048575, 1101003},
               {-100, -95},      {-2000, -1900},   {-19, -19},         {-655360, -622592}};
  for (const Case& c : cases) EXPECT_EQ(WithMargin(c.maximum), c.with_margin) << c.maximum;
}

TEST(CurveComputeTest, ExtremesIncludeTheTargetAndThePeaksComeBeforeTheMargin) {
  // In the second row the lag starts at 0 - 990000 and gets no higher, so the peak is -990000: the
  // largest value, not the largest magnitude. The margin of 49500 then raises the maximum to
  // -940500. In the third row no position is above 0, so the target of 300 sets the position
  // maximum of 315.
  struct Case {
    const char* name;
    std::int32_t target;
    std::vector<std::int32_t> positions;
    float position_max, lag_max, peak_lag, lag_min;
  } cases[] = {
      // Lag (QTAM) = command - position with the command 0, 300, 600, ... up to the target.
      {"below the target", 1000, {0, 100, 200, 300, 400, 500, 600}, 1050, 630, 600, 0},
      {"above 655360",
       1000000,
       {990000, 1000000, 1040000, 1010000, 1000000, 1000000, 1000000},
       1092000,
       -940500,
       -990000,
       -1039400},
      {"behind the start", 300, {-5000, -4000, -3000, -2000, -1000, 0, 0}, 315, 5250, 5000, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::int32_t> positions = c.positions;
    // Doubling the last position means that the seven listed ones are all used, which is also why
    // the views end at 7.
    positions.push_back(positions.back());  // the frame's last sample is not used
    const auto r = Computed(Frame(Header(c.target), positions));
    EXPECT_EQ(r->curve_maximum[PLOT_POSITION], c.position_max);
    EXPECT_EQ(r->curve_minimum[PLOT_POSITION], *std::min_element(c.positions.begin(), c.positions.end()));
    EXPECT_EQ(r->peak_lag, c.peak_lag);
    EXPECT_EQ(r->curve_maximum[PLOT_LAG], c.lag_max);
    EXPECT_EQ(r->curve_minimum[PLOT_LAG], c.lag_min) << "minima get no margin";
    EXPECT_EQ(r->curve_maximum[PLOT_SPEED], WithMargin(r->peak_speed));
    EXPECT_EQ(r->view_begin, (std::array<std::int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(r->view_end, (std::array<std::int16_t, 3>{7, 7, 7}));
  }
}

}  // namespace
}  // namespace controller::testing
