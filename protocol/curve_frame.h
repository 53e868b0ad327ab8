#pragma once
// The curve frame in which the controller sends the recording of its last positioning move: a
// 30-byte header of digit fields, 6-byte samples (sign character and distance from the target) and
// the end sign 'E'. No checksum.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace protocol {

inline constexpr std::size_t CURVE_HEADER_SIZE = 30;
inline constexpr std::size_t CURVE_SAMPLE_SIZE = 6;
inline constexpr std::size_t CURVE_BUFFER_SIZE = 17000;
inline constexpr std::size_t CURVE_MAX_SAMPLES = 2828;  // the most a full buffer holds
inline constexpr std::uint8_t CURVE_END_SIGN = 'E';
inline constexpr std::uint8_t CURVE_SIGN_BELOW = '0';  // the sample lies below the target
inline constexpr std::uint8_t CURVE_SIGN_ABOVE = '1';
inline constexpr std::int32_t CURVE_MAX_FIVE_DIGIT = 0xFFFFF;

// Byte offsets of the header fields.
inline constexpr std::size_t CURVE_RAMP_DIVISOR = 0;
inline constexpr std::size_t CURVE_KV_FACTOR = 4;
inline constexpr std::size_t CURVE_MAX_SPEED = 8;
inline constexpr std::size_t CURVE_TARGET_SPEED = 12;
inline constexpr std::size_t CURVE_LAG_DISTANCE = 16;
inline constexpr std::size_t CURVE_SAMPLE_PERIOD = 20;
inline constexpr std::size_t CURVE_UNUSED_SIGN = 24;
inline constexpr std::size_t CURVE_TARGET_POSITION = 25;

struct CurveHeader {
  std::int16_t ramp_divisor = 0;
  std::int16_t kv_factor = 0;
  std::int16_t max_speed = 0;
  std::int16_t target_speed = 0;
  std::int16_t lag_distance = 0;
  std::int16_t sample_period = 0;
  std::int32_t target_position = 0;  // 0 .. 1048575
  bool operator==(const CurveHeader&) const = default;
};

// A 4-digit field in 16-bit arithmetic (8000h and up are negative) and a 5-digit field. Every byte
// counts as its code minus 30h: the frame's characters are not checked.
std::int16_t DecodeCurveField4(std::span<const std::uint8_t, 4> digits);
std::int32_t DecodeCurveField5(std::span<const std::uint8_t, 5> digits);

// The header from the first CURVE_HEADER_SIZE bytes of a frame.
CurveHeader DecodeCurveHeader(std::span<const std::uint8_t> frame);

// The position of sample k relative to the start of the move: target minus the distance when the
// sign is CURVE_SIGN_BELOW, target plus it otherwise. The frame must hold the sample.
double CurveSamplePosition(std::span<const std::uint8_t> frame, std::size_t k, double target_position);

// The samples the recorder uses from a frame whose end sign stands at end_index (or that filled the
// buffer, end_index = CURVE_BUFFER_SIZE): the last sample of a frame is not used.
int CurveSampleCount(std::size_t end_index);

// A complete frame: header, one sample per position (relative to the start of the move, counted in
// the direction of travel; the distance is cut to five digits) and the end sign.
std::vector<std::uint8_t> EncodeCurveFrame(const CurveHeader& header, std::span<const std::int32_t> positions);

}  // namespace protocol
