// Control exchanges, zero point and the recorder's automatic-run cycle, with the PC's bytes.
#include "engine_fixture.h"
#include "protocol/curve_frame.h"
#include "sim/motion.h"

namespace sim::testing {
namespace {

using namespace protocol;

constexpr std::uint8_t kReady = STATUS_READY | STATUS_IN_POSITION;

// The PC's position-count query: mode and three digits, each echoed, then the status byte.
TEST_F(EngineTest, PositionCountQueryAnswersModeDigitsThenStatus) {
  Start();
  EXPECT_EQ(Put('c'), B("c"));
  const Bytes answer = ReceiveEchoing(Put('V'), 5);
  EXPECT_EQ(answer, (Bytes{'0', '0', '0', ':', kReady}));  // 10 positions, automatic start
  EXPECT_EQ(PositionCountFromDigits(answer[1], answer[2], answer[3]), 10);
}

TEST_F(EngineTest, WrongEchoOfTheModeEndsTheQuery) {
  Start();
  PutAll(B("cV"));
  EXPECT_EQ(Put('7'), Bytes{});
  EXPECT_EQ(Put('c'), B("c")) << "the controller is ready for the next exchange";
}

TEST_F(EngineTest, ZeroPointIsTakenAfterTheWholeExchange) {
  Start();
  engine->model().set_shaft(1234);
  EXPECT_EQ(PutAll(B("cG")), B("cG"));
  EXPECT_EQ(engine->model().relative_position(), 1234) << "not before the H";
  EXPECT_EQ(Put('H'), B("H"));
  EXPECT_EQ(engine->model().relative_position(), 0);
  engine->model().set_shaft(1334);
  EXPECT_EQ(engine->model().relative_position(), 100);
}

TEST_F(EngineTest, ShortAddressExchangesEchoTheirLetter) {
  Start();
  for (char letter : {'K', 'L', 'P'})
    EXPECT_EQ(PutAll(Bytes{'c', static_cast<std::uint8_t>(letter)}),
              (Bytes{'c', static_cast<std::uint8_t>(letter)}));
}

TEST_F(EngineTest, CommandsAreAcknowledgedSetThenClear) {
  Start();
  struct Case {
    std::uint8_t command;
    std::uint8_t ack_clear;
  } cases[] = {
      {0x15, kReady},  // target units 5
      {CMD_STATUS_RELEASE, kReady},
      {CMD_ADJUST, kReady},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Put(c.command), (Bytes{static_cast<std::uint8_t>(c.ack_clear | STATUS_ACK), c.ack_clear}))
        << int(c.command);
  }
  EXPECT_EQ(Put(CMD_ADJUST_ANNOUNCE), Bytes{}) << "the announcement gets no acknowledgement";
}

TEST_F(EngineTest, ActualPositionDigitsRideOnTheAcknowledgement) {
  Start();
  StoreEvenTable(400, 0);
  engine->model().set_shaft(312.0 * 4096 / 400 - 4096 / 400);  // position 312
  const int expected[] = {2, 1, 3};
  for (int i = 0; i < 3; ++i) {
    const Bytes ack = Put(static_cast<std::uint8_t>(CMD_READ_DIGIT1 + i));
    ASSERT_EQ(ack.size(), 2u);
    EXPECT_TRUE(ack[0] & STATUS_ACK);
    EXPECT_TRUE(ack[0] & STATUS_IN_POSITION);
    EXPECT_EQ(AckDigit(ack[0]), expected[i]);
    EXPECT_FALSE(ack[1] & STATUS_ACK);
  }
}

TEST_F(EngineTest, MoveReportsDirectionThenInPositionAtTheTarget) {
  Start();
  EXPECT_EQ(Put(0x13), (Bytes{kReady | STATUS_ACK, kReady}));  // position 3
  const Bytes ack = Put(CMD_MOVE_RIGHT);
  // Counting to the left by default: right only goes the long way down.
  EXPECT_EQ(ack, (Bytes{STATUS_READY | STATUS_DIR_RIGHT | STATUS_ACK, STATUS_READY | STATUS_DIR_RIGHT}));
  const Bytes statuses = RunMove();
  EXPECT_EQ(statuses.back(), kReady);
  EXPECT_EQ(engine->model().relative_position(), *engine->model().PositionValue(3));
  EXPECT_LT(engine->model().shaft(), 0) << "turned right, against the count";
}

// Half a turn either way is no shorter: the direct way then counts up, which is to the left by default.
TEST_F(EngineTest, DirectMoveOfExactlyHalfATurnCountsUp) {
  Start();
  EXPECT_EQ(*engine->model().PositionValue(6), 2048);
  Put(0x16);  // position 6 of the ten, from position 1 at 0
  EXPECT_EQ(Put(CMD_MOVE_DIRECT),
            (Bytes{STATUS_READY | STATUS_DIR_LEFT | STATUS_ACK, STATUS_READY | STATUS_DIR_LEFT}));
  EXPECT_EQ(RunMove().back(), kReady);
  EXPECT_EQ(engine->model().relative_position(), 2048);
  EXPECT_GT(engine->model().shaft(), 0) << "turned left, with the count";
}

// The acknowledgement looks like that of any move; the recorder, which takes an acknowledgement in
// position for a move already done, sees the error in the byte after it, as its move wait reads it.
TEST_F(EngineTest, TargetWithoutPositionRaisesTheAlarmAfterTheAcknowledgement) {
  constexpr std::uint8_t kError = STATUS_READY | STATUS_IN_POSITION | STATUS_ALARM;
  Start();
  Put(0x10);  // position 0
  EXPECT_EQ(Put(CMD_MOVE_DIRECT), (Bytes{STATUS_READY | STATUS_ACK, STATUS_READY, kError}));
  EXPECT_EQ(Put(CMD_STATUS_RELEASE).back(), kReady);

  StoreEvenTable(5, 1);
  Put(0x17);  // position 7 of 5
  EXPECT_EQ(Put(CMD_MOVE_LEFT), (Bytes{STATUS_READY | STATUS_ACK, STATUS_READY})) << "waits for its start";
  EXPECT_EQ(Put(CMD_START), (Bytes{STATUS_READY | STATUS_ACK, STATUS_READY, kError}));
}

// So that the recorder's automatic run can take its path for a move that is already done.
TEST_F(EngineTest, AMoveToWhereTheShaftStandsIsDoneAtOnceAndAcknowledgedInPosition) {
  Start();
  EXPECT_EQ(Put(0x11), (Bytes{kReady | STATUS_ACK, kReady}));  // position 1, where the shaft stands
  EXPECT_EQ(Put(CMD_MOVE_DIRECT), (Bytes{kReady | STATUS_ACK, kReady}));
  AdvanceMs(1000);
  EXPECT_EQ(Take(), Bytes{});

  StoreEvenTable(5, 1);
  Put(0x11);
  EXPECT_EQ(Put(CMD_MOVE_LEFT), (Bytes{kReady | STATUS_ACK, kReady})) << "no start awaited";
  EXPECT_EQ(Put(CMD_START), (Bytes{kReady | STATUS_ACK, kReady}));
  AdvanceMs(1000);
  EXPECT_EQ(Take(), Bytes{});
  EXPECT_DOUBLE_EQ(engine->model().shaft(), 0);
}

TEST_F(EngineTest, JogMovesASmallStep) {
  Start();
  Put(CMD_JOG_LEFT);
  RunMove();
  EXPECT_DOUBLE_EQ(engine->model().shaft(), kJogIncrements);
  Put(CMD_JOG_RIGHT);
  RunMove();
  EXPECT_DOUBLE_EQ(engine->model().shaft(), 0);
}

// The recorder's automatic run, QTEM build, target 47 and mode '1', as the PC sends it.
TEST_F(EngineTest, AutomaticRunCycleWithTarget47AndStartByCommand) {
  options.address_char = ADDRESS_QTEM;
  Start();
  StoreEvenTable(50, 1);
  EXPECT_EQ(Put('d'), B("d"));
  EXPECT_EQ(Put('V'), B("1"));
  EXPECT_EQ(Put('1'), B("0"));
  EXPECT_EQ(Put('0'), B("3"));
  EXPECT_EQ(Put('3'), B("2"));
  EXPECT_EQ(Put('2'), (Bytes{kReady}));
  EXPECT_EQ(Put(0x17), (Bytes{kReady | STATUS_ACK, kReady}));
  EXPECT_EQ(Put(0x24), (Bytes{kReady | STATUS_ACK, kReady}));
  // The move waits for its start: not in position any more, not turning yet.
  EXPECT_EQ(Put(CMD_MOVE_LEFT), (Bytes{STATUS_READY | STATUS_ACK, STATUS_READY}));
  AdvanceMs(500);
  EXPECT_EQ(Take(), Bytes{});
  EXPECT_DOUBLE_EQ(engine->model().shaft(), 0);
  EXPECT_EQ(Put(CMD_START),
            (Bytes{STATUS_READY | STATUS_DIR_LEFT | STATUS_ACK, STATUS_READY | STATUS_DIR_LEFT}));
  EXPECT_EQ(RunMove().back(), kReady);
  EXPECT_EQ(engine->model().NearestPosition(), 47);

  // The curve request of the recorder.
  EXPECT_EQ(Put('d'), B("d"));
  EXPECT_EQ(Put('k'), B("K"));
  const Bytes header = ReceiveEchoing(Put('K'), CURVE_HEADER_SIZE);
  ASSERT_EQ(header.size(), CURVE_HEADER_SIZE);
  const Bytes samples = Put(header.back());
  Bytes frame = header;
  frame.insert(frame.end(), samples.begin(), samples.end());
  EXPECT_EQ(frame, engine->last_curve());
  EXPECT_EQ(frame.back(), CURVE_END_SIGN);
  EXPECT_EQ(DecodeCurveHeader(frame).target_position, *engine->model().PositionValue(47));
}

// A blank controller has recorded nothing before its first move: a header without samples.
TEST_F(EngineTest, ABlankControllersCurveBeforeAnyMoveHasNoSamples) {
  options.blank = true;
  Start();
  PutAll(B("ck"));
  const Bytes header = ReceiveEchoing(Put('K'), CURVE_HEADER_SIZE);
  EXPECT_EQ(Put(header.back()), B("E"));
  EXPECT_LT(CurveSampleCount(CURVE_HEADER_SIZE), 1);
}

// Otherwise it holds the recording of a quarter turn, as a controller that has been positioning:
// from the start to the target, standing there at the end.
TEST_F(EngineTest, CurveBeforeAnyMoveIsTheRecordingOfAQuarterTurn) {
  Start();
  PutAll(B("ck"));
  Bytes frame = ReceiveEchoing(Put('K'), CURVE_HEADER_SIZE);
  const Bytes samples = Put(frame.back());
  frame.insert(frame.end(), samples.begin(), samples.end());
  ASSERT_EQ(frame.back(), 'E');
  const int n = CurveSampleCount(frame.size() - 1);
  ASSERT_GT(n, 100);
  const double target = DecodeCurveHeader(frame).target_position;
  EXPECT_EQ(target, 1024);
  EXPECT_EQ(CurveSamplePosition(frame, 0, target), 0);
  EXPECT_EQ(CurveSamplePosition(frame, static_cast<std::size_t>(n - 1), target), target);
}

// A frame given at start (qtsim --curve-file) is what every curve request gets, also after a move,
// whatever it holds: here no end sign and a NUL in the header.
TEST_F(EngineTest, CurveFileFrameAnswersEveryCurveRequest) {
  Bytes replayed = B("0001000200030004000500060?00100");
  replayed[7] = 0x00;
  replayed.insert(replayed.end(), 40, '1');
  options.curve_frame = replayed;
  Start();
  for (int request = 0; request < 2; ++request) {
    EXPECT_EQ(PutAll(B("ck")), B("cK"));
    Bytes frame = ReceiveEchoing(Put('K'), CURVE_HEADER_SIZE);
    const Bytes samples = Put(frame.back());
    frame.insert(frame.end(), samples.begin(), samples.end());
    EXPECT_EQ(frame, replayed) << "request " << request;
    Put(0x10 + 2 + request);
    Put(CMD_MOVE_DIRECT);
    RunMove();
  }
}

TEST_F(EngineTest, StatusChangeWaitsUntilTheExchangeIsOver) {
  Start();
  Put(CMD_JOG_LEFT);  // a short move that ends inside the exchange
  PutAll(B("cG"));
  AdvanceMs(200);
  EXPECT_EQ(Take(), Bytes{}) << "no status byte inside the zero-point exchange";
  EXPECT_EQ(Put('H'), (Bytes{'H', kReady}));
}

// The query's closing status is not ready; the controller is ready again once the PC opens its next
// exchange, and says so when that exchange is over.
TEST_F(EngineTest, NotReadyHoldsFromTheQueryToTheNextExchange) {
  options.faults = {{FaultKind::NotReady}};
  Start();
  EXPECT_EQ(Put('c'), B("c"));
  EXPECT_EQ(ReceiveEchoing(Put('V'), 5), (Bytes{'0', '0', '0', ':', STATUS_IN_POSITION}));
  AdvanceMs(2000);
  EXPECT_EQ(Take(), Bytes{}) << "not ready until the PC talks to the controller again";
  EXPECT_EQ(PutAll(B("cP")), (Bytes{'c', 'P', kReady}));
  EXPECT_EQ(Put('c'), B("c"));
  EXPECT_EQ(ReceiveEchoing(Put('V'), 5).back(), kReady) << "the fault was used up";
}

TEST_F(EngineTest, NotReadyAlwaysIsNeverReady) {
  options.faults = {{FaultKind::NotReady, 0, true}};
  Start();
  for (int query = 0; query < 2; ++query) {
    EXPECT_EQ(Put('c'), B("c"));
    EXPECT_EQ(ReceiveEchoing(Put('V'), 5).back(), STATUS_IN_POSITION);
    EXPECT_EQ(PutAll(B("cP")), B("cP"));
  }
  EXPECT_EQ(Put(CMD_STATUS_RELEASE), (Bytes{STATUS_IN_POSITION | STATUS_ACK, STATUS_IN_POSITION}));
}

// L1 at position 3 with logic 1 lights output 1 only while the axis stands there; R1 at position 3
// with logic 0 lights output 2 everywhere else, also while the axis moves.
TEST_F(EngineTest, SwitchPointLampsFollowTheAxisAtTheirPositions) {
  Start();
  protocol::SwitchPointRecord points;
  points.name = "TEST";
  points.block.points[0] = {1, 3};
  points.block.points[2] = {0, 3};
  engine->model().StoreSwitchPoints(points);
  EXPECT_EQ(Take(), (Bytes{kReady | STATUS_SWITCH2})) << "the stored points change the outputs at once";
  Put(0x13);
  const Bytes ack = Put(CMD_MOVE_DIRECT);
  ASSERT_EQ(ack.size(), 2u);
  EXPECT_EQ(ack[1] & (STATUS_SWITCH1 | STATUS_SWITCH2), STATUS_SWITCH2) << "moving";
  EXPECT_EQ(RunMove().back(), kReady | STATUS_SWITCH1) << "standing at position 3";
  Put(0x14);
  Put(CMD_MOVE_DIRECT);
  EXPECT_EQ(RunMove().back(), kReady | STATUS_SWITCH2) << "standing at position 4";
}

// A lit switch-point lamp (bit 5) must not spoil the digit in bits 3 to 6.
TEST_F(EngineTest, PositionDigitsStayTrueWhileSwitchLampsAndDirectionAreLit) {
  Start();
  protocol::SwitchPointRecord points;
  points.name = "TEST";
  points.block.points[1] = {1, 2};  // L2 at position 2
  points.block.points[3] = {0, 9};  // R2 lit away from position 9
  engine->model().StoreSwitchPoints(points);
  Put(0x12);
  Put(CMD_MOVE_DIRECT);
  EXPECT_EQ(RunMove().back(), kReady | STATUS_SWITCH1 | STATUS_SWITCH2);
  const int expected[] = {2, 0, 0};
  for (int i = 0; i < 3; ++i) {
    const Bytes ack = Put(static_cast<std::uint8_t>(CMD_READ_DIGIT1 + i));
    ASSERT_EQ(ack.size(), 2u);
    EXPECT_EQ(ack[0], kReady | STATUS_ACK | (expected[i] << 3)) << i;
    EXPECT_EQ(ack[1], kReady | STATUS_SWITCH1 | STATUS_SWITCH2) << i;
  }
}

}  // namespace
}  // namespace sim::testing
