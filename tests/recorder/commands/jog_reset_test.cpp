/*
 * Runs the jog and reset commands against a scripted controller for exact bytes and faults, the
 * simulator for real movement, and a silent peer for the reset. Each test puts the recorder's line
 * on its peer through a rig, calls the command, then checks the return value, the bytes sent and
 * the boxes shown. The scripted peer falls silent at the first byte it does not expect, so its
 * turns are queued before the command runs.
 */
#include "recorder/commands/jog_reset.h"

#include <gtest/gtest.h>

#include "protocol/control.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/recorder/commands/commands_fixture.h"

namespace recorder::commands::testing {
namespace {

using protocol::CMD_JOG_LEFT;
using protocol::CMD_START;
using protocol::STATUS_ACK;
using protocol::STATUS_READY;

constexpr std::uint8_t kAcked = STATUS_READY | STATUS_ACK;

// Link start, then the address (after `junk`), then the 'V' status with `mode` first.
void PlayUpToCommand(ConversationPeer& peer, const Bytes& junk, char mode) {
  peer.Expect('c', {'c'});
  peer.Expect('K', {'K'});
  peer.Expect('c', Cat(junk, {'c'}));
  peer.Expect('V', {static_cast<std::uint8_t>(mode)});
  // From here the PC's echo of one status character draws the next, so each turn waits for the
  // answer of the turn before. STATUS_READY, the fifth, is not echoed: the command byte follows
  // it.
  peer.Expect(static_cast<std::uint8_t>(mode), {'0'});
  peer.Expect('0', {'1'});
  peer.Expect('1', {'0'});
  peer.Expect('0', {STATUS_READY});
}

TEST(JogTest, TakesJunkBeforeTheAddressAndStartsAControllerThatWaitsForIt) {
  ConversationPeer peer;
  PlayUpToCommand(peer, {'x', 'y', 'z', 'w'}, '1');
  peer.Expect(CMD_JOG_LEFT, {kAcked, STATUS_READY});
  // With '1' as the first status character, CMD_START must follow the jog. It has no answer here,
  // and JogLeft still returns 1.
  peer.Expect(CMD_START);
  RecorderRig rig(peer);

  EXPECT_EQ(JogLeft(rig.link), 1);
  EXPECT_EQ(peer.received(), (Bytes{'c', 'K', 'c', 'V', '1', '0', '1', '0', CMD_JOG_LEFT, CMD_START}));
  EXPECT_TRUE(rig.feedback.calls.empty());
}

TEST(JogTest, FaultsShowTheirOwnBoxOnceAndSendNothingFurther) {
  struct Case {
    const char* name;
    // Four wrong characters are passed over in the test above; with five, the 'c' behind them
    // comes too late.
    Bytes junk;          // before the address echo
    int status_answers;  // of the five status characters
    bool acknowledged;
    Bytes sent;
    std::string box;
  };
  const std::vector<Case> cases{
      {"five wrong replies",
       {'x', 'y', 'z', 'w', 'v'},
       5,
       true,
       B("cKc"),
       "box|ÜBERTRAGUNGSFEHLER !|Keine gültige Antwort||OK"},
      {"status time-out", {}, 4, true, B("cKcV0010"), "box|ÜBERTRAGUNGSFEHLER !||TIMEOUT|OK"},
      {"no acknowledgement",
       {},
       5,
       false,
       Cat(B("cKcV0010"), {CMD_JOG_LEFT}),
       "box|ÜBERTRAGUNGSFEHLER !||TIMEOUT|OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversationPeer peer;
    peer.Expect('c', {'c'});
    peer.Expect('K', {'K'});
    peer.Expect('c', Cat(c.junk, {'c'}));
    const Bytes status{'0', '0', '1', '0', STATUS_READY};
    Bytes echoes{'V', '0', '0', '1', '0'};
    for (int i = 0; i < 5; ++i)
      peer.Expect(echoes[static_cast<std::size_t>(i)],
                  i < c.status_answers ? Bytes{status[static_cast<std::size_t>(i)]} : Bytes{});
    // Without `acknowledged`, kAcked still comes and only the STATUS_READY after it is missing,
    // which ends in the time-out box.
    peer.Expect(CMD_JOG_LEFT, c.acknowledged ? Bytes{kAcked, STATUS_READY} : Bytes{kAcked});
    RecorderRig rig(peer);

    EXPECT_EQ(JogLeft(rig.link), 0);
    EXPECT_EQ(peer.received(), c.sent);
    EXPECT_EQ(rig.feedback.calls, std::vector<std::string>{c.box});
  }
}

// Both builds: each opens its exchanges with its own address character.
TEST(JogTest, JogsTheSimulatedAxisBothWaysInBothBuilds) {
  for (const char address : {'c', 'd'}) {
    SCOPED_TRACE(address);
    sim::Options options;
    options.address_char = address;
    sim::Engine engine(options);
    TappedPeer tap(engine);
    RecorderRig rig(tap, address);
    const auto start = engine.model().shaft();
    const auto run_on = [&] {
      // The simulator moves only up to the time it is given, so the clock goes forward first.
      rig.line.clock.AdvanceMs(5000);
      engine.Advance(rig.line.clock.MonotonicMs());
    };

    EXPECT_EQ(JogLeft(rig.link), 1);
    run_on();
    EXPECT_NE(engine.model().shaft(), start);
    EXPECT_EQ(JogRight(rig.link), 1);
    run_on();
    EXPECT_DOUBLE_EQ(engine.model().shaft(), start);
    EXPECT_EQ(tap.sent.front(), address);
    EXPECT_EQ(tap.sent.back(), protocol::CMD_JOG_RIGHT);
    EXPECT_TRUE(rig.feedback.calls.empty());
  }
}

TEST(ResetTest, SendsTheResetByteAndWaitsForNothing) {
  SilentPeer peer;
  RecorderRig rig(peer);
  const auto before = rig.line.clock.MonotonicMs();

  EXPECT_EQ(ControllerReset(), 1);
  EXPECT_EQ(peer.received, Bytes{protocol::CMD_STATUS_RELEASE});
  // An unmoved clock shows that no time-out was waited for, although the peer never answers.
  EXPECT_EQ(rig.line.clock.MonotonicMs(), before);
}

}  // namespace
}  // namespace recorder::commands::testing
