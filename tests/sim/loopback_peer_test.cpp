// The engine plugs into the loopback serial port as the peer the program's driver talks to.
#include <gtest/gtest.h>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "sim/engine.h"

namespace sim {
namespace {

TEST(LoopbackPeerTest, DriverSideSeesTheControllerThroughTheLoopbackPort) {
  platform::FakeClock clock;
  Options options;
  options.faults.push_back({FaultKind::Delay, 300, false});
  Engine engine(options);
  platform::LoopbackSerialPort port(&engine, clock);
  ASSERT_TRUE(port.Open(1, {}));
  std::uint8_t into[4];
  ASSERT_TRUE(port.Write('c'));
  EXPECT_EQ(port.Read(into), 0u) << "the answer is late";
  clock.AdvanceMs(300);
  ASSERT_EQ(port.Read(into), 1u);
  EXPECT_EQ(into[0], 'c');
}

}  // namespace
}  // namespace sim
