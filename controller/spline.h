#pragma once
// The cubic smoothing spline through which the speed is derived from the position samples:
// Reinsch's method with the first derivative given at both ends, its five-diagonal solver and the
// evaluation of value and slope.
#include <span>
#include <vector>

namespace controller {

// One entry per knot; on interval i the spline is a + b·u + c·u² + d·u³ with u = t − x_i.
struct SplineCoefficients {
  std::vector<double> a, b, c, d;
};

// Results of SmoothingSpline.
inline constexpr int SPLINE_OK = 0;
inline constexpr int SPLINE_UNSOLVABLE = 1;
inline constexpr int SPLINE_TOO_FEW_INTERVALS = 2;
inline constexpr int SPLINE_KNOTS_NOT_INCREASING = 3;
inline constexpr int SPLINE_WEIGHT_NOT_POSITIVE = 5;

// The cubic spline on the knots x_0 < … < x_N (N = intervals; x, y and w hold N + 1 entries) with
// s'(x_0) = slope_left and s'(x_N) = slope_right that minimises
//   ∫ s''(x)² dx + Σ w_i (s(x_i) − y_i)².
// SPLINE_OK with the coefficients filled, or the first failed check: fewer than 5 intervals,
// knots not strictly increasing, a weight not positive; SPLINE_UNSOLVABLE when the system is.
int SmoothingSpline(int intervals, std::span<const double> x, std::span<const double> y,
                    std::span<const double> w, double slope_left, double slope_right,
                    SplineCoefficients& out);

// Results of PentaSolve.
inline constexpr int PENTA_OK = 0;
inline constexpr int PENTA_SINGULAR = 1;
inline constexpr int PENTA_NOT_POSITIVE_DEFINITE = -1;
inline constexpr int PENTA_TOO_FEW_ROWS = -2;

// A symmetric five-diagonal system: the diagonal, the first and second super-diagonal
// (upper_1[i] = A(i, i+1), upper_2[i] = A(i, i+2)) and the right-hand side.
struct PentaSystem {
  std::vector<double> diagonal, upper_1, upper_2, rhs;
};

// Factors A = L·D·Lᵀ row by row without pivoting and solves; the solution replaces system.rhs.
// Fewer than 4 rows: PENTA_TOO_FEW_ROWS. A row whose entries are all 0, or whose pivot is not
// above 2⁻⁵⁰ of the row's magnitude: PENTA_SINGULAR. A negative pivot: PENTA_NOT_POSITIVE_DEFINITE.
int PentaSolve(PentaSystem& system);

// The spline's value at t and, through *slope, its first derivative. The interval is found by
// bisection over the knots; t beyond the last knot uses the last interval's polynomial.
double SplineEvaluate(int intervals, double t, const SplineCoefficients& coefficients,
                      std::span<const double> x, double* slope);

}  // namespace controller
