// The timing of the simulated 9600-baud 8E1 line, on made-up times.
#include "sim/line_pacing.h"

#include <gtest/gtest.h>

#include <chrono>

namespace sim {
namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

constexpr LineTime T = kCharacterTime;

TEST(LinePacingTest, CharacterTimeIsElevenBitsAt9600BaudNeverLess) {
  EXPECT_GE(T * 9600, seconds(11));
  EXPECT_LT(T * 9600, seconds(11) + LineTime(9600));
}

TEST(LinePacingTest, BytesWrittenTogetherArriveOneCharacterTimeApartInBothDirections) {
  LinePacing line;
  const LineTime written{microseconds(500)};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(line.ToController(written), written + i * T) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(line.ToProgram(written), written + i * T) << i;
}

TEST(LinePacingTest, AByteQueuedBehindTheLineStartsWhenThePreviousIsThrough) {
  LinePacing line;
  EXPECT_EQ(line.ToController(LineTime(0)), T);
  // Handed over half-way through the first character: it waits for the wire, not for its own time.
  EXPECT_EQ(line.ToController(T / 2), 2 * T);
  EXPECT_EQ(line.ControllerSendStart(T / 2), T / 2) << "the other wire is still idle";
}

TEST(LinePacingTest, AnEchoReachesTheProgramTwoCharacterTimesAfterItsByteStarted) {
  for (const LineTime started : {LineTime(0), LineTime(microseconds(7)), LineTime(seconds(3))}) {
    LinePacing line;
    const LineTime heard = line.ToController(started);
    EXPECT_EQ(heard, started + T);
    EXPECT_EQ(line.ControllerSendStart(heard), heard);
    EXPECT_EQ(line.ToProgram(heard), started + 2 * T);
  }
}

TEST(LinePacingTest, AnEchoWaitsBehindWhatTheControllerIsStillSending) {
  LinePacing line;
  line.ToProgram(LineTime(0));  // two status bytes on their way
  const LineTime second_arrives = line.ToProgram(LineTime(0));
  const LineTime heard = line.ToController(T / 4);
  ASSERT_LT(heard, second_arrives);
  EXPECT_EQ(line.ControllerSendStart(heard), second_arrives);
  EXPECT_EQ(line.ToProgram(heard), second_arrives + T);
}

TEST(LinePacingTest, IdleTimeBanksNoCredit) {
  LinePacing line;
  line.ToController(LineTime(0));
  line.ToProgram(LineTime(0));
  const LineTime later = 100 * T;
  EXPECT_EQ(line.ToController(later), later + T);
  EXPECT_EQ(line.ToController(later), later + 2 * T) << "a burst after the pause is paced again";
  EXPECT_EQ(line.ControllerSendStart(later), later);
  EXPECT_EQ(line.ToProgram(later), later + T);
  EXPECT_EQ(line.ToProgram(later), later + 2 * T);
}

// A program that sends each byte as soon as the echo of the one before is in: the whole exchange
// takes exactly two character times per byte, the line's limit.
TEST(LinePacingTest, AnEchoedExchangeTakesTwoCharacterTimesPerByte) {
  LinePacing line;
  constexpr int kBytes = 1000;
  LineTime now{microseconds(250)};
  const LineTime begin = now;
  for (int i = 0; i < kBytes; ++i) now = line.ToProgram(line.ControllerSendStart(line.ToController(now)));
  EXPECT_EQ(now - begin, kBytes * 2 * T);
}

}  // namespace
}  // namespace sim
