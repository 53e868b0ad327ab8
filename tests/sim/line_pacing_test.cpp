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


// The pseudo-terminal's own hops, 60 us in and 80 us out, as the host measures them.
constexpr PtyHop kHop{microseconds(60), microseconds(80)};

TEST(LinePacingTest, WithHopsAByteStartsWhenWrittenAndItsEchoIsHandedOverAHopBeforeItIsDue) {
  LinePacing line(kHop);
  const LineTime read{microseconds(1000)};
  const LineTime written = read - kHop.in;
  const LineTime heard = line.ToController(read);
  EXPECT_EQ(heard, written + T);
  EXPECT_EQ(line.ControllerSendStart(heard), heard) << "the hop takes nothing off the wire's own times";
  EXPECT_EQ(line.ToProgram(heard), written + 2 * T - kHop.out);
}

TEST(LinePacingTest, WithHopsAByteNeverStartsBeforeTheWireIsFree) {
  LinePacing line(kHop);
  const LineTime first_end = line.ToController(LineTime(0));
  ASSERT_EQ(first_end, T - kHop.in);
  // Read less than a hop after the first one's end: taken back by the hop it would overlap it.
  EXPECT_EQ(line.ToController(first_end + kHop.in / 2), first_end + T);
  // Several bytes the controller has ready at once: each handed over a hop before its own end.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(line.ToProgram(LineTime(0)), i * T - kHop.out) << i;
  EXPECT_EQ(line.ControllerSendStart(LineTime(0)), 3 * T) << "the wire is busy to the last one's end";
}

// The program writes each byte once the echo of the one before is in, over a pseudo-terminal whose
// hops are the measured fastest or slower: every echo takes two character times at least, exactly two
// when the hops are the fastest.
TEST(LinePacingTest, WithHopsAnEchoedExchangeIsNeverFasterThanTheLine) {
  struct Case {
    LineTime in_extra;
    LineTime out_extra;
  };
  for (const Case& hops : {Case{LineTime(0), LineTime(0)}, Case{microseconds(40), LineTime(0)},
                           Case{LineTime(0), microseconds(70)}, Case{microseconds(15), microseconds(300)}}) {
    LinePacing line(kHop);
    constexpr int kBytes = 200;
    LineTime program_time{microseconds(250)};
    const LineTime begin = program_time;
    for (int i = 0; i < kBytes; ++i) {
      const LineTime read = program_time + kHop.in + hops.in_extra;
      const LineTime handed = line.ToProgram(line.ControllerSendStart(line.ToController(read)));
      const LineTime echo_in = handed + kHop.out + hops.out_extra;
      ASSERT_GE(echo_in - program_time, 2 * T) << i;
      program_time = echo_in;
    }
    EXPECT_EQ(program_time - begin, kBytes * (2 * T + hops.in_extra + hops.out_extra));
  }
}

}  // namespace
}  // namespace sim
