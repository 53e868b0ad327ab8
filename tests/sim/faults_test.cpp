// Each fault the simulator can be asked to show, seen from the PC side.
#include "engine_fixture.h"
#include "protocol/bcc.h"
#include "protocol/curve_frame.h"

namespace sim::testing {
namespace {

using protocol::EOT;

// Arms the simulator with a fault, then plays the PC byte by byte and checks both what comes back
// and what the model keeps. StartWith parses a fault's text and starts the engine, so options have
// to be set before it. RequestRamp and ReadBack take a block from the controller by echoing its
// bytes, while SendChecked hands one over; the tests that need an exchange to go wrong half-way
// write its bytes out themselves. Many tests run a second exchange afterwards to show whether the
// fault is spent or stays.
class FaultTest : public EngineTest {
 protected:
  void StartWith(std::string_view fault) {
    std::string error;
    const auto parsed = ParseFault(fault, &error);
    ASSERT_TRUE(parsed) << error;
    // The fault is appended, not assigned, so a test that calls this repeatedly has to clear the
    // list first or the earlier faults stay armed.
    options.faults.push_back(*parsed);
    Start();
  }

  // The PC's block request up to the check byte; gives the reply and leaves the BCC unanswered.
  Bytes RequestRamp(Bytes* bcc) {
    EXPECT_EQ(PutAll(B("cr")), B("cR"));
    // The 47 bytes are 6 of version and 41 of ramp record. The last one is still without its echo
    // here; echoing it on the next line is what brings the check byte.
    Bytes reply = ReceiveEchoing(Put('R'), 47);
    *bcc = Put(reply.back());
    return reply;
  }

  // The PC's block send with its echo check: every byte it sends must come back as it went.
  void SendChecked(char letter, const std::string& record) {
    EXPECT_EQ(Put('c'), B("c"));
    // The upper-case letter announces a block from the PC; the lower-case one, as in ReadBack,
    // asks the controller for its own.
    EXPECT_EQ(Put(static_cast<std::uint8_t>(letter)), Bytes{static_cast<std::uint8_t>(letter)});
    for (char c : record) ASSERT_EQ(Put(static_cast<std::uint8_t>(c)), Bytes{static_cast<std::uint8_t>(c)});
    // The check byte covers the record alone, not the address or the block letter sent ahead of
    // it.
    const std::uint8_t bcc = protocol::Bcc(record);
    EXPECT_EQ(Put(bcc), Bytes{bcc});
    EXPECT_EQ(Put(EOT), Bytes{EOT}) << "the controller acknowledges the block";
  }

