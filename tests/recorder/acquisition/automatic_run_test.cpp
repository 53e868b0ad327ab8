/*
 * Drives the recorder's automatic run over a loopback line with a fake clock, from the pause
 * dialog through query, move and curve to the pause before the next cycle. Scripted cases list the
 * bytes the PC must send with the reply to each, then compare the bytes sent, the view's calls and
 * the state left behind; others run against the simulator's engine. A run returns 1 when a key or
 * click stops it and 0 on cancel, a fault or a broken limit that stops it, so each case must bring
 * about one of these ends. Random sequence, previous target, pause and curve count outlive a run,
 * so a test that runs twice resets what its expectations rest on.
 */
#include "recorder/acquisition/automatic_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "controller/curve_record.h"
#include "platform/testing/memory_terminal.h"
#include "protocol/control.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/recorder/acquisition/acquisition_fixture.h"
#include "tests/recorder/commands/commands_fixture.h"
#include "tests/scratch_folder.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace recorder::acquisition::testing {
namespace {

using commands::testing::B;
using commands::testing::Bytes;
using commands::testing::Cat;
using commands::testing::ConversationPeer;
using commands::testing::TappedPeer;
using namespace protocol;

const AutomaticTexts kTexts{
    CP437("Übertragungsfehler !"), CP437("Abbruch Automatik-Betrieb"),       CP437("OK"),
    CP437("Pause zwischen den"),   CP437("Positioniervorgängen (in sec) :"), CP437("Fehlpositionierung !")};
// The view turns the CP437 texts into UTF-8, so boxes are compared as readable text. The empty
// part between the two bars is the box's second line; a line that is gone fills it with the reason
// instead.
constexpr const char* kRunBox = "box|Übertragungsfehler !||Abbruch Automatik-Betrieb|OK";
constexpr const char* kMoveBox = "box|Fehlpositionierung !||Abbruch Automatik-Betrieb|OK";
// An acknowledgement is a pair: a status with this bit, then one without it. Scripts therefore
// answer with {kAck, kMoving}; kAck alone leaves the byte unacknowledged and ends the run.
constexpr std::uint8_t kAck = STATUS_READY | STATUS_ACK;
constexpr std::uint8_t kMoving = STATUS_READY;
constexpr std::uint8_t kThere = STATUS_READY | STATUS_IN_POSITION;

// The screen's part, as lines of text: "pause|5", "key down", "curve", "key up", "box|…".
class RecordingRunView final : public AutomaticRunView {
 public:
  int PauseDialog(int pause_seconds, const AutomaticTexts&) override {
    calls.push_back("pause|" + std::to_string(pause_seconds));
    return pause_answer;
  }
  void ShowReceiveKey(bool down) override { calls.push_back(down ? "key down" : "key up"); }
  void ShowReceivedCurve(const controller::CurveRecord& k1) override {
    calls.push_back("curve");
    if (on_curve) on_curve(k1);
  }
  void ShowFailureBox(const FailureBox& box) override {
    calls.push_back("box|" + base::Cp437ToUtf8(box.lines[0]) + "|" + base::Cp437ToUtf8(box.lines[1]) +
                    "|" + base::Cp437ToUtf8(box.lines[2]) + "|" + base::Cp437ToUtf8(box.button));
  }

  // What the dialog returns: the pause in seconds, or 0 for cancel. It differs from the 5 a fresh
  // state offers, so a test can tell the answer was taken over.
  int pause_answer = 1;
  // Called while the run is still inside ShowReceivedCurve, so a key pushed here is already
  // waiting when the run goes on.
  std::function<void(const controller::CurveRecord&)> on_curve;
  std::vector<std::string> calls;
};

// The members build on one another in declaration order: the line needs a peer to open on, the kit
// needs the terminal and the line's clock, and the receive setup needs the feedback. Keep that
// order when adding or moving one.
class AutomaticRunTest : public ::testing::Test {
 protected:
  void Connect(platform::SerialPeer& peer) { line.Connect(peer); }
  int Run(char address = 'c') {
    // Only the address changes; the lag formula stays that of kQtam even for 'd'.
    receive.profile.address_char = address;
    return AutomaticRun(*k1, state, {receive, kTexts, view});
  }
  // The user presses Esc once the run shows its n-th curve.
  void EscAfterCurve(int n) {
    // The count is the fixture's and goes on over several runs. A second run in the same test must
    // set curves back to 0, or the n-th curve is missed and Esc is not pressed.
    view.on_curve = [this, n](const controller::CurveRecord&) {
      if (++curves == n) input.PushKey(platform::keys::KEY_ESC);
    };
  }

