// The smoothing spline against an independent dense solve of the same minimisation, its checks,
// the five-diagonal solver's pivot rule and the evaluation.
#include "controller/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/controller/dense_spline_reference.h"

namespace controller::testing {
namespace {

using Vector = std::vector<double>;

// Input for one fit: x, y and w hold one entry per knot, one more than the number of intervals,
// and the two slopes are the end conditions.
struct SplineCase {
  const char* name;
  Vector x, y, w;
  double slope_left, slope_right;
};

// A positioning move as the recorder thins it: 49 intervals of 57 samples, the last one longer.
SplineCase RecorderLikeMove() {
  SplineCase c{"recorder-like move", {}, {}, {}, 0, 0};
  for (int k = 0; k < 49; ++k) {
    c.x.push_back(57.0 * k);
    // A logistic curve centred on 1400: it starts near 368 and has reached about 99500 at the 49th
    // knot, x = 2736.
    c.y.push_back(100000.0 / (1 + std::exp(-(57.0 * k - 1400) / 250)));
  }
  // The closing knot lies 92 after the one before it instead of 57, so the spacing is uneven at
  // the end.
  c.x.push_back(2828);
  c.y.push_back(100000);
  c.w.assign(c.x.size(), 1.0e-5);
  return c;
}

std::vector<SplineCase> Cases() {
  return {
      RecorderLikeMove(),
      {"five uneven intervals, light smoothing, sloped ends",
       {0, 1, 3, 3.5, 6, 10},
       {2, -1, 4, 4.5, 0, 7},
       {1, 1, 1, 1, 1, 1},
       0.3,
       -1.2},
      {"weights that differ per point",
       {0, 2, 4, 6, 8, 10, 12, 14},
       {0, 10, 30, 35, 20, 25, 60, 80},
       {1e-3, 0.5, 1e-5, 2, 1e-2, 1, 1e-4, 3},
       0,
       0},
  };
}

TEST(SmoothingSplineTest, MatchesADenseSolveOfTheSameMinimisation) {
  for (const SplineCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int intervals = static_cast<int>(c.x.size()) - 1;
    SplineCoefficients spline;
    ASSERT_EQ(SmoothingSpline(intervals, c.x, c.y, c.w, c.slope_left, c.slope_right, spline), SPLINE_OK);
    const HermiteSpline reference = DenseSmoothingSpline(c.x, c.y, c.w, c.slope_left, c.slope_right);
    double scale = 1;
    for (double y : c.y) scale = std::max(scale, std::abs(y));
    // The tolerance grows with the largest |y|, taken as at least 1: it is 1e-3 for the move to
    // 100000 and 7e-8 for the case whose values reach 7.
    const double tolerance = 1e-8 * scale;
    for (std::size_t i = 0; i < c.x.size(); ++i) {
      EXPECT_NEAR(spline.a[i], reference.value[i], tolerance) << "value at knot " << i;
      EXPECT_NEAR(spline.b[i], reference.slope[i], tolerance) << "slope at knot " << i;
    }
    EXPECT_NEAR(spline.b.front(), c.slope_left, tolerance) << "the left end condition";
    // Steps of a 97th of the range compare slopes between the knots too, which brings c and d into
    // the test besides a and b.
    for (double t = c.x.front(); t <= c.x.back(); t += (c.x.back() - c.x.front()) / 97) {
      double slope = 0;
      SplineEvaluate(intervals, t, spline, c.x, &slope);
      EXPECT_NEAR(slope, HermiteSlope(reference, c.x, t), tolerance) << "slope at " << t;
    }
    double end_slope = 0;
    // At the last knot the evaluation uses the last interval, so this runs that interval's cubic
    // to its far end, where it must arrive with the given slope.
    SplineEvaluate(intervals, c.x.back(), spline, c.x, &end_slope);
    EXPECT_NEAR(end_slope, c.slope_right, tolerance) << "the right end condition";
  }
}

TEST(SmoothingSplineTest, RefusesInputInTheOrderOfItsChecks) {
  // Valid input for five intervals; each case below spoils part of it. Two cases carry two faults
  // at once, and the code they expect shows which check comes first: the interval count before the
  // knots, and the knots before the weights.
  const Vector x{0, 1, 2, 3, 4, 5}, y(6, 1.0), w(6, 1e-5);
  struct Case {
    const char* name;
    int intervals;
    Vector x, w;
    int result;
  } cases[] = {
      {"four intervals", 4, x, w, SPLINE_TOO_FEW_INTERVALS},
      {"three intervals with equal knots", 3, {0, 1, 1, 2, 3, 4}, w, SPLINE_TOO_FEW_INTERVALS},
      {"two equal knots", 5, {0, 1, 2, 2, 4, 5}, w, SPLINE_KNOTS_NOT_INCREASING},
      {"falling knots and a bad weight",
       5,
       {0, 1, 2, 3, 5, 4},
       {1, 1, 1, 1, 1, 0},
       SPLINE_KNOTS_NOT_INCREASING},
      {"a weight of 0", 5, x, {1, 1, 1, 0, 1, 1}, SPLINE_WEIGHT_NOT_POSITIVE},
      {"a negative weight", 5, x, {1, 1, 1, 1, 1, -1e-5}, SPLINE_WEIGHT_NOT_POSITIVE},
  };
  for (const Case& c : cases) {
    SplineCoefficients spline;
    EXPECT_EQ(SmoothingSpline(c.intervals, c.x, y, c.w, 0, 0, spline), c.result) << c.name;
  }
}

// A symmetric five-diagonal matrix given by its rows' upper part.
PentaSystem System(Vector diagonal, Vector upper_1, Vector upper_2, Vector rhs) {
  return {std::move(diagonal), std::move(upper_1), std::move(upper_2), std::move(rhs)};
}

// Mirrors each upper diagonal below the main one, so that the general solver sees the full
// symmetric matrix.
Matrix Dense(const PentaSystem& s) {
  const std::size_t n = s.diagonal.size();
  Matrix a(n, Vector(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    a[i][i] = s.diagonal[i];
    if (i + 1 < n) a[i][i + 1] = a[i + 1][i] = s.upper_1[i];
    if (i + 2 < n) a[i][i + 2] = a[i + 2][i] = s.upper_2[i];
  }
  return a;
}

TEST(PentaSolveTest, SolvesASymmetricPositiveDefiniteSystem) {
  PentaSystem system = System({9, 11, 8, 12, 10, 9, 13, 7}, {2, -1, 3, 1.5, -2, 1, 2},
                              {1, 0.5, -1, 1, 0.5, -1}, {1, -2, 3, 0, 5, -1, 2, 4});
  // Must come before PentaSolve, which leaves the solution in system.rhs; DenseSolve works on
  // copies.
  const Vector expected = DenseSolve(Dense(system), system.rhs);
  ASSERT_EQ(PentaSolve(system), PENTA_OK);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(system.rhs[i], expected[i], 1e-12) << i;
}

// Rows 0 and 1 alike but for the pivot of row 1, which comes out as `difference`.
PentaSystem NearlyDependent(double difference) {
  // Row 0 is (1, 1, 0, 0, 0) and row 1 is (1, 1 + difference, 0, 0, 0). Subtracting row 0 leaves
  // `difference` as the second pivot, and the zeros keep the other three rows out of it.
  return System({1, 1 + difference, 4, 4, 4}, {1, 0, 1, 1}, {0, 0, 1}, {1, 1, 1, 1, 1});
}

// A pivot is judged relative to its row, not against exact zero: 2^-52 still counts as singular
// and 2^-45 passes, so the threshold lies between them. Both sums 1 + difference are exact in a
// double, so rounding does not blur the cases.
TEST(PentaSolveTest, GivesItsResultCodesByThePivotRule) {
  struct Case {
    const char* name;
    PentaSystem system;
    int result;
  } cases[] = {
      {"three rows", System({4, 4, 4}, {1, 1}, {1}, {1, 1, 1}), PENTA_TOO_FEW_ROWS},
      {"a row of zeros", System({4, 0, 4, 4, 4}, {0, 0, 1, 1}, {1, 0, 1}, {1, 1, 1, 1, 1}), PENTA_SINGULAR},
      {"a negative pivot", System({-4, 4, 4, 4}, {1, 1, 1}, {0, 0}, {1, 1, 1, 1}),
       PENTA_NOT_POSITIVE_DEFINITE},
      {"two equal rows", NearlyDependent(0), PENTA_SINGULAR},
      {"a pivot of 2^-52 of its row", NearlyDependent(0x1p-52), PENTA_SINGULAR},
      {"a pivot of 2^-45 of its row", NearlyDependent(0x1p-45), PENTA_OK},
  };
  // The loop variable is not const because PentaSolve works in the system it is given.
  for (Case& c : cases) EXPECT_EQ(PentaSolve(c.system), c.result) << c.name;
}

// Each interval its own polynomial: a_i = i, b_i = 1, c_i = i / 10, d_i = -i / 100.
TEST(SplineEvaluateTest, FindsTheIntervalByBisectionAndUsesTheLastOneBeyondTheEnd) {
  const Vector x{0, 1, 3, 4, 7, 10};
  SplineCoefficients s;
  for (int i = 0; i <= 5; ++i) {
    // Index 5 gets coefficients as well, although there are only five intervals; t = 10 and t = 12
    // must still use those of interval 4.
    s.a.push_back(i), s.b.push_back(1), s.c.push_back(i / 10.0), s.d.push_back(-i / 100.0);
  }
  struct Case {
    double t;
    int interval;
  } cases[] = {{-1, 0}, {0, 0},   {0.99, 0}, {1, 1},   {2.5, 1}, {3, 2}, {3.5, 2},
               {4, 3},  {6.9, 3}, {7, 4},    {9.5, 4}, {10, 4},  {12, 4}};
  for (const Case& c : cases) {
    const double u = c.t - x[static_cast<std::size_t>(c.interval)];
    const double i = c.interval;
    double slope = 0;
    // For t = 12, u = 12 - 7 = 5, so the value is 4 + 5 + 10 - 5 = 14 and the slope is 1 + 4 - 3 =
    // 2. Before the first knot, t = -1 continues interval 0 in the same way and gives -1.
    EXPECT_DOUBLE_EQ(SplineEvaluate(5, c.t, s, x, &slope), i + u + i / 10 * u * u - i / 100 * u * u * u)
        << c.t;
    EXPECT_DOUBLE_EQ(slope, 1 + 2 * i / 10 * u - 3 * i / 100 * u * u) << c.t;
  }
}

}  // namespace
}  // namespace controller::testing
