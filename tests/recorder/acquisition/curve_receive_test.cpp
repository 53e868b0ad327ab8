// The curve receive over the line against a scripted controller: the exchange byte by byte, the
// frame's edge cases, and every failure with its box.
#include "recorder/acquisition/curve_receive.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition_fixture.h"
#include "controller/curve_record.h"
#include "curve_peer.h"
#include "recorder/acquisition/link.h"

namespace recorder::acquisition::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;

const std::string kOpen = "open|Datenübertragung |     läuft...";
const std::string kComputing = "computing|Berechne Kurven !|  Bitte warten.. ";
const std::string kTimeOutBox = "box|ÜBERTRAGUNGSFEHLER !|TIMEOUT||OK";
const std::string kNoResponseBox = "box|ÜBERTRAGUNGSFEHLER !|Keine gültige Antwort||OK";
const std::string kWrongSignBox = "box|ÜBERTRAGUNGSFEHLER !|Falsches Zeichen empfangen|oder TIMEOUT|OK";

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

class CurveReceiveTest : public ::testing::Test {
 protected:
  int Receive(CurvePeer& peer, const controller::AcquisitionProfile& profile = kQtam,
              const ReceiveTexts& texts = kReceiveTextsGerman) {
    rig.Connect(peer);
    feedback.calls.clear();
    return CurveReceive(*record, ReceiveSetup{profile, texts, feedback});
  }

  // A record that holds an earlier curve, to see whether a receive left it alone.
  void GiveEarlierCurve() {
    record->sample_count = 77;
    record->curve_valid = 1;
    record->position_curve[0] = 123;
    record->curve_maximum[controller::PLOT_SPEED] = 456;
  }
  void ExpectEarlierCurve() const {
    EXPECT_EQ(record->sample_count, 77);
    EXPECT_EQ(record->curve_valid, 1);
    EXPECT_EQ(record->position_curve[0], 123);
    EXPECT_EQ(record->curve_maximum[controller::PLOT_SPEED], 456);
  }

  CurvePeer silent_{'c', {}};
  LineRig rig{silent_};
  RecordingFeedback feedback;
  std::unique_ptr<controller::CurveRecord> record = controller::MakeCurveRecord(0);
};

// The exchange of both builds: address, "k", "K", the echo of each header byte and nothing more;
// the curves of that build.
TEST_F(CurveReceiveTest, EchoesTheHeaderOnlyAndComputesTheCurvesOfEachBuild) {
  const Bytes frame = Frame(Header(500), {0, 100, 200, 300, 400, 500, 500});
  const Bytes header(frame.begin(), frame.begin() + protocol::CURVE_HEADER_SIZE);
  struct Build {
    controller::AcquisitionProfile profile;
    std::vector<float> lag;
  } builds[] = {{kQtam, {0, 200, 300, 200, 100, 0}}, {kQtem, {500, 400, 300, 200, 100, 0}}};
  for (const Build& build : builds) {
    SCOPED_TRACE(build.profile.address_char);
    CurvePeer peer(build.profile.address_char, frame);
    ASSERT_EQ(Receive(peer, build.profile), 1);
    Bytes expected_sent{static_cast<std::uint8_t>(build.profile.address_char), 'k', 'K'};
    expected_sent.insert(expected_sent.end(), header.begin(), header.end());
    EXPECT_EQ(peer.received(), expected_sent);
    EXPECT_EQ(feedback.calls, (Calls{kOpen, kComputing, "close"}));
    ASSERT_EQ(record->sample_count, 6) << "the last sample of a frame is not used";
    EXPECT_EQ(record->curve_valid, 1);
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(record->position_curve[k], 100.0f * static_cast<float>(k)) << k;
      EXPECT_EQ(record->lag_curve[k], build.lag[k]) << k;
    }
  }
}

