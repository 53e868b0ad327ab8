#include "controller/spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace controller {
namespace {

constexpr int kMinIntervals = 5;
constexpr double kPivotThreshold = 0x1p-50;

// The spline in terms of its knots: the interval lengths h and the two banded operators that
// Reinsch's system is made of. c_i = s''(x_i) / 2 are the unknowns, one per knot; the end
// conditions (given slopes) are the first and last rows, so c_0 and c_N come out of the same
// solve instead of being eliminated beforehand.
class Knots {
 public:
  Knots(int intervals, std::span<const double> x) : n_(intervals), h_(static_cast<std::size_t>(intervals)) {
    for (int i = 0; i < n_; ++i) h_[Index(i)] = x[Index(i + 1)] - x[Index(i)];
  }

  int last() const { return n_; }
  double h(int i) const { return h_[Index(i)]; }

  // Entry (i, j) of the divided-difference operator R: (R·v)_i is the jump of the slopes of the
  // broken line through v at knot i, one-sided at the two ends. R is symmetric.
  double Difference(int i, int j) const {
    if (j == i - 1) return 1 / h(i - 1);
    if (j == i + 1) return 1 / h(i);
    if (j != i) return 0;
    return -(i > 0 ? 1 / h(i - 1) : 0) - (i < n_ ? 1 / h(i) : 0);
  }

  // Entry (i, j) of T, the tridiagonal matrix with ∫ s''² = (2/3)·cᵀ·T·c for the spline whose
  // halved second derivatives at the knots are c.
  double Curvature(int i, int j) const {
    if (i == j) return 2 * ((i > 0 ? h(i - 1) : 0) + (i < n_ ? h(i) : 0));
    if (std::abs(i - j) == 1) return h(std::min(i, j));
    return 0;
  }

  // (R·v)_i.
  double ApplyDifference(int i, std::span<const double> v) const {
    double sum = 0;
    for (int k = std::max(0, i - 1); k <= std::min(n_, i + 1); ++k) sum += Difference(i, k) * v[Index(k)];
    return sum;
  }

  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

 private:
  int n_;
  std::vector<double> h_;
};

// Entry (i, j), j >= i, of the system matrix T + 6·R·W⁻¹·R.
double SystemEntry(const Knots& knots, std::span<const double> w, int i, int j) {
  double smoothing = 0;
  for (int k = std::max(0, j - 1); k <= std::min(knots.last(), i + 1); ++k)
    smoothing += knots.Difference(i, k) * knots.Difference(k, j) / w[Knots::Index(k)];
  return knots.Curvature(i, j) + 6 * smoothing;
}

// The system for c: (T + 6·R·W⁻¹·R)·c = 3·(R·y − e), e holding the end slopes.
PentaSystem BuildSystem(const Knots& knots, std::span<const double> y, std::span<const double> w,
                        double slope_left, double slope_right) {
  const int n = knots.last();
  PentaSystem system;
  for (int i = 0; i <= n; ++i) {
    system.diagonal.push_back(SystemEntry(knots, w, i, i));
    if (i + 1 <= n) system.upper_1.push_back(SystemEntry(knots, w, i, i + 1));
    if (i + 2 <= n) system.upper_2.push_back(SystemEntry(knots, w, i, i + 2));
    const double end = i == 0 ? slope_left : i == n ? -slope_right : 0;
    system.rhs.push_back(3 * (knots.ApplyDifference(i, y) - end));
  }
  return system;
}

// a_i = y_i − J_i / w_i with J = 2·R·c the jumps of s''', then b and d from a and c.
SplineCoefficients Coefficients(const Knots& knots, std::span<const double> y, std::span<const double> w,
                                std::vector<double> c, double slope_right) {
  const int n = knots.last();
  const auto count = Knots::Index(n + 1);
  SplineCoefficients out{std::vector<double>(count), std::vector<double>(count), std::move(c),
                         std::vector<double>(count)};
  for (int i = 0; i <= n; ++i) {
    const auto k = Knots::Index(i);
    out.a[k] = y[k] - 2 * knots.ApplyDifference(i, out.c) / w[k];
  }
  for (int i = 0; i < n; ++i) {
    const auto k = Knots::Index(i);
    const double h = knots.h(i);
    out.b[k] = (out.a[k + 1] - out.a[k]) / h - h * (out.c[k + 1] + 2 * out.c[k]) / 3;
    out.d[k] = (out.c[k + 1] - out.c[k]) / (3 * h);
  }
  out.b[Knots::Index(n)] = slope_right;  // the end condition
  return out;
}

int CheckInput(int intervals, std::span<const double> x, std::span<const double> w) {
  if (intervals < kMinIntervals) return SPLINE_TOO_FEW_INTERVALS;
  for (int i = 0; i < intervals; ++i)
    if (x[Knots::Index(i)] >= x[Knots::Index(i + 1)]) return SPLINE_KNOTS_NOT_INCREASING;
  for (int i = 0; i <= intervals; ++i)
    if (w[Knots::Index(i)] <= 0) return SPLINE_WEIGHT_NOT_POSITIVE;
  return SPLINE_OK;
}

}  // namespace