  commands::testing::SilentPeer nobody;
  LineRig line{nobody};
  platform::MemoryTerminal input;
  textkit::KitSession kit{input, line.clock};
  RecordingFeedback feedback;
  ReceiveSetup receive{kQtam, kReceiveTextsGerman, feedback};
  RecordingRunView view;
  AutomaticRunState state;
  std::unique_ptr<controller::CurveRecord> k1 = controller::MakeCurveRecord(0);
  int curves = 0;
};

// Link start, address, 'V' with the mode and the count's digits, as the controller answers them.
void PlayQuery(ConversationPeer& peer, char address, const std::string& answer, bool link_start = true) {
  const auto a = static_cast<std::uint8_t>(address);
  if (link_start) {
    peer.Expect(a, {a});
    peer.Expect('K', {'K'});
  }
  peer.Expect(a, {a});
  peer.Expect('V', {static_cast<std::uint8_t>(answer[0])});
  // Each character goes out only when the PC has echoed the one before it. The echo of the last
  // digit is expected too, but draws no reply.
  for (std::size_t i = 0; i < 4; ++i)
    peer.Expect(static_cast<std::uint8_t>(answer[i]),
                i < 3 ? Bytes{static_cast<std::uint8_t>(answer[i + 1])} : Bytes{});
}

// The curve request with the header echoed byte by byte.
void PlayCurve(ConversationPeer& peer, char address, const Bytes& frame) {
  const auto a = static_cast<std::uint8_t>(address);
  peer.Expect(a, {a});
  peer.Expect('k', {'K'});
  peer.Expect('K', {frame[0]});
  // The same hand-over as in the query: the echo of one header byte releases the next, and the
  // echo of the last releases the whole rest of the frame at once, which the PC does not echo.
  for (std::size_t i = 0; i < CURVE_HEADER_SIZE; ++i)
    peer.Expect(frame[i], i + 1 < CURVE_HEADER_SIZE ? Bytes{frame[i + 1]}
                                                    : Bytes(frame.begin() + CURVE_HEADER_SIZE, frame.end()));
}

// What the PC sends for one curve: the request and the header's echo. The address is fixed to 'd',
// so it serves only runs with that address.
Bytes SentFrame(const Bytes& frame) {
  return Cat(B("dkK"), Bytes(frame.begin(), frame.begin() + CURVE_HEADER_SIZE));
}

TEST_F(AutomaticRunTest, OneCycleInModeOneByteByByteAcrossMidnight) {
  const Bytes frame = RampFrame(20);
  ConversationPeer peer;
  PlayQuery(peer, 'd', "100:");        // mode '1', 10 positions
  // The sequence starts with 41, and 41 % 10 + 1 = 2. The high half of the byte marks the units
  // digit, the low half is the digit: 0x12.
  peer.Expect(0x12, {kAck, kMoving});  // the first target of every program run: 2
  peer.Expect(CMD_MOVE_DIRECT, {kAck, kMoving});
  // In mode 1 the move command is acknowledged without being in position, so a start command
  // follows. The wait then passes over the moving states and ends at kThere.
  peer.Expect(CMD_START, {kAck, kMoving, kMoving | STATUS_DIR_LEFT, kThere});
  PlayCurve(peer, 'd', frame);
  Connect(peer);
  // Two ticks before the daily count starts again at 0, so the wrap falls within the run and its
  // waits have to cope with a count that jumps back.
  line.clock.SetTicks(platform::kTicksPerDay - 2);
  EscAfterCurve(1);

  EXPECT_EQ(Run('d'), 1);
  EXPECT_EQ(peer.received(), Cat(Cat(B("dKdV100:"), {0x12, CMD_MOVE_DIRECT, CMD_START}), SentFrame(frame)));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", "key down", "curve", "key up"}));
  EXPECT_EQ(k1->sample_count, 19);
  EXPECT_EQ(state.previous_target, 2);
  EXPECT_EQ(state.pause_seconds, 1);
}

TEST_F(AutomaticRunTest, AnAcknowledgementInPositionSkipsTheStartAndTheMoveWait) {
  const Bytes frame = RampFrame(5);
  ConversationPeer peer;
  PlayQuery(peer, 'd', "100:");
  peer.Expect(0x12, {kAck, kMoving});
  // The in-position bit already comes with the acknowledgement, so even in mode 1 no start command
  // is sent and the curve request follows directly.
  peer.Expect(CMD_MOVE_DIRECT, {kAck | STATUS_IN_POSITION, kThere});
  PlayCurve(peer, 'd', frame);
  Connect(peer);
  EscAfterCurve(1);

  EXPECT_EQ(Run('d'), 1);
  EXPECT_EQ(peer.received(), Cat(Cat(B("dKdV100:"), {0x12, CMD_MOVE_DIRECT}), SentFrame(frame)));
}

TEST_F(AutomaticRunTest, AFailedMoveShowsThePositioningErrorEvenWhenInPosition) {
  ConversationPeer peer;
  PlayQuery(peer, 'c', "000:");
  peer.Expect(0x12, {kAck, kMoving});
  // The last status carries both the alarm and the in-position bit. The alarm must win: the box is
  // the positioning one and no curve is requested.
  peer.Expect(CMD_MOVE_DIRECT, {kAck, kMoving, kMoving, STATUS_ALARM | kThere});
  Connect(peer);

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(peer.received(), Cat(B("cKcV000:"), {0x12, CMD_MOVE_DIRECT}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", kMoveBox}));
}

// The end of a move is waited for as long as it takes, but not once the adapter is pulled out:
// the wait ends at once with the run's box saying why.
TEST_F(AutomaticRunTest, ALineThatGoesDuringTheMoveEndsTheWaitWithWhy) {
  ConversationPeer peer;
  PlayQuery(peer, 'c', "000:");
  peer.Expect(0x12, {kAck, kMoving});
  peer.Expect(CMD_MOVE_DIRECT, {kAck, kMoving});
  // Eight bytes of query, one target digit and the move command make 10. The adapter goes only
  // after a further 100 ms of silence, so the replies to the move still arrive and it is the wait
  // for its end that is cut.
  line.ConnectUntilPulled(peer, 10);  // after the move command

  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(peer.received(), Cat(B("cKcV000:"), {0x12, CMD_MOVE_DIRECT}));
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{
                "pause|5", "box|Übertragungsfehler !|/dev/ttyUSB0 is gone: the|device hung up|OK"}));
  // 4000 ms is one full time-out, set as 40 tenths of a second when the line rig opens the port.
  EXPECT_LT(line.clock.waited_ms(), 4000u) << "no time-out was waited out";
}

TEST_F(AutomaticRunTest, NoNewTargetEndsTheRunWithItsBox) {
  struct Case {
    const char* name;
    std::string answer;
    int previous;
  };
  for (const Case& c : {Case{"no position", "0000", 0}, Case{"one position, already commanded", "0001", 1}}) {
    SCOPED_TRACE(c.name);
    ConversationPeer peer;
    PlayQuery(peer, 'c', c.answer);
    Connect(peer);
    view.calls.clear();
    // A fresh state offers a pause of 5 again; the case before has left its own answer of 1 there,
    // which would show as "pause|1".
    state = {};
    state.previous_target = c.previous;

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(peer.received(), Cat(B("cKcV"), B(c.answer)));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", kRunBox}));
  }
}

TEST_F(AutomaticRunTest, MoreThan999PositionsDrawAgainUntilTheTargetFitsThreeDigits) {
  state.random.Next();  // from the second number on, 4095 positions give 2088, 2240, … 3289, then 694
  ConversationPeer peer;
  PlayQuery(peer, 'c', "0???");
  // 694 goes out units first, with the decimal place in the high half of each byte: 4 as 0x14, 9
  // as 0x29, 6 as 0x36. The first draw follows from 18467 % 4095 + 1 = 2088, which has four digits
  // and is dropped.
  peer.Expect(0x14, {kAck, kMoving});
  peer.Expect(0x29, {kAck, kMoving});
  peer.Expect(0x36, {kAck, kMoving});
  Connect(peer);

  EXPECT_EQ(Run(), 0);  // the move command finds no acknowledgement
  EXPECT_EQ(state.previous_target, 694);
  EXPECT_EQ(view.calls.back(), kRunBox);
}

TEST_F(AutomaticRunTest, ExchangeFaultsEndTheRunWithTheRunBox) {
  struct Case {
    const char* name;
    std::function<void(ConversationPeer&)> play;
  };
  const std::vector<Case> cases{
      {"no address echo",
       [](ConversationPeer& p) {
         p.Expect('c', {'c'});
         p.Expect('K', {'K'});
         p.Expect('c', {});
       }},
      {"five wrong replies",
       [](ConversationPeer& p) {
         p.Expect('c', {'c'});
         p.Expect('K', {'K'});
         p.Expect('c', B("vwxyz"));
       }},
      {"no third digit",
       [](ConversationPeer& p) {
         p.Expect('c', {'c'});
         p.Expect('K', {'K'});
         p.Expect('c', {'c'});
         p.Expect('V', {'0'});
         p.Expect('0', {'0'});
         // The first '0' from the controller is the mode, the next two are count digits. The echo
         // of the second digit has no entry in the script, so the third never comes.
         p.Expect('0', {'0'});
       }},
      {"target digit not acknowledged",
       [](ConversationPeer& p) {
         PlayQuery(p, 'c', "000:");
         // The acknowledgement bit is raised but not taken back, which does not count as
         // acknowledged.
         p.Expect(0x12, {kAck});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversationPeer peer;
    c.play(peer);
    Connect(peer);
    view.calls.clear();
    state = {};

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", kRunBox}));
  }
}

// The controller's side of the line, with the tick count at which each of the PC's bytes arrived.
class TickStampedPeer final : public platform::SerialPeer {
 public:
  TickStampedPeer(platform::SerialPeer& peer, platform::Clock& clock) : peer_(peer), clock_(clock) {}
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    // Stamped before the byte is passed on, so the last entry is the arrival of the last byte the
    // PC sent.
    arrivals.push_back(clock_.Ticks());
    peer_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    return peer_.Transmit(into, now_ms);
  }
  std::vector<std::uint32_t> arrivals;

 private:
  platform::SerialPeer& peer_;
  platform::Clock& clock_;
};

// From the plotted curve to the next cycle's address character: 18 ticks for every second chosen,
// not one tick more or less. (Each one-tick wait ends a little after its tick has begun, so a pause
// of a minute comes out a tick longer: short pauses count the waits exactly.)
TEST_F(AutomaticRunTest, ThePauseBetweenTwoCyclesLastsEighteenTicksPerSecond) {
  for (const int seconds : {1, 2}) {
    SCOPED_TRACE(seconds);
    ConversationPeer peer;
    PlayQuery(peer, 'c', "000:");
    // In position from the start, so no time goes into a move and the cycle comes quickly to its
    // curve.
    peer.Expect(0x12, {kAck | STATUS_IN_POSITION, kThere});
    peer.Expect(CMD_MOVE_DIRECT, {kAck | STATUS_IN_POSITION, kThere});
    PlayCurve(peer, 'c', RampFrame(5));
    // Without a reply the second cycle fails at its first byte. That ends the run without a key
    // and makes this 'c' the last arrival, the one the pause is measured to.
    peer.Expect('c');  // the next cycle finds no controller
    TickStampedPeer stamped(peer, line.clock);
    Connect(stamped);
    state = {};
    view.pause_answer = seconds;
    std::uint32_t plotted_at = 0;
    view.on_curve = [&](const controller::CurveRecord&) { plotted_at = line.clock.Ticks(); };
    view.calls.clear();

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", "key down", "curve", "key up", kRunBox}));
    ASSERT_EQ(peer.received().back(), 'c');
    // One second must give 18 ticks and two 36, counted from the moment the curve was shown.
    EXPECT_EQ(stamped.arrivals.back() - plotted_at, 18u * static_cast<unsigned>(seconds));
  }
}

TEST_F(AutomaticRunTest, CancelInThePauseDialogSendsNothingAndKeepsThePause) {
  ConversationPeer peer;
  Connect(peer);
  view.pause_answer = 0;
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(peer.received().empty());
  EXPECT_EQ(state.pause_seconds, 5);
}

TEST_F(AutomaticRunTest, AClickDuringTheMoveStopsTheRunWhenTheMoveHasEnded) {
  ConversationPeer peer;
  PlayQuery(peer, 'c', "000:");
  peer.Expect(0x12, {kAck, kMoving});
  peer.Expect(CMD_MOVE_DIRECT, {kAck, kMoving, kThere});
  Connect(peer);
  // The click is waiting before the run begins, yet the target and the move command still go out:
  // it takes effect only after kThere, and then the result is 1 as for Esc.
  input.PushMouse(1, 10, 10);

  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(peer.received(), Cat(B("cKcV000:"), {0x12, CMD_MOVE_DIRECT})) << "no curve request";
  EXPECT_EQ(view.calls, std::vector<std::string>{"pause|5"});
}

// The simulated controller's 10 positions: every program run moves to 2, 5 and 10 first.
TEST_F(AutomaticRunTest, TheFirstCyclesAgainstTheSimulatedControllerAreTheSameEveryRun) {
  sim::Engine engine{sim::Options{}};
  TappedPeer tap(engine);
  Connect(tap);
  std::vector<int> reached;
  view.on_curve = [&](const controller::CurveRecord& curve) {
    // Read while the curve is being shown, before the next move, so it is the position this cycle
    // reached.
    reached.push_back(engine.model().NearestPosition());
    EXPECT_GT(curve.sample_count, 10);
    if (reached.size() == 3) input.PushKey(platform::keys::KEY_ESC);
  };

  EXPECT_EQ(Run(), 1);
  // With 10 positions 41 gives 2 and 6334 gives 5. The 18467 between them would give 8 and is no
  // target here, so a cycle uses up more numbers than its target alone.
  EXPECT_EQ(reached, (std::vector<int>{2, 5, 10}));
  EXPECT_TRUE(feedback.calls.size() >= 6);  // the receive's progress window, three times
}

sim::Options OvershootingAxis() {
  sim::Options options;
  options.faults = {{sim::FaultKind::Overshoot, 20, true}};
  return options;
}

// The run against a simulated axis that overshoots every move by 20 increments, keeping its curves
// and its log in a folder, with limits of which the overshoot breaks one.
class AutomaticRunLogTest : public AutomaticRunTest {
 protected:
  // The setup keeps a pointer to the record folder, a member of this same fixture, so it stays
  // valid for every run of the test.
  AutomaticRunLogTest() {
    Connect(tap);
    receive.record_dir = &kept;
  }
  int RunReviewed(bool stop_on_limit) {
    // An overshoot of 20 breaks the first limit on each move; the second is set so high that it
    // holds, which shows that only broken limits are listed.
    settings.limits = *controller::ParseLimits("overshoot <= 3\npeak_lag <= 100000\n");
    settings.stop_on_limit = stop_on_limit;
    const MoveReview review{settings, &log, kFigureTextsGerman};
    return AutomaticRun(*k1, state, {receive, kTexts, view, &review});
  }
  std::vector<std::string> LogLines() const {
    std::istringstream in(Text(MOVE_LOG_FILE));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A clock that stands still: every row has the same time and every curve asks for the same file
  // name.
  static std::tm Noon() {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 12;
    return t;
  }
  std::string Text(const std::string& name) const {
    const testing_support::ScratchFolder::Bytes bytes = folder.Read(name);
    return {bytes.begin(), bytes.end()};
  }

  sim::Engine engine{OvershootingAxis()};
  TappedPeer tap{engine};
  testing_support::ScratchFolder folder;
  controller::CurveRecordDir kept{folder.path(), Noon};
  MoveLog log{folder.path(), Noon};
  FigureSettings settings;
};

TEST_F(AutomaticRunLogTest, EveryMoveGetsItsRowWithItsFiguresAndBrokenLimitsAndTheRunItsSummary) {
  EscAfterCurve(3);
  EXPECT_EQ(RunReviewed(false), 1);

  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u) << Text(MOVE_LOG_FILE);
  EXPECT_EQ(lines[0], MoveLogColumns());
  // All three curves fall in the same second, so the second and third names get "-2" and "-3"
  // rather than replacing the first file.
  const std::vector<std::string> stems{"K1-20261231-120000", "K1-20261231-120000-2", "K1-20261231-120000-3"};
  const std::vector<std::string> targets{"2", "5", "10"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(lines[i + 1]);
    std::vector<std::string> fields;
    std::istringstream row(lines[i + 1]);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    // Six columns come first, the figures start at column 6 in the order of their FIGURE_
    // constants, and the broken limits stand last, in column 17. This split does not count an
    // empty last field, so the 18 relies on a limit being broken.
    ASSERT_EQ(fields.size(), 18u);
    EXPECT_EQ(fields[0], "2026-12-31T12:00:00");
    EXPECT_EQ(fields[1], std::to_string(i + 1)) << "the cycle";
    EXPECT_EQ(fields[2], targets[i]);
    EXPECT_TRUE(fields[3] == "1" || fields[3] == "2" || fields[3] == "3") << "the move command";
    EXPECT_EQ(fields[4], stems[i]);
    EXPECT_EQ(fields[5], "yes") << "settled";
    EXPECT_EQ(fields[6 + controller::FIGURE_OVERSHOOT], "20");
    EXPECT_EQ(fields[17], "overshoot <= 3") << "the limit it broke, the other kept";
    // The kept curve's JSON carries the same figures.
    const std::string json = Text(stems[i] + ".json");
    EXPECT_NE(json.find("\"overshoot\": 20, "), std::string::npos);
    // The settling time is not a fixed number here; it is taken from the row, so the test checks
    // that log and JSON agree.
    EXPECT_NE(json.find("\"settle_ms\": " + fields[6 + controller::FIGURE_SETTLE_MS] + ", "),
              std::string::npos);
  }
  const std::string summary = Text(MOVE_SUMMARY_FILE);
  EXPECT_NE(summary.find("\"count\": 3,"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"overshoot\": {\"count\": 3, \"minimum\": 20, \"median\": 20, \"p95\": 20, "
                         "\"maximum\": 20}"),
            std::string::npos)
      << summary;

  // The next run appends to the log; its summary is of its own moves.
  curves = 0;
  EscAfterCurve(1);
  EXPECT_EQ(RunReviewed(false), 1);
  // The column heads, three rows of the first run and one of the second: the heads are not written
  // again.
  EXPECT_EQ(LogLines().size(), 5u);
  EXPECT_NE(Text(MOVE_SUMMARY_FILE).find("\"count\": 1,"), std::string::npos);
}

TEST_F(AutomaticRunLogTest, StopOnLimitEndsTheRunAtTheFirstBrokenLimitWithItsBox) {
  // No Esc is arranged, so the broken limit alone ends the run, with 0 as for a fault.
  EXPECT_EQ(RunReviewed(true), 0);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", "key down", "curve", "key up",
                                                  "box|GRENZWERT VERLETZT !|overshoot|20 (<= 3)|OK"}));
  EXPECT_EQ(LogLines().size(), 2u) << "the move that broke it is in the log";
  EXPECT_NE(Text(MOVE_SUMMARY_FILE).find("\"count\": 1,"), std::string::npos);
}