  // The controller's block of this kind (request letter), read back whole as the PC receives it,
  // without the version ahead of it.
  std::string ReadBack(char request, std::size_t length) {
    EXPECT_EQ(Put('c'), B("c"));
    // The controller answers the lower-case request with the capital, for example 'r' (114) - 97 +
    // 65 = 82, 'R'. Sending that capital back then starts the block.
    const auto letter = static_cast<std::uint8_t>(request - 'a' + 'A');
    EXPECT_EQ(Put(static_cast<std::uint8_t>(request)), Bytes{letter});
    const Bytes reply = ReceiveEchoing(Put(letter), protocol::VERSION_LENGTH + length);
    if (reply.size() != protocol::VERSION_LENGTH + length) {
      // ADD_FAILURE with a plain return, because the ASSERT macros only work in functions that
      // return void. Leaving here also keeps a short reply from being cut at VERSION_LENGTH below.
      ADD_FAILURE() << "read-back of '" << request << "' broke off after " << reply.size() << " bytes";
      return {};
    }
    const std::string record(reply.begin() + protocol::VERSION_LENGTH, reply.end());
    const std::uint8_t bcc = protocol::Bcc(record);
    // Computed over the record as received, so a block stored with a changed name still has to
    // come with a check byte that fits the changed text.
    EXPECT_EQ(Put(reply.back()), Bytes{bcc}) << "a well-formed block with its own check byte";
    EXPECT_EQ(Put(bcc), Bytes{EOT});
    Put(EOT);
    return record;
  }
};

TEST_F(FaultTest, NoAnswerSilencesOneExchange) {
  StartWith("no-answer");
  // The first address byte uses the fault up; the same byte sent again is echoed as usual.
  EXPECT_EQ(Put('c'), Bytes{});
  EXPECT_EQ(Put('c'), B("c"));
}

TEST_F(FaultTest, NoAnswerAlwaysIsADeadLine) {
  StartWith("no-answer:always");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Put('c'), Bytes{});
  EXPECT_EQ(Put(0x11), Bytes{}) << "commands too";
}

TEST_F(FaultTest, WrongEchoSpoilsTheNamedByteAndTakesNoZeroPoint) {
  StartWith("wrong-echo:2");
  // A shaft away from zero makes a zero point visible: were it taken at 'H', the relative position
  // would no longer be 500.
  engine->model().set_shaft(500);
  EXPECT_EQ(PutAll(B("cG")), B("cG"));
  // The index counts from 0 within the exchange: 'c' is 0, 'G' is 1 and 'H' is 2, so the first two
  // echoes are still right.
  const Bytes echo = Put('H');
  ASSERT_EQ(echo.size(), 1u);
  EXPECT_NE(echo[0], 'H');
  EXPECT_EQ(engine->model().relative_position(), 500);
  EXPECT_EQ(PutAll(B("cGH")), B("cGH")) << "used up";
}

TEST_F(FaultTest, WrongEchoOfARecordCharacterShowsInTheBcc) {
  StartWith("wrong-echo:10");
  Bytes bcc;
  const Bytes reply = RequestRamp(&bcc);
  ASSERT_EQ(reply.size(), 47u);
  // Skips the 6 version characters, which the check byte does not cover; 41 record characters
  // remain.
  const std::string record(reply.begin() + 6, reply.end());
  ASSERT_EQ(bcc.size(), 1u);
  EXPECT_NE(bcc[0], protocol::Bcc(record)) << "the PC computes over what it got";
}

TEST_F(FaultTest, WrongBccInARequestedBlock) {
  StartWith("wrong-bcc");
  Bytes bcc;
  const Bytes reply = RequestRamp(&bcc);
  const std::string record(reply.begin() + 6, reply.end());
  ASSERT_EQ(bcc.size(), 1u);
  EXPECT_NE(bcc[0], protocol::Bcc(record));
  // The PC answers with the value it computed itself, which is not the one it was sent, and the
  // controller does not close the transfer.
  EXPECT_EQ(Put(protocol::Bcc(record)), Bytes{}) << "the PC stops: no EOT follows";
}

TEST_F(FaultTest, WrongBccForASentBlockStoresNothing) {
  StartWith("wrong-bcc");
  protocol::SwitchPointBlock block;
  // Differs from a default block, so the comparison at the end would show it if the record were
  // stored after all.
  block.points[1] = {0, 9};
  const std::string record = protocol::EncodeSwitchPointRecord("X", block);
  PutAll(B("cS" + record));
  const Bytes answer = Put(protocol::Bcc(record));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_NE(answer[0], protocol::Bcc(record));
  // The end sign gets no acknowledgement, and only the model can tell that the block was dropped
  // too.
  EXPECT_EQ(Put(EOT), Bytes{});
  EXPECT_EQ(engine->model().switch_points()->block, protocol::SwitchPointBlock{});
}

TEST_F(FaultTest, MissingEotEndsTheTransfersWithoutIt) {
  // Two entries, one for each transfer below: first the requested ramp, then the sent switch
  // points. They are set directly since StartWith would start the engine after a single one.
  options.faults = {{FaultKind::MissingEot, 0, false}, {FaultKind::MissingEot, 0, false}};
  Start();
  Bytes bcc;
  RequestRamp(&bcc);
  EXPECT_EQ(Put(bcc.at(0)), Bytes{}) << "no EOT after the check byte";

  protocol::SwitchPointBlock block;
  block.points[0] = {1, 2};
  const std::string record = protocol::EncodeSwitchPointRecord("Y", block);
  PutAll(B("cS" + record));
  // The check byte is still answered correctly; the fault shows only at the EOT that follows, and
  // that is enough to keep the block from being stored.
  EXPECT_EQ(Put(protocol::Bcc(record)), Bytes{protocol::Bcc(record)});
  EXPECT_EQ(Put(EOT), Bytes{});
  EXPECT_EQ(engine->model().switch_points()->block, protocol::SwitchPointBlock{}) << "not stored";
}

TEST_F(FaultTest, BlockInvalidRefusesTheNextRequestOnly) {
  StartWith("block-invalid");
  EXPECT_EQ(Put('c'), B("c"));
  // The address is echoed normally and the refusal comes at the block letter, where 'S' would have
  // accepted the request.
  EXPECT_NE(Put('s'), B("S"));
  EXPECT_EQ(PutAll(B("cs")), B("cS"));
}

TEST_F(FaultTest, EarlyEndPutsTheEndSignAtTheIndex) {
  StartWith("early-end:40");
  PutAll(B("cr"));
  // Index 40 is the 41st byte of the reply, version included, so the record is cut to 41 - 6 = 35
  // characters with the 'E' as its last.
  const Bytes reply = ReceiveEchoing(Put('R'), 41);
  ASSERT_EQ(reply.size(), 41u);
  EXPECT_EQ(reply[40], 'E');
  const std::string cut(reply.begin() + 6, reply.end());
  EXPECT_EQ(Put('E'), Bytes{protocol::Bcc(cut)}) << "the record ended there";
  // The PC reports the early end and stops; its next request comes at once, not after a time-out.
  EXPECT_EQ(PutAll(B("cr")), B("cR"));
}

TEST_F(FaultTest, AlarmStopsTheNextMove) {
  StartWith("alarm:20");
  Put(0x16);
  Put(protocol::CMD_MOVE_DIRECT);
  const Bytes statuses = RunMove();
  EXPECT_TRUE(statuses.back() & protocol::STATUS_ALARM);
  EXPECT_FALSE(statuses.back() & protocol::STATUS_IN_POSITION);
  const auto& frame = engine->last_curve();
  // The move is cut off after 20 curve samples, the number given with the fault. One byte of the
  // frame is left out of the size before the samples are counted.
  EXPECT_EQ(protocol::CurveSampleCount(frame.size() - 1), 20);
  // The release command clears the alarm, as its own status answer already shows.
  EXPECT_FALSE(Put(protocol::CMD_STATUS_RELEASE).back() & protocol::STATUS_ALARM);
}

TEST_F(FaultTest, DelayHoldsBackEveryAnswerOfTheExchange) {
  StartWith("delay:2500");
  EXPECT_EQ(Put('c'), Bytes{});
  // One millisecond short of the delay nothing may have come; the next one brings the echo. That
  // pins the delay to exactly 2500 ms.
  AdvanceMs(2499);
  EXPECT_EQ(Take(), Bytes{});
  AdvanceMs(1);
  EXPECT_EQ(Take(), B("c"));
  // Each byte of the exchange waits its own 2500 ms, counted from when it was put, so three bytes
  // take 7500 ms altogether.
  EXPECT_EQ(Put('G'), Bytes{});
  AdvanceMs(2500);
  EXPECT_EQ(Take(), B("G"));
  EXPECT_EQ(Put('H'), Bytes{});
  AdvanceMs(2500);
  EXPECT_EQ(Take(), B("H"));
  EXPECT_EQ(PutAll(B("cK")), B("cK")) << "the next exchange is on time";
}

TEST_F(FaultTest, StrayBytesComeBeforeTheAddressEchoOfTheNextExchange) {
  StartWith("stray-bytes:3");
  // The three extra bytes are zeros and arrive in the same answer as the address echo, ahead of
  // it.
  EXPECT_EQ(Put('c'), (Bytes{0x00, 0x00, 0x00, 'c'}));
  EXPECT_EQ(Put('K'), B("K"));
  EXPECT_EQ(PutAll(B("cK")), B("cK")) << "used up";
}

TEST_F(FaultTest, CutCurveStopsTheFrame) {
  StartWith("cut-curve:40");
  Put(0x13);
  Put(protocol::CMD_MOVE_DIRECT);
  RunMove();
  PutAll(B("ck"));
  Bytes frame = ReceiveEchoing(Put('K'), protocol::CURVE_HEADER_SIZE);
  // The echo of the last header byte releases the samples, which come without further echoes.
  const Bytes rest = Put(frame.back());
  frame.insert(frame.end(), rest.begin(), rest.end());
  // The 40 bytes include the header, so fewer than 40 bytes of samples get through.
  EXPECT_EQ(frame.size(), 40u);
  // No 'E' after the header: the frame just stops, without an end sign.
  EXPECT_EQ(std::count(frame.begin() + protocol::CURVE_HEADER_SIZE, frame.end(), 'E'), 0);
  EXPECT_TRUE(std::equal(frame.begin(), frame.end(), engine->last_curve().begin()));
}

// Every kind of block, and names at the edges of the change: the exchange is right to the last byte,
// and what comes back is a valid block that differs from the one sent in its name's first character.
TEST_F(FaultTest, CorruptStoreAcknowledgesTheBlockAndStoresItWithTheNameChanged) {
  protocol::RampBlock ramp;
  ramp.max_speed = 1200;
  ramp.lag_distance = 33;
  protocol::SwitchPointBlock points;
  points.points[3] = {1, 5};
  protocol::TableBlock table;
  table.position_count = 4;
  protocol::AngleTable angles{};
  protocol::AngleTablePrepare(table, angles, 0);
  const auto record_of = [&](char letter, std::string_view name) {
    if (letter == 'R') return protocol::EncodeRampRecord(name, ramp, 9);
    if (letter == 'S') return protocol::EncodeSwitchPointRecord(name, points);
    return protocol::EncodeTableRecord(name, table, angles);
  };
  struct Case {
    char letter;
    // A letter or digit moves on by one and wraps within its own kind: Z to A, z to a, 9 to 0.
    // Other characters, and an empty name, get an 'A' in first place.
    std::string sent_name, stored_name;
  } cases[] = {
      {'R', "ROUND", "SOUND"}, {'S', "ZONE7", "AONE7"},
      {'T', "9TAB", "0TAB"},   {'T', "axis", "bxis"},
      {'S', "zz", "az"},       {'R', "********", "A*******"},
      {'S', "", "A"},          {'T', "12345678", "22345678"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.letter) + " " + c.sent_name);
    // StartWith appends, so without this the second case would run with two faults armed, the
    // third with three.
    options.faults.clear();
    StartWith("corrupt-store");
    const std::string sent = record_of(c.letter, c.sent_name);
    SendChecked(c.letter, sent);
    const std::string stored = ReadBack(static_cast<char>(c.letter - 'A' + 'a'), sent.size());
    EXPECT_EQ(stored, record_of(c.letter, c.stored_name));
    // The name stands at the start of the record, so comparing from the second character on covers
    // the rest of the name and all the values.
    EXPECT_EQ(stored.substr(1), sent.substr(1)) << "nothing but the first character changed";
  }
  const auto& model = engine->model();
  // Looks at the engine of the last case, which is why the list has to end with a table, named
  // 12345678 when sent.
  ASSERT_TRUE(model.table());
  EXPECT_EQ(model.table()->name, "22345678");
  EXPECT_EQ(model.table()->block, table) << "the values themselves are stored as sent";
}