int SmoothingSpline(int intervals, std::span<const double> x, std::span<const double> y,
                    std::span<const double> w, double slope_left, double slope_right,
                    SplineCoefficients& out) {
  if (const int check = CheckInput(intervals, x, w); check != SPLINE_OK) return check;
  const Knots knots(intervals, x);
  PentaSystem system = BuildSystem(knots, y, w, slope_left, slope_right);
  const int solved = PentaSolve(system);
  if (solved == PENTA_TOO_FEW_ROWS) return SPLINE_TOO_FEW_INTERVALS;
  if (solved != PENTA_OK) return SPLINE_UNSOLVABLE;
  out = Coefficients(knots, y, w, std::move(system.rhs), slope_right);
  return SPLINE_OK;
}

int PentaSolve(PentaSystem& system) {
  const std::size_t n = system.diagonal.size();
  if (n < 4) return PENTA_TOO_FEW_ROWS;
  std::vector<double> pivot(n), lower_1(n, 0.0), lower_2(n, 0.0);  // D and the two diagonals of L
  for (std::size_t i = 0; i < n; ++i) {
    // Row i's entries left of the pivot as the rows above have left them.
    const double sub_2 = i >= 2 ? system.upper_2[i - 2] : 0;
    const double sub_1 = i >= 1 ? system.upper_1[i - 1] - sub_2 * lower_1[i - 1] : 0;
    if (i >= 2) lower_2[i] = sub_2 / pivot[i - 2];
    if (i >= 1) lower_1[i] = sub_1 / pivot[i - 1];
    const double p = system.diagonal[i] - lower_1[i] * sub_1 - lower_2[i] * sub_2;
    const double row = std::abs(sub_2) + std::abs(sub_1) + std::abs(p) +
                       (i + 1 < n ? std::abs(system.upper_1[i]) : 0) +
                       (i + 2 < n ? std::abs(system.upper_2[i]) : 0);
    if (row == 0) return PENTA_SINGULAR;
    if (p < 0) return PENTA_NOT_POSITIVE_DEFINITE;
    if (std::abs(p) / row <= kPivotThreshold) return PENTA_SINGULAR;
    pivot[i] = p;
  }
  std::vector<double>& v = system.rhs;
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= 1) v[i] -= lower_1[i] * v[i - 1];
    if (i >= 2) v[i] -= lower_2[i] * v[i - 2];
  }
  for (std::size_t i = 0; i < n; ++i) v[i] /= pivot[i];
  for (std::size_t i = n; i-- > 0;) {
    if (i + 1 < n) v[i] -= lower_1[i + 1] * v[i + 1];
    if (i + 2 < n) v[i] -= lower_2[i + 2] * v[i + 2];
  }
  return PENTA_OK;
}

double SplineEvaluate(int intervals, double t, const SplineCoefficients& coefficients,
                      std::span<const double> x, double* slope) {
  int lo = 0, hi = intervals;
  for (int mid = (lo + hi) / 2; mid != lo; mid = (lo + hi) / 2) {
    if (t >= x[Knots::Index(mid)])
      lo = mid;
    else
      hi = mid;
  }
  const auto k = Knots::Index(lo);
  const double u = t - x[k];
  const double a = coefficients.a[k], b = coefficients.b[k], c = coefficients.c[k], d = coefficients.d[k];
  *slope = b + u * (2 * c + 3 * d * u);
  return a + u * (b + u * (c + u * d));
}

}  // namespace controller
