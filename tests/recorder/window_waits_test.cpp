// Every wait of the recorder keeps its window shown and answering: a byte that does not come, a
// delay, and the event reader waiting for a key all run the window's pump at least every 20 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/clock/real_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/testing/memory_terminal.h"
#include "platform/window/sdl_window.h"
#include "serial/uart.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace recorder {
namespace {

using Steady = std::chrono::steady_clock;

class WindowWaitsTest : public ::testing::Test {
 protected:
  WindowWaitsTest() {
    clock.SetPump(
        [this] {
          const auto now = Steady::now();
          if (last_pump_) longest_gap = std::max(longest_gap, now - *last_pump_);
          last_pump_ = now;
          ++pumps;
          return false;
        },
        platform::SdlWindow::kPumpSliceUs);
  }

  // Starts a new measurement: the gap counts from the start of the wait.
  void Measure() {
    last_pump_ = Steady::now();
    longest_gap = {};
    pumps = 0;
  }

  platform::RealClock clock;
  Steady::duration longest_gap{};
  int pumps = 0;

 private:
  std::optional<Steady::time_point> last_pump_;
};

// 20 ms and what a busy machine adds; without the slices a gap would last a tick (55 ms) or longer.
constexpr auto kLongestGap = std::chrono::milliseconds(45);

TEST_F(WindowWaitsTest, AByteThatDoesNotComeKeepsThePumpGoingUntilItsTimeOut) {
  platform::LoopbackSerialPort port(nullptr, clock);
  serial::UartSession uart(port, clock, serial::kRecorderReceiveCapacity, 3);  // 0.3 s
  ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1);
  Measure();
  EXPECT_EQ(serial::UartGetByte(), serial::UART_TIMEOUT);
  EXPECT_LE(longest_gap, kLongestGap);
  EXPECT_GE(pumps, 10);
}

TEST_F(WindowWaitsTest, ADelayAndAWaitForAnEventKeepThePumpGoing) {
  platform::MemoryTerminal input;
  textkit::KitSession kit(static_cast<platform::InputDevices&>(input), clock);
  Measure();
  textkit::Delay(1, 5);  // five ticks, about 275 ms
  EXPECT_LE(longest_gap, kLongestGap);
  EXPECT_GE(pumps, 10);

  for (int i = 0; i < 4; ++i) input.PushQuietPoll();  // the user takes a while
  input.PushKey(platform::keys::KEY_ESC);
  Measure();
  textkit::Event event;
  textkit::EventWait(event);
  EXPECT_EQ(event.key, platform::keys::KEY_ESC);
  EXPECT_LE(longest_gap, kLongestGap);
  EXPECT_GE(pumps, 8);
}

}  // namespace
}  // namespace recorder
