// The whole intake of a curve frame, as the line and a frame file both take it in: what is handed
// back is the frame as it came, also when the frame leaves the record cleared.
#include "controller/frame_intake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/curve_frame.h"
#include "serial/uart.h"
#include "tests/controller/curve_frames.h"

namespace controller {
namespace {

using testing::Frame;
using testing::Header;
using testing::RampFrame;

// One run of the intake: the test feeds `bytes` one at a time and then time-outs without end, and
// `whole` selects which outcome it expects.
struct IntakeCase {
  std::string name;
  std::vector<std::uint8_t> bytes;  // what the source brings, then time-outs
  bool whole;                       // the frame ends with its end sign
};

std::ostream& operator<<(std::ostream& out, const IntakeCase& c) { return out << c.name; }

// Drops the end sign and the two bytes before it, so the frame needs at least three bytes. Without
// samples, those two bytes belong to the header.
std::vector<std::uint8_t> CutShort(std::vector<std::uint8_t> frame) {
  frame.resize(frame.size() - 3);
  return frame;
}

class FrameIntake : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(FrameIntake, HandsBackTheFrameAsItCameAndTakesItIntoTheRecord) {
  const IntakeCase& c = GetParam();
  auto record = MakeCurveRecord(0);
  const std::vector<std::uint8_t> held_frame = RampFrame(20);
  std::size_t at = 0;
  // This source has no time-out to fall back on, so the intake must stop at the end sign or it
  // would read past the vector.
  const FrameByteSource from_held = [&]() -> std::uint16_t { return held_frame[at++]; };
  ASSERT_TRUE(IntakeFrame(
      *record, from_held, [](std::uint8_t) {}, LagFormula::CommandMinusPosition, [] {}));
  // A copy of the filled record, so that a failed intake can be shown to leave the earlier curve
  // in place.
  const CurveRecord held = *record;

  std::size_t next = 0, echoed = 0;
  bool computed = false;
  const auto frame = IntakeFrame(
      *record,
      [&]() -> std::uint16_t { return next < c.bytes.size() ? c.bytes[next++] : serial::UART_TIMEOUT; },
      [&](std::uint8_t) { ++echoed; }, LagFormula::CommandMinusPosition, [&] { computed = true; });

  // Only header bytes are echoed. `next` counts bytes delivered, not time-outs, so a header cut
  // short expects just as many echoes as it had bytes.
  EXPECT_EQ(echoed, std::min(next, protocol::CURVE_HEADER_SIZE));
  if (!c.whole) {
    EXPECT_FALSE(frame);
    EXPECT_FALSE(computed);
    EXPECT_EQ(record->sample_count, held.sample_count);
    EXPECT_EQ(record->position_curve, held.position_curve);
    return;
  }
  ASSERT_TRUE(frame);
  EXPECT_EQ(*frame, c.bytes);
  EXPECT_EQ(next, c.bytes.size()) << "nothing is read past the end sign";
  // The end sign is not part of the samples, hence the size less 1.
  const int samples = protocol::CurveSampleCount(c.bytes.size() - 1);
  EXPECT_EQ(computed, samples >= 1);
  // A frame without samples is still handed back, but it leaves a count of 0 and the callback does
  // not run.
  EXPECT_EQ(record->sample_count, std::max(samples, 0));
  if (samples >= 1) {
    // Computed runs CurveCompute directly on the same bytes, so the intake must reach the same
    // curve by its own path.
    EXPECT_EQ(record->position_curve, testing::Computed(c.bytes)->position_curve);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameIntake,
    ::testing::Values(IntakeCase{"a_ramp_of_fifty_samples", RampFrame(50), true},
                      IntakeCase{"a_frame_without_samples", Frame(Header(5000), {}), true},
                      IntakeCase{"a_frame_cut_before_its_end_sign", CutShort(RampFrame(50)), false},
                      IntakeCase{"a_header_cut_short", CutShort(Frame(Header(5000), {})), false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace controller
