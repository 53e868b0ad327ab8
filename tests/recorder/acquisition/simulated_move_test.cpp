// A move of the simulated controller fetched and computed as the recorder does: the speed the
// spline derives from the positions levels off at the ramp's target speed and the lag at its lag
// distance, so the recorder's speed scale and command step agree with the simulator's recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "acquisition_fixture.h"
#include "protocol/control.h"
#include "protocol/records.h"
#include "recorder/acquisition/curve_receive.h"
#include "sim/engine.h"

namespace recorder::acquisition::testing {
namespace {

// Commands a move to a position of the table and waits until the controller reports it done.
void MoveTo(int position) {
  serial::UartPutByte(static_cast<std::uint8_t>(protocol::TARGET_UNITS + position));
  serial::UartPutByte(protocol::CMD_MOVE_DIRECT);
  bool moving = false;
  for (int reads = 0; reads < 1000; ++reads) {
    const std::uint16_t status = serial::UartGetByte();
    if (status == serial::UART_TIMEOUT || (status & protocol::STATUS_ACK)) continue;
    if (!(status & protocol::STATUS_IN_POSITION)) moving = true;
    if (moving && (status & protocol::STATUS_IN_POSITION)) return;
  }
  FAIL() << "the move did not end";
}

// A table of two positions on four turns: position 2 is two turns from position 1.
void StoreLongTable(sim::Engine& engine) {
  protocol::TableRecord table;
  table.name = "LONG";
  table.block.position_count = 2;
  table.block.turn_count = 4;
  protocol::AngleTable angles{};
  protocol::AngleTablePrepare(table.block, angles, 0);
  table.entries.assign(angles.begin(), angles.begin() + 2);
  engine.model().StoreTable(table);
}

TEST(SimulatedMoveTest, SpeedLevelsOffAtTheRampsTargetSpeed) {
  sim::Engine engine(sim::Options{});
  StoreLongTable(engine);
  LineRig rig(engine);
  MoveTo(2);
  RecordingFeedback feedback;
  auto record = controller::MakeCurveRecord(0);
  ASSERT_EQ(CurveReceive(*record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback}), 1)
      << ::testing::PrintToString(feedback.calls);
  const auto n = static_cast<std::size_t>(record->sample_count);
  ASSERT_GT(n, 100u);
  std::vector<float> middle(record->speed_curve.begin() + n / 3, record->speed_curve.begin() + 2 * n / 3);
  std::nth_element(middle.begin(), middle.begin() + middle.size() / 2, middle.end());
  EXPECT_NEAR(middle[middle.size() / 2], record->target_speed, record->target_speed * 0.05);
  // At the target speed the command runs ahead by the ramp's lag distance (quarter degrees).
  const double lag_increments = record->lag_distance * protocol::INCREMENTS_PER_TURN / 1440.0;
  EXPECT_NEAR(record->peak_lag, lag_increments, lag_increments * 0.05);
}

}  // namespace
}  // namespace recorder::acquisition::testing
