#pragma once
// An independent computation of the smoothing spline for the tests: the same minimisation,
//   ∫ s''² + Σ w_i (s(x_i) − y_i)²  with s'(x_0), s'(x_N) given,
// solved as a dense quadratic problem over piecewise cubic Hermite functions (a value and a slope
// per knot), by Gaussian elimination. The minimiser over that larger space is the cubic spline
// itself, so its values and slopes at the knots must match the spline's a and b.
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace controller::testing {

using Matrix = std::vector<std::vector<double>>;

// Gaussian elimination with partial pivoting; A is square.
inline std::vector<double> DenseSolve(Matrix a, std::vector<double> b) {
  const std::size_t n = b.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t best = col;
    for (std::size_t row = col + 1; row < n; ++row)
      if (std::abs(a[row][col]) > std::abs(a[best][col])) best = row;
    std::swap(a[col], a[best]);
    std::swap(b[col], b[best]);
    for (std::size_t row = col + 1; row < n; ++row) {
      const double f = a[row][col] / a[col][col];
      for (std::size_t k = col; k < n; ++k) a[row][k] -= f * a[col][k];
      b[row] -= f * b[col];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = n; i-- > 0;) {
    double sum = b[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= a[i][k] * x[k];
    x[i] = sum / a[i][i];
  }
  return x;
}

struct HermiteSpline {
  std::vector<double> value, slope;  // at each knot
};

inline HermiteSpline DenseSmoothingSpline(std::span<const double> x, std::span<const double> y,
                                          std::span<const double> w, double slope_left, double slope_right) {
  const std::size_t knots = x.size();
  const std::size_t unknowns = 2 * knots;  // values v_0..v_N, then slopes m_0..m_N
  auto v = [](std::size_t i) { return i; };
  auto m = [knots](std::size_t i) { return knots + i; };
  Matrix a(unknowns, std::vector<double>(unknowns, 0.0));
  std::vector<double> rhs(unknowns, 0.0);
  for (std::size_t i = 0; i + 1 < knots; ++i) {
    const double h = x[i + 1] - x[i];
    // s'' at both ends of the interval as linear forms of the unknowns.
    std::vector<double> start(unknowns, 0.0), end(unknowns, 0.0);
    start[v(i)] = -6 / (h * h), start[v(i + 1)] = 6 / (h * h), start[m(i)] = -4 / h, start[m(i + 1)] = -2 / h;
    end[v(i)] = 6 / (h * h), end[v(i + 1)] = -6 / (h * h), end[m(i)] = 2 / h, end[m(i + 1)] = 4 / h;
    // s'' is linear on the interval: ∫ s''² = h/3 (S0² + S0·S1 + S1²).
    for (std::size_t r = 0; r < unknowns; ++r)
      for (std::size_t c = 0; c < unknowns; ++c)
        a[r][c] +=
            h / 3 * (start[r] * start[c] + (start[r] * end[c] + end[r] * start[c]) / 2 + end[r] * end[c]);
  }
  for (std::size_t i = 0; i < knots; ++i) {
    a[v(i)][v(i)] += w[i];
    rhs[v(i)] += w[i] * y[i];
  }
  // The two given slopes replace their equations.
  for (const auto& [index, given] : {std::pair{m(0), slope_left}, std::pair{m(knots - 1), slope_right}}) {
    a[index].assign(unknowns, 0.0);
    a[index][index] = 1;
    rhs[index] = given;
  }
  const std::vector<double> z = DenseSolve(std::move(a), std::move(rhs));
  return {{z.begin(), z.begin() + static_cast<std::ptrdiff_t>(knots)},
          {z.begin() + static_cast<std::ptrdiff_t>(knots), z.end()}};
}

// The Hermite piece's slope at t.
inline double HermiteSlope(const HermiteSpline& s, std::span<const double> x, double t) {
  std::size_t i = 0;
  while (i + 2 < x.size() && t >= x[i + 1]) ++i;
  const double h = x[i + 1] - x[i], u = (t - x[i]) / h;
  const double dv = s.value[i + 1] - s.value[i];
  return (6 * u - 6 * u * u) * dv / h + (1 - 4 * u + 3 * u * u) * s.slope[i] +
         (3 * u * u - 2 * u) * s.slope[i + 1];
}

}  // namespace controller::testing