// A log that cannot be written is said in a box; the run goes on with its moves.
TEST_F(AutomaticRunLogTest, ALogThatCannotBeWrittenIsSaidAndTheRunGoesOn) {
  // A folder under the log's name makes every attempt to write the file fail. It can be created
  // here because the log object has not made its file yet.
  std::filesystem::create_directory(folder.path() / MOVE_LOG_FILE);
  EscAfterCurve(2);
  EXPECT_EQ(RunReviewed(false), 1);
  const std::string box = "box|PROTOKOLL NICHT GESCHRIEBEN !|moves.csv|Is a directory|OK";
  // The box comes after each of the two moves, not just the first, and the result is still 1.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"pause|5", "key down", "curve", "key up", box, "key down",
                                                  "curve", "key up", box}));
}

TEST_F(AutomaticRunTest, SendTargetSendsTheTaggedDigitsUnitsFirstEachAcknowledged) {
  const AutomaticRunSetup setup{receive, kTexts, view};
  // The digits are tagged 1 for units, 2 for tens and 3 for hundreds, and no leading zeros are
  // sent: 5 is one byte, 47 is 7 then 4, and 312 is 2, 1, 3.
  for (const auto& [target, digits] :
       std::vector<std::pair<int, Bytes>>{{5, {0x15}}, {47, {0x17, 0x24}}, {312, {0x12, 0x21, 0x33}}}) {
    SCOPED_TRACE(target);
    ConversationPeer peer;
    for (std::uint8_t digit : digits) peer.Expect(digit, {kAck, kMoving});
    Connect(peer);
    EXPECT_EQ(SendTarget(target, setup), 1);
    EXPECT_EQ(peer.received(), digits);
  }
  ConversationPeer deaf;
  deaf.Expect(0x12, {kAck});
  Connect(deaf);
  EXPECT_EQ(SendTarget(312, setup), 0);
  EXPECT_EQ(deaf.received(), Bytes{0x12}) << "nothing after the digit without acknowledgement";
  // The list covers the whole test, so this also shows that the three good targets raised no box.
  EXPECT_EQ(view.calls, std::vector<std::string>{kRunBox}) << "one box";
}

TEST(RunTimeRandomTest, TheRunTimesSequence) {
  // Every scripted target rests on this fixed start. A change in the sequence shows here first,
  // and then in each script that expects 0x12 as its first digit.
  RunTimeRandom random;
  EXPECT_EQ(random.Next(), 41);
  EXPECT_EQ(random.Next(), 18467);
  EXPECT_EQ(random.Next(), 6334);
}

}  // namespace
}  // namespace recorder::acquisition::testing