// Up to four other bytes may come before the address echo, and a byte 00h is one of them, not a
// time-out; bytes left on the line from before are flushed first.
TEST_F(CurveReceiveTest, AddressHandshakeTakesFourOtherRepliesButNotFiveAndReportsATimeOut) {
  struct Case {
    const char* name;
    Bytes before_echo;
    bool echoes;
    int result;
    Calls calls;
  } cases[] = {
      {"four NULs", Bytes(4, 0x00), true, 1, {kOpen, kComputing, "close"}},
      {"four others", Text("xyzK"), true, 1, {kOpen, kComputing, "close"}},
      {"five", Bytes(5, 0x00), true, 0, {kOpen, kNoResponseBox, "close"}},
      {"silence", {}, false, 0, {kOpen, kTimeOutBox, "close"}},
      {"two, then silence", Text("xy"), false, 0, {kOpen, kTimeOutBox, "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveEarlierCurve();
    CurvePeer peer('c', RampFrame(8));
    peer.Inject(Text("cK"));  // a stale answer that must not count
    peer.before_echo = c.before_echo;
    peer.echoes_address = c.echoes;
    EXPECT_EQ(Receive(peer), c.result);
    EXPECT_EQ(feedback.calls, c.calls);
    if (c.result == 0) {
      ExpectEarlierCurve();
      EXPECT_EQ(peer.received(), Text("c")) << "no request without the address";
    } else {
      EXPECT_EQ(record->sample_count, 7);
    }
  }
}

TEST_F(CurveReceiveTest, ARequestAnsweredWronglyOrNotAtAllShowsTheWrongSignBox) {
  for (const bool answered : {true, false}) {
    SCOPED_TRACE(answered);
    GiveEarlierCurve();
    CurvePeer peer('c', RampFrame(8));
    if (answered)
      peer.answers[protocol::LETTER_CURVE_REQUEST] = 'k';
    else
      peer.answers.erase(protocol::LETTER_CURVE_REQUEST);
    EXPECT_EQ(Receive(peer), 0);
    EXPECT_EQ(feedback.calls, (Calls{kOpen, kWrongSignBox, "close"}));
    EXPECT_EQ(peer.received(), Text("ck")) << "no \"K\" after a wrong answer";
    ExpectEarlierCurve();
  }
}

// A frame that breaks off, inside the header or among the samples, ends in the time-out box after
// the time-out; the earlier curve stays.
TEST_F(CurveReceiveTest, AGapInsideTheFrameIsATimeOutAndLeavesTheEarlierCurve) {
  for (const std::size_t cut : {std::size_t{0}, std::size_t{12}, std::size_t{30}, std::size_t{100}}) {
    SCOPED_TRACE(cut);
    GiveEarlierCurve();
    Bytes frame = RampFrame(40);
    frame.resize(cut);
    CurvePeer peer('c', frame);
    const std::uint64_t before = rig.clock.waited_ms();
    EXPECT_EQ(Receive(peer), 0);
    EXPECT_GE(rig.clock.waited_ms() - before, 4000u) << "the recorder's time-out of 4.0 s";
    EXPECT_EQ(feedback.calls, (Calls{kOpen, kTimeOutBox, "close"}));
    ExpectEarlierCurve();
  }
}

// An adapter pulled out while the frame comes in, inside the header or among the samples: the box
// says so at once instead of after the time-out, the earlier curve stays, and the next receive
// opens the device again.
TEST_F(CurveReceiveTest, ALineThatGoesInsideTheFrameSaysWhyAtOnceAndLeavesTheEarlierCurve) {
  for (const std::size_t cut : {std::size_t{12}, std::size_t{100}}) {
    SCOPED_TRACE(cut);
    GiveEarlierCurve();
    Bytes frame = RampFrame(40);
    frame.resize(cut);
    CurvePeer peer('c', frame);
    rig.ConnectUntilPulled(peer, 3 + std::min(cut, protocol::CURVE_HEADER_SIZE));
    feedback.calls.clear();
    const std::uint64_t before = rig.clock.waited_ms();
    EXPECT_EQ(CurveReceive(*record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback}), 0);
    EXPECT_LT(rig.clock.waited_ms() - before, 4000u) << "the recorder's time-out of 4.0 s was waited out";
    EXPECT_EQ(
        feedback.calls,
        (Calls{kOpen, "box|ÜBERTRAGUNGSFEHLER !|/dev/ttyUSB0 is gone: the|device hung up|OK", "close"}));
    ExpectEarlierCurve();
  }
}

// Where the end sign stands decides the sample count: (L - 26) / 6 - 1; fewer than one sample
// clears the record and still succeeds, without the computing lines.
TEST_F(CurveReceiveTest, TheEndSignAnywhereEndsTheFrameAndGivesTheSampleCount) {
  auto with_end_at = [](Bytes frame, std::size_t index) {
    frame.at(index) = protocol::CURVE_END_SIGN;
    return frame;
  };
  struct Case {
    const char* name;
    Bytes frame;
    std::size_t end;  // where the end sign stands
    int sample_count;
  } cases[] = {
      {"one sample", RampFrame(1), 36, 0},
      {"two samples", RampFrame(2), 42, 1},
      {"four samples", RampFrame(4), 54, 3},
      {"five samples", RampFrame(5), 60, 4},
      {"six samples", RampFrame(6), 66, 5},
      {"E at header byte 24", with_end_at(RampFrame(10), protocol::CURVE_UNUSED_SIGN), 24, 0},
      {"E in the first header byte", with_end_at(RampFrame(10), 0), 0, 0},
      {"E as the sign of sample 3", with_end_at(RampFrame(10), 30 + 6 * 3), 48, 2},
      {"E as a digit of sample 5", with_end_at(RampFrame(10), 30 + 6 * 5 + 2), 62, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveEarlierCurve();
    CurvePeer peer('c', c.frame);
    ASSERT_EQ(Receive(peer), 1);
    EXPECT_EQ(record->sample_count, c.sample_count);
    EXPECT_EQ(peer.echoes().size(), std::min<std::size_t>(c.end + 1, 30))
        << "header bytes up to the end sign";
    // Inside the header the controller sends its next byte in answer to each echo: one is left.
    const std::size_t left = c.end < protocol::CURVE_HEADER_SIZE ? 1 : c.frame.size() - c.end - 1;
    EXPECT_EQ(serial::UartRxCount() + peer.pending(), left) << "nothing after the end sign is read";
    if (c.sample_count < 1) {
      EXPECT_EQ(feedback.calls, (Calls{kOpen, "close"}));
      EXPECT_EQ(record->curve_valid, 0) << "a cleared record holds no curve";
      EXPECT_EQ(record->position_curve[0], 0);
      EXPECT_EQ(record->curve_maximum[controller::PLOT_SPEED], 0);
    } else {
      EXPECT_EQ(feedback.calls, (Calls{kOpen, kComputing, "close"}));
      EXPECT_EQ(record->view_end[controller::PLOT_LAG], c.sample_count);
    }
  }
}

// 17000 bytes without an end sign fill the buffer: 2828 samples, and the byte after them is left
// on the line. The samples come as one burst, twice as long as the driver's ring.
TEST_F(CurveReceiveTest, AFullBufferWithoutEndSignGives2828SamplesAndReadsNoFurther) {
  Bytes frame = RampFrame(2829, 300);
  frame.resize(protocol::CURVE_BUFFER_SIZE);
  const Bytes beyond = Text("1000?9");
  frame.insert(frame.end(), beyond.begin(), beyond.end());
  CurvePeer peer('c', frame);
  ASSERT_EQ(Receive(peer), 1);
  EXPECT_EQ(record->sample_count, 2828);
  EXPECT_EQ(record->position_curve[2827], 2827 * 300.0f) << "no byte of the burst was lost";
  EXPECT_EQ(serial::UartGetByte(), '1') << "the byte after the full buffer is still unread";
}

// A sample whose sign character is a NUL is above the target like any sign other than "0".
TEST_F(CurveReceiveTest, ANulByteInTheFrameIsAByteNotATimeOut) {
  Bytes frame = Frame(Header(1000), {990, 995, 1000, 1000, 1000, 1000});
  frame[30 + 6 * 2] = 0x00;  // sample 2: 1000 + 0
  frame[30 + 6 * 3] = 0x00;
  frame[30 + 6 * 3 + 5] = '7';  // sample 3: 1000 + 7
  CurvePeer peer('c', frame);
  ASSERT_EQ(Receive(peer), 1);
  EXPECT_EQ(record->sample_count, 5);
  EXPECT_EQ(record->position_curve[1], 995);
  EXPECT_EQ(record->position_curve[3], 1007);
}

TEST_F(CurveReceiveTest, AnEmptyFrameLeavesNothingOfTheCurveBefore) {
  CurvePeer full('c', RampFrame(200));
  ASSERT_EQ(Receive(full), 1);
  ASSERT_EQ(record->curve_valid, 1);
  ASSERT_NE(record->curve_maximum[controller::PLOT_POSITION], 0);
  CurvePeer empty('c', Frame(Header(5000), {}));
  ASSERT_EQ(Receive(empty), 1);
  auto cleared = controller::MakeCurveRecord(0);
  EXPECT_EQ(record->sample_count, 0);
  EXPECT_EQ(record->curve_valid, 0);
  EXPECT_EQ(record->curve_minimum, cleared->curve_minimum);
  EXPECT_EQ(record->curve_maximum, cleared->curve_maximum);
  EXPECT_EQ(record->view_end, cleared->view_end);
  EXPECT_EQ(record->peak_speed, 0);
  EXPECT_EQ(record->peak_lag, 0);
  EXPECT_EQ(record->command_curve, cleared->command_curve);
  EXPECT_EQ(record->position_curve, cleared->position_curve);
  EXPECT_EQ(record->target_position, 0);
  EXPECT_EQ(record->curve_index, 0);
  EXPECT_EQ(record->curve_colour, controller::CURVE_COLOUR_K1);
}

TEST_F(CurveReceiveTest, TheEnglishTablesGiveTheEnglishWindowAndBoxes) {
  CurvePeer good('c', RampFrame(10));
  ASSERT_EQ(Receive(good, kQtam, ReceiveTextsFor('e')), 1);
  EXPECT_EQ(feedback.calls, (Calls{"open|Receiving Data !  | Please wait...   ",
                                   "computing|Calculate Curves!|  Please wait... ", "close"}));
  CurvePeer wrong('c', RampFrame(10));
  wrong.answers.erase(protocol::LETTER_CURVE_REQUEST);
  ASSERT_EQ(Receive(wrong, kQtam, ReceiveTextsFor('e')), 0);
  EXPECT_EQ(feedback.calls[1], "box|TRANSMISSION ERROR!|No valid sign |or timeout|OK");
  CurvePeer five('c', RampFrame(10));
  five.before_echo = Bytes(5, 'x');
  ASSERT_EQ(Receive(five, kQtam, ReceiveTextsFor('e')), 0);
  EXPECT_EQ(feedback.calls[1], "box|TRANSMISSION ERROR!|No response||OK");
  CurvePeer silent('c', {});
  silent.echoes_address = false;
  ASSERT_EQ(Receive(silent, kQtam, ReceiveTextsFor('e')), 0);
  EXPECT_EQ(feedback.calls[1], "box|TRANSMISSION ERROR!|TIMEOUT||OK");
}

// Link start and end: the handshake, the letter, the same letter back.
TEST(LinkTest, StartAndEndSendTheirLetterAndExpectItBack) {
  using Link = int (*)(char, const ReceiveTexts&, FailureReporter&);
  struct Case {
    const char* name;
    Link link;
    std::optional<std::uint8_t> answer;  // to the letter
    bool echoes_address;
    int result;
    Bytes sent;
    Calls calls;
  } cases[] = {
      {"start", LinkStart, 'K', true, 1, Text("dK"), {}},
      {"end", LinkEnd, 'L', true, 1, Text("dL"), {}},
      {"start answered L", LinkStart, 'L', true, 0, Text("dK"), {kWrongSignBox}},
      {"end not answered", LinkEnd, std::nullopt, true, 0, Text("dL"), {kWrongSignBox}},
      {"no address echo", LinkStart, 'K', false, 0, Text("d"), {kTimeOutBox}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurvePeer peer('d', {});
    peer.echoes_address = c.echoes_address;
    const std::uint8_t letter = c.link == LinkStart ? 'K' : 'L';
    if (c.answer)
      peer.answers[letter] = *c.answer;
    else
      peer.answers.erase(letter);
    LineRig rig(peer);
    RecordingFeedback feedback;
    EXPECT_EQ(c.link('d', kReceiveTextsGerman, feedback), c.result);
    EXPECT_EQ(peer.received(), c.sent);
    EXPECT_EQ(feedback.calls, c.calls);
  }
}

// The port could not be opened at start: the greeting says why at once, and the next exchange opens
// the device once the program that held it has let it go.
TEST(LinkTest, APortThatCouldNotBeOpenedIsToldAtOnceAndOpenedByTheNextExchange) {
  CurvePeer peer('c', {});
  LineRig rig(peer);
  rig.port().set_open_failure("/dev/ttyS0 is in use by process 1234 (minicom)");
  serial::UartOpen(1, 9600, 'e', 8, 1);
  RecordingFeedback feedback;
  EXPECT_EQ(LinkStart('c', kReceiveTextsGerman, feedback), 0);
  EXPECT_EQ(feedback.calls,
            Calls{"box|ÜBERTRAGUNGSFEHLER !|/dev/ttyS0 is in use by|process 1234 (minicom)|OK"});
  EXPECT_EQ(rig.clock.waited_ms(), 0u);
  EXPECT_TRUE(peer.received().empty());

  rig.port().set_open_failure({});
  EXPECT_EQ(LinkStart('c', kReceiveTextsGerman, feedback), 1);
  EXPECT_EQ(peer.received(), Text("cK"));
}

}  // namespace
}  // namespace recorder::acquisition::testing
