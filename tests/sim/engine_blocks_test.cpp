// Parameter-block exchanges, driven with the PC's bytes as the transfer protocol sends them.
#include "engine_fixture.h"
#include "protocol/bcc.h"
#include "protocol/blocks.h"
#include "protocol/curve_frame.h"

namespace sim::testing {
namespace {

using protocol::EOT;

// The name takes the first 8 of the 41 characters; the kv factor is the 0004 at index 12 to 15.
constexpr std::string_view kDefaultRampRecord = "--------008700040000101?4006400640000000E";

class BlockExchangeTest : public EngineTest {
 protected:
  // The PC's BlockSend: every byte must come back, then the check byte, then EOT.
  void SendBlock(char letter, const std::string& record) {
    EXPECT_EQ(Put('c'), B("c"));
    EXPECT_EQ(Put(static_cast<std::uint8_t>(letter)), Bytes{static_cast<std::uint8_t>(letter)});
    // ASSERT_EQ leaves only this helper, so the calling test still runs on after a wrong echo.
    for (char c : record) ASSERT_EQ(Put(static_cast<std::uint8_t>(c)), Bytes{static_cast<std::uint8_t>(c)});
    // The check byte covers the record alone, without the address and the letter sent before it.
    const std::uint8_t bcc = protocol::Bcc(record);
    EXPECT_EQ(Put(bcc), Bytes{bcc});
    EXPECT_EQ(Put(EOT), Bytes{EOT});
  }
};

TEST_F(BlockExchangeTest, DefaultRampRecordGoesOutWithVersionBccAndEot) {
  Start();
  EXPECT_EQ(Put('c'), B("c"));
  EXPECT_EQ(Put('r'), B("R"));
  // The version's 6 characters and the record's 41 make 47. ReceiveEchoing stops as soon as it
  // holds them and does not echo the last one, which leaves the end sign for the test to send
  // back.
  const Bytes reply = ReceiveEchoing(Put('R'), 47);
  EXPECT_EQ(reply, B("SIM4.0" + std::string(kDefaultRampRecord)));
  const Bytes bcc = Put('E');  // the echo of the end sign brings the check byte
  ASSERT_EQ(bcc, Bytes{0x45});
  // The check byte of this record has the same value as the end sign 'E', but this is a separate
  // step: echoing it brings the EOT.
  EXPECT_EQ(Put(0x45), Bytes{EOT});
  EXPECT_EQ(Put(EOT), Bytes{});
  // The exchange is over: the next one starts at once.
  EXPECT_EQ(Put('c'), B("c"));
}

TEST_F(BlockExchangeTest, SentTableIsStoredAndAnsweredBack) {
  Start();
  protocol::TableBlock block;
  block.position_count = 3;
  block.turn_count = 2;
  block.start_mode = 1;
  protocol::AngleTable angles{};
  protocol::AngleTablePrepare(block, angles, 10);
  const std::string record = protocol::EncodeTableRecord("ROUND", block, angles);
  SendBlock('T', record);

  const auto& model = engine->model();
  EXPECT_EQ(model.position_count(), 3);
  EXPECT_TRUE(model.start_by_command());
  // Two turns of 4096 increments. Position 1 stands at 0, so position 2 of 3 lies a third of the
  // way: 8192 / 3 is cut to 2730.
  EXPECT_EQ(model.range(), 8192);
  EXPECT_EQ(model.PositionValue(2), 2730);
  EXPECT_EQ(Put('c'), B("c"));
  EXPECT_EQ(Put('t'), B("T"));
  EXPECT_EQ(ReceiveEchoing(Put('T'), 6 + record.size()), B("SIM4.0" + record));
}

// The recorder's ramp write: name of eight '*', then the next move runs with the new ramp.
TEST_F(BlockExchangeTest, RampWrittenByTheRecorderShapesTheNextMove) {
  Start();
  protocol::RampBlock ramp;
  ramp.max_speed = 900;
  ramp.target_speed = 450;
  ramp.lag_distance = 60;
  SendBlock('R', protocol::EncodeRampRecord("********", ramp, 17));
  EXPECT_EQ(engine->model().active_ramp().block, ramp);
  EXPECT_EQ(engine->model().active_ramp().kv_factor, 17);
  // Sets the target to position 5, away from position 1 where the shaft stands; a move to the same
  // place would end at once. The curve header is read after the move because it carries the ramp
  // the move ran with.
  Put(0x15);
  Put(protocol::CMD_MOVE_DIRECT);
  RunMove();
  const auto header = protocol::DecodeCurveHeader(engine->last_curve());
  EXPECT_EQ(header.max_speed, 900);
  EXPECT_EQ(header.target_speed, 450);
  EXPECT_EQ(header.lag_distance, 60);
  EXPECT_EQ(header.kv_factor, 17);
}

TEST_F(BlockExchangeTest, SentSwitchPointsAreStored) {
  Start();
  protocol::SwitchPointBlock block;
  block.points[2] = {1, 7};
  SendBlock('S', protocol::EncodeSwitchPointRecord("SP", block));
  ASSERT_TRUE(engine->model().switch_points());
  EXPECT_EQ(engine->model().switch_points()->block, block);
  EXPECT_EQ(engine->model().switch_points()->name, "SP");
}

TEST_F(BlockExchangeTest, ASentBlockIsStoredOnlyOnceThePcsEotHasCome) {
  Start();
  protocol::SwitchPointBlock block;
  block.points[0] = {1, 12};
  const std::string record = protocol::EncodeSwitchPointRecord("LATE", block);
  EXPECT_EQ(Put('c'), B("c"));
  EXPECT_EQ(Put('S'), B("S"));
  for (char c : record) Put(static_cast<std::uint8_t>(c));
  const std::uint8_t bcc = protocol::Bcc(record);
  EXPECT_EQ(Put(bcc), Bytes{bcc});
  // Bound once and read again after the EOT, so it has to show the model's present record and not
  // a copy from before.
  const auto& stored = engine->model().switch_points();
  EXPECT_FALSE(stored && stored->name == "LATE") << "stored before the EOT";
  EXPECT_EQ(Put(EOT), Bytes{EOT});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, "LATE");
  EXPECT_EQ(stored->block, block);
}

TEST_F(BlockExchangeTest, BlankControllerAnswersRequestsWithoutTheLetter) {
  // Must come before Start, which builds the engine from the options.
  options.blank = true;
  Start();
  for (char request : {'r', 's', 't'}) {
    EXPECT_EQ(Put('c'), B("c"));
    const Bytes answer = Put(static_cast<std::uint8_t>(request));
    ASSERT_EQ(answer.size(), 1u);
    // Turns the request into its capital, 'r' into 'R', the letter that would announce a block.
    // The 'c' of the next round also shows that the refused exchange has ended.
    EXPECT_NE(answer[0], request - 'a' + 'A') << request;
  }
}

// This controller answers to 'd' and stays silent on 'c'. After the refused ramp request it must
// still take a request for the switch points, which it does have.
TEST_F(BlockExchangeTest, QtemHasNoRampBlock) {
  options.address_char = ADDRESS_QTEM;
  Start();
  EXPECT_EQ(Put('c'), Bytes{}) << "another controller's address";
  EXPECT_EQ(Put('d'), B("d"));
  EXPECT_NE(Put('r'), B("R"));
  EXPECT_EQ(Put('d'), B("d"));
  EXPECT_EQ(Put('s'), B("S"));
}

TEST_F(BlockExchangeTest, WrongBccFromThePcStoresNothing) {
  Start();
  protocol::SwitchPointBlock block;
  block.points[0] = {1, 3};
  const std::string record = protocol::EncodeSwitchPointRecord("BAD", block);
  PutAll(B("cS" + record));
  const std::uint8_t right = protocol::Bcc(record);
  // Flipping one bit makes the check byte wrong whatever the record holds. The controller sends
  // back the value it worked out itself, which lets the PC see the mismatch, and the EOT then gets
  // no answer.
  EXPECT_EQ(Put(static_cast<std::uint8_t>(right ^ 1)), Bytes{right}) << "the controller answers its own";
  EXPECT_EQ(Put(EOT), Bytes{});
  EXPECT_EQ(engine->model().switch_points()->block, protocol::SwitchPointBlock{});
}

TEST_F(BlockExchangeTest, RecordThatDoesNotDecodeIsRefusedAtTheEnd) {
  Start();
  std::string record(kDefaultRampRecord);
  record[13] = 'x';  // no digit in the kv factor
  PutAll(B("cR" + record));
  // The check byte is worked out over the spoiled record, so it matches and the refusal can only
  // come from decoding.
  Put(protocol::Bcc(record));
  const Bytes end = Put(EOT);
  ASSERT_EQ(end.size(), 1u);
  EXPECT_NE(end[0], EOT);
  // The ramp from before is still in place, with the 4 from the default record.
  EXPECT_EQ(engine->model().ramp()->kv_factor, 4);
}

// The PC stops after 12 of the 41 record characters, and the clock then jumps past the
// controller's time-out.
TEST_F(BlockExchangeTest, PcThatStopsMidRecordIsForgottenAfterATimeOut) {
  Start();
  PutAll(B("cR--------0087"));
  AdvanceMs(1500);
  EXPECT_EQ(Put('c'), B("c")) << "a new exchange, not a record character";
  // This letter settles it: a record character would come back unchanged as 'r', while a new
  // request is answered with the capital.
  EXPECT_EQ(Put('r'), B("R"));
}

}  // namespace
}  // namespace sim::testing
