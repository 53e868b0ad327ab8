#pragma once
// The texts a plot writes beside its curve: whole-number value labels and time labels.
#include <cstddef>
#include <string>

namespace plotkit {

// A value as a whole number, truncated toward zero ("-12" for -12.7); 0 for a value that is not finite.
std::string WholeNumberLabel(double value);

// The same in at most `room` characters: a whole number that does not fit is written in thousands
// ("2097k" for 2097150), or in millions ("-32M") when that does not fit either, truncated toward
// zero. Only values beyond what a controller's move brings need it, but the line can bring any
// byte, and a label must not reach out of its panel.
std::string WholeNumberLabelWithin(double value, std::size_t room);

// A time in milliseconds with four significant digits in fixed notation and "ms": "8329ms",
// "101000ms", "12.35ms", never an exponent.
std::string TimeLabel(double milliseconds);

// The time that `samples` samples of the record's sample period span, in milliseconds: one
// sample lasts sample_period x 1.09 microseconds.
double SampleTimeMs(double samples, int sample_period);

}  // namespace plotkit
