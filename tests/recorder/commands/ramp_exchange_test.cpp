/*
 * Checks how the recorder reads a ramp from the controller and writes one to it, character by
 * character with echoes. Good exchanges run against the simulator behind a tap, which shows the
 * exact bytes sent; faults are played by a scripted peer that departs from the right conversation
 * at one place. Reading must leave the PC's record untouched unless the whole exchange succeeds.
 * Writing must stop at the first echo that differs.
 */
#include "recorder/commands/ramp_exchange.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "protocol/bcc.h"
#include "protocol/control.h"
#include "protocol/records.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/recorder/commands/commands_fixture.h"

namespace recorder::commands::testing {
namespace {

using protocol::EOT;

constexpr const char* kNoResponseBox = "box|ÜBERTRAGUNGSFEHLER !|Keine gültige Antwort||OK";
constexpr const char* kTimeOutBox = "box|ÜBERTRAGUNGSFEHLER !|Time Out||OK";

protocol::RampBlock SomeRamp() {
  return {.max_speed = 750,
          .target_speed = 120,
          .lag_distance = 201,
          .release_control = 1,
          .settling_time = 30,
          .switch_off_mode = 0,
          .standstill_factor = 5};
}

// The controller's answer to 'r': version and record.
std::string ReadReply(const protocol::RampBlock& block = SomeRamp(), std::int16_t kv = 7) {
  return "SIM4.0" + protocol::EncodeRampRecord("RAMP", block, kv);
}

// As it stands, this plays a read without a fault. Each helper below starts from that and changes
// only what its case is about.
struct ReadScript {
  std::string reply = ReadReply();
  std::optional<std::size_t> silent_from;  // no character from this index on
  std::optional<std::uint8_t> bcc;         // instead of the right one
  std::uint8_t eot = EOT;
};

ReadScript SilentFrom(std::size_t index) {
  ReadScript s;
  s.silent_from = index;
  return s;
}
ReadScript WithReply(std::string reply) {
  ReadScript s;
  s.reply = std::move(reply);
  return s;
}
// A `bcc` of 0 means the right check byte stays, so that a case can spoil the EOT alone.
ReadScript WithEnd(std::uint8_t bcc, std::uint8_t eot) {
  ReadScript s;
  if (bcc != 0) s.bcc = bcc;
  s.eot = eot;
  return s;
}

// Address, 'r' answered 'R', 'R', then each character after the PC's echo of the one before, the
// check byte, and the EOT after the PC's check byte.
void PlayRead(ConversationPeer& peer, const ReadScript& s) {
  const std::string& reply = s.reply;
  peer.Expect('c', {'c'});
  peer.Expect('r', {'R'});
  // The number of characters that really come. SilentFrom(3) lets indices 0 to 2 through, and the
  // PC's echo of index 2 then gets no answer.
  const std::size_t sent = std::min(reply.size(), s.silent_from.value_or(reply.size()));
  peer.Expect('R', sent > 0 ? Bytes{static_cast<std::uint8_t>(reply[0])} : Bytes{});
  // The check byte covers the record only; the six characters of the version "SIM4.0" are left
  // out.
  const std::uint8_t right_bcc = protocol::Bcc(std::string_view(reply).substr(6));
  for (std::size_t i = 0; i < sent; ++i) {
    const bool last = i + 1 == reply.size();
    Bytes answer;
    if (i + 1 < sent) answer = {static_cast<std::uint8_t>(reply[i + 1])};
    if (last) answer = {s.bcc.value_or(right_bcc)};
    peer.Expect(static_cast<std::uint8_t>(reply[i]), answer);
    // Six characters of version and eight of name come first, so an 'E' before index 14 is
    // ordinary text. From there on it is the end sign, and no turns are queued for characters
    // behind it.
    if (reply[i] == 'E' && i >= 14) break;
  }
  peer.Expect(right_bcc, {s.eot});
  peer.Expect(EOT);
}

TEST(RampReadTest, StoresTheSimulatedControllersRampAfterTheWholeExchange) {
  sim::Engine engine(sim::Options{});
  engine.model().StoreRamp({"RAMP", SomeRamp(), 7});
  TappedPeer tap(engine);
  RecorderRig rig(tap);
  RecorderRamp ramp;

  EXPECT_EQ(RampRead(ramp, rig.link), 1);
  EXPECT_EQ(ramp.block, SomeRamp());
  EXPECT_EQ(ramp.kv_factor, 7);
  const std::string reply = ReadReply();
  // The PC sends back every character of the reply, version included, then its own check byte over
  // the record, and EOT last.
  Bytes expected = Cat(B("crR"), B(reply));
  expected.push_back(protocol::Bcc(std::string_view(reply).substr(6)));
  expected.push_back(EOT);
  EXPECT_EQ(tap.sent, expected);
  EXPECT_TRUE(rig.feedback.calls.empty());
}

TEST(RampReadTest, EveryFaultShowsItsBoxAndKeepsTheRecord) {
  std::string early_end = ReadReply();
  // Index 20 lies behind version and name, at the seventh character of the values, where the
  // record must not end yet.
  early_end[20] = 'E';
  std::string letter_in_record = ReadReply();
  letter_in_record[30] = 'Z';
  struct Case {
    const char* name;
    ReadScript script;
    const char* box;
  };
  const std::vector<Case> cases{
      {"time-out in the version", SilentFrom(3), kTimeOutBox},
      {"time-out in the record", SilentFrom(25), kTimeOutBox},
      {"end sign at index 20", WithReply(early_end), kNoResponseBox},
      {"other character in the record", WithReply(letter_in_record), kNoResponseBox},
      {"wrong check byte", WithEnd(0x11, EOT), kNoResponseBox},
      {"no EOT", WithEnd(0, 'x'), kNoResponseBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConversationPeer peer;
    PlayRead(peer, c.script);
    RecorderRig rig(peer);
    RecorderRamp ramp;

    EXPECT_EQ(RampRead(ramp, rig.link), 0);
    // The record still equals a default one, so nothing of a broken exchange was stored, not even
    // when only the final EOT was wrong.
    EXPECT_EQ(ramp.block, protocol::RampBlock{});
    EXPECT_EQ(rig.feedback.calls, std::vector<std::string>{c.box});
    // A character that did not come is never echoed: the PC's last byte is the echo before it.
    if (c.script.silent_from) {
      // Three bytes open the exchange, 'c', 'r' and 'R', and one echo follows for each character
      // that came: with silence from index 25 that makes 28.
      EXPECT_EQ(peer.received().size(), 3 + *c.script.silent_from);
      EXPECT_NE(peer.received().back(), 0x00);
    }
  }
}

TEST(RampReadTest, AnswersToTheAddressAndToRMustBeTheRightOnes) {
  // The first pair has the wrong address, the second a small 'r' where the capital is due.
  for (const Bytes& answers : {Bytes{'d', 'R'}, Bytes{'c', 'r'}}) {
    ConversationPeer peer;
    peer.Expect('c', {answers[0]});
    peer.Expect('r', {answers[1]});
    RecorderRig rig(peer);
    RecorderRamp ramp;

    EXPECT_EQ(RampRead(ramp, rig.link), 0);
    EXPECT_EQ(rig.feedback.calls, std::vector<std::string>{kNoResponseBox});
  }
}

TEST(RampWriteTest, TheSimulatedControllerStoresTheRecordUnderTheStarName) {
  sim::Engine engine(sim::Options{});
  TappedPeer tap(engine);
  RecorderRig rig(tap);
  const RecorderRamp ramp{SomeRamp(), 9};

  EXPECT_EQ(RampWrite(ramp, rig.link), 1);
  ASSERT_TRUE(engine.model().ramp());
  EXPECT_EQ(engine.model().ramp()->block, SomeRamp());
  EXPECT_EQ(engine.model().ramp()->kv_factor, 9);
  // The record goes out under eight stars, whatever name the controller held before.
  const std::string record = protocol::EncodeRampRecord("********", SomeRamp(), 9);
  EXPECT_EQ(record.substr(0, 8), "********");
  EXPECT_EQ(tap.sent, Cat(Cat(B("cR"), B(record)), {protocol::Bcc(record), EOT}));
  EXPECT_TRUE(rig.feedback.calls.empty());
}

TEST(RampWriteTest, AWrongEchoAtAnyCharacterStopsThere) {
  const RecorderRamp ramp{SomeRamp(), 9};
  const std::string record = protocol::EncodeRampRecord("********", SomeRamp(), 9);
  const Bytes frame = Cat(Cat(B("cR"), B(record)), {protocol::Bcc(record), EOT});
  for (const std::size_t k :
       {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{42}, std::size_t{43}, std::size_t{44}}) {
    SCOPED_TRACE(k);
    ConversationPeer peer;
    for (std::size_t i = 0; i < frame.size(); ++i)
      peer.Expect(frame[i], {i == k ? static_cast<std::uint8_t>(frame[i] ^ 0x01) : frame[i]});
    RecorderRig rig(peer);

    EXPECT_EQ(RampWrite(ramp, rig.link), 0);
    // The byte with the wrong echo has itself been sent, hence k + 1 bytes: with k = 0 only the
    // address went out.
    EXPECT_EQ(peer.received(), Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(k) + 1));
    EXPECT_EQ(rig.feedback.calls, std::vector<std::string>{kNoResponseBox});
  }
}

}  // namespace
}  // namespace recorder::commands::testing
