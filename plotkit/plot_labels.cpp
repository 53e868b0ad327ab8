/*
 * Turns curve values and sample times into the short strings a plot prints beside its curve.
 */
#include "plotkit/plot_labels.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace plotkit {

namespace {

constexpr int kSignificantDigits = 4;
constexpr double kMsPerSamplePeriodUnit = 0.00109;

}  // namespace

std::string WholeNumberLabel(double value) {
  if (!std::isfinite(value)) return "0";
  return std::to_string(static_cast<long long>(std::trunc(value)));
}

std::string WholeNumberLabelWithin(double value, std::size_t room) {
  std::string label = WholeNumberLabel(value);
  // Each pass divides the original value, so truncation does not add up. With room 4, -32768000 is
  // tried as "-32768k" and ends as "-32M".
  for (const auto& [unit, size] : {std::pair{"k", 1e3}, std::pair{"M", 1e6}}) {
    if (label.size() <= room) break;
    label = WholeNumberLabel(value / size) + unit;
  }
  return label;
}

std::string TimeLabel(double milliseconds) {
  if (!std::isfinite(milliseconds) || milliseconds == 0) return "0ms";
  // Round to four significant digits first: rounding may add a digit in front (9999.6 -> 10000).
  int digits = static_cast<int>(std::floor(std::log10(std::fabs(milliseconds)))) + 1;
  // The place value of the fourth significant digit: 12.346 has 2 digits, so unit is 0.01 and
  // rounded is 12.35.
  double unit = std::pow(10.0, digits - kSignificantDigits);
  double rounded = std::round(milliseconds / unit) * unit;
  if (std::fabs(rounded) >= std::pow(10.0, digits)) ++digits;
  const int decimals = digits >= kSignificantDigits ? 0 : kSignificantDigits - digits;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  std::string label = text;
  // Like the short notation of the printf family: no trailing zeros after the point.
  if (decimals > 0) {
    // Only for texts with a decimal point, or 8300 would shrink to 83. "12.00" becomes "12." here
    // and then loses its point.
    label.erase(label.find_last_not_of('0') + 1);
    if (label.back() == '.') label.pop_back();
  }
  return label + "ms";
}

// For example, 2000 samples at period 4 span 8.72 ms.
double SampleTimeMs(double samples, int sample_period) {
  return samples * kMsPerSamplePeriodUnit * sample_period;
}

}  // namespace plotkit
