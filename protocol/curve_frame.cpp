/*
 * Converts curve frames to numbers and back. Decoding reads at fixed offsets from a span that must
 * already be long enough, and rebuilds each position from the target, a sign and a distance.
 * Encoding writes the same layout, so the two directions must change together.
 */
#include "protocol/curve_frame.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "protocol/digits.h"

namespace protocol {
namespace {

// A byte outside '0'..'?' still yields a number: 'A' (41h) counts as 17, and codes below 30h count
// as negative.
constexpr int DigitValue(std::uint8_t c) { return c - 0x30; }

void AppendDigits(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t width) {
  const std::string digits = EncodeDigits(value, width);
  out.insert(out.end(), digits.begin(), digits.end());
}

std::int16_t Field4At(std::span<const std::uint8_t> frame, std::size_t offset) {
  return DecodeCurveField4(frame.subspan(offset).first<4>());
}

}  // namespace

std::int16_t DecodeCurveField4(std::span<const std::uint8_t, 4> digits) {
  std::uint16_t value = 0;
  for (std::uint8_t c : digits) value = static_cast<std::uint16_t>(value * 16 + DigitValue(c));
  return static_cast<std::int16_t>(value);
}

// The sum always fits 32 bits: even five bytes of FFh give only 207 * 69905 = 14470335.
std::int32_t DecodeCurveField5(std::span<const std::uint8_t, 5> digits) {
  double value = 0;
  for (std::uint8_t c : digits) value = value * 16 + DigitValue(c);
  return static_cast<std::int32_t>(value);
}

CurveHeader DecodeCurveHeader(std::span<const std::uint8_t> frame) {
  CurveHeader header;
  header.ramp_divisor = Field4At(frame, CURVE_RAMP_DIVISOR);
  header.kv_factor = Field4At(frame, CURVE_KV_FACTOR);
  header.max_speed = Field4At(frame, CURVE_MAX_SPEED);
  header.target_speed = Field4At(frame, CURVE_TARGET_SPEED);
  header.lag_distance = Field4At(frame, CURVE_LAG_DISTANCE);
  header.sample_period = Field4At(frame, CURVE_SAMPLE_PERIOD);
  header.target_position = DecodeCurveField5(frame.subspan(CURVE_TARGET_POSITION).first<5>());
  return header;
}

double CurveSamplePosition(std::span<const std::uint8_t> frame, std::size_t k, double target_position) {
  // Sample 2 starts at 30 + 6 * 2 = 42: its sign is byte 42 and its digits are bytes 43 to 47.
  const auto sample = frame.subspan(CURVE_HEADER_SIZE + CURVE_SAMPLE_SIZE * k, CURVE_SAMPLE_SIZE);
  const double distance = DecodeCurveField5(sample.subspan(1).first<5>());
  return sample[0] == CURVE_SIGN_BELOW ? target_position - distance : target_position + distance;
}

// With 10 samples the end sign stands at 90: 64 / 6 gives 10, less the unused last one is 9. A
// full buffer gives 16974 / 6 - 1 = 2828, and a frame without samples (30) gives -1.
int CurveSampleCount(std::size_t end_index) {
  return (static_cast<int>(end_index) - 26) / 6 - 1;
}

std::vector<std::uint8_t> EncodeCurveFrame(const CurveHeader& header, std::span<const std::int32_t> positions) {
  std::vector<std::uint8_t> frame;
  frame.reserve(CURVE_HEADER_SIZE + CURVE_SAMPLE_SIZE * positions.size() + 1);
  for (std::int16_t field : {header.ramp_divisor, header.kv_factor, header.max_speed, header.target_speed,
                             header.lag_distance, header.sample_period})
    AppendDigits(frame, static_cast<std::uint16_t>(field), 4);
  // Fills the unused sign at offset 24; without it the target digits would start one byte early.
  frame.push_back(CURVE_SIGN_BELOW);
  AppendDigits(frame, static_cast<std::uint32_t>(std::clamp(header.target_position, 0, CURVE_MAX_FIVE_DIGIT)), 5);
  for (std::int32_t position : positions) {
    const std::int32_t distance = header.target_position - position;
    // For target 100 and position 130 the distance is -30, sent as '1' and "0001>". A distance of
    // 0 takes the above sign, which decodes to the target itself.
    frame.push_back(distance > 0 ? CURVE_SIGN_BELOW : CURVE_SIGN_ABOVE);
    AppendDigits(frame, static_cast<std::uint32_t>(std::min(std::abs(distance), CURVE_MAX_FIVE_DIGIT)), 5);
  }
  frame.push_back(CURVE_END_SIGN);
  return frame;
}

}  // namespace protocol