TEST_F(FaultTest, CorruptStoreIsUsedUpByTheFirstBlockStoredOnly) {
  StartWith("corrupt-store");
  protocol::SwitchPointBlock block;
  block.points[0] = {1, 4};
  const std::string record = protocol::EncodeSwitchPointRecord("LINE", block);
  // A send the controller refuses (a wrong check byte from the PC) stores nothing and spoils nothing.
  PutAll(B("cS" + record));
  // Flipping the lowest bit gives a check byte that is certain to be wrong.
  Put(static_cast<std::uint8_t>(protocol::Bcc(record) ^ 1));
  Put(EOT);
  EXPECT_EQ(engine->model().switch_points()->block, protocol::SwitchPointBlock{});

  SendChecked('S', record);
  // Only the stored name tells the two sends apart, L having become M; SendChecked passes in the
  // same way for both.
  EXPECT_EQ(engine->model().switch_points()->name, "MINE");
  SendChecked('S', record);
  EXPECT_EQ(engine->model().switch_points()->name, "LINE") << "the next block is stored as sent";
  EXPECT_EQ(ReadBack('s', record.size()), record);
}

TEST_F(FaultTest, CorruptStoreAlwaysSpoilsEveryBlock) {
  StartWith("corrupt-store:always");
  const std::string record = protocol::EncodeSwitchPointRecord("KEEP", protocol::SwitchPointBlock{});
  for (int i = 0; i < 3; ++i) {
    SendChecked('S', record);
    // Each send starts from KEEP again, so the name stays LEEP on every turn instead of moving on
    // to MEEP.
    EXPECT_EQ(engine->model().switch_points()->name, "LEEP") << i;
  }
}

}  // namespace
}  // namespace sim::testing
