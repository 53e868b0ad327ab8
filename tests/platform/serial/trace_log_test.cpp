/*
 * Checks the text trace of serial traffic at two levels. The first tests drive the log directly
 * with hand-picked times and compare the whole output; the last sends bytes through the tracing
 * wrapper around a loopback port, whose peer queues the answers. Port and wrapper share one fake
 * clock, so the expected times are exact.
 */
#include "platform/serial/trace_log.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/serial/tracing_serial_port.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "tests/queued_peer.h"

namespace platform {
namespace {

TEST(TraceLogTest, OneLinePerBurstWithTimeInMicrosecondsDirectionHexAndCharacters) {
  std::ostringstream out;
  TraceLog log(out);
  const std::uint8_t sent[] = {0x63};
  const std::uint8_t burst[] = {0x63, 0x04, 0x52, 0xFF};
  // The first record sets time zero: 5'001'146 - 5'000'000 = 1146 us, shown as 0.001146.
  log.Record(TraceDirection::Sent, sent, 5'000'000);
  log.Record(TraceDirection::Received, burst, 5'001'146);
  log.Record(TraceDirection::Received, {}, 7'000'000);  // nothing read: no line
  log.Note("/dev/ttyUSB0: low latency: on already", 6'234'567);
  log.Record(TraceDirection::Sent, sent, 1'005'000'001);
  EXPECT_EQ(out.str(),
            "     0.000000 >> 63  |c|\n"
            "     0.001146 << 63 04 52 FF  |c.R.|\n"
            "     1.234567 -- /dev/ttyUSB0: low latency: on already\n"
            "  1000.000001 >> 63  |c|\n");
}

TEST(TraceLogTest, OpenNamesTheFileItCannotWrite) {
  const auto opened = TraceLog::Open("/nonexistent-dir/trace.txt");
  EXPECT_FALSE(opened);
  EXPECT_NE(opened.error().find("/nonexistent-dir/trace.txt"), std::string::npos);
}

// Answers every byte with its successor.
class NextBytePeer final : public testing_support::QueuedPeer {
 public:
  void Receive(std::uint8_t byte, std::uint64_t) override {
    // The sum is an int, so the cast brings it back to a byte; 0xFF is answered with 0x00.
    pending_.push_back(static_cast<std::uint8_t>(byte + 1));
  }
};

TEST(TracingSerialPortTest, LogsWhatThePortReallyMoved) {
  FakeClock clock;
  NextBytePeer peer;
  LoopbackSerialPort port(&peer, clock);
  std::ostringstream out;
  TraceLog log(out);
  TracingSerialPort traced(port, log, clock);
  ASSERT_TRUE(traced.Open(1, LineSettings{}));
  EXPECT_TRUE(traced.Write('a'));
  EXPECT_TRUE(traced.Write('b'));
  // Both answers are waiting after this, so the single Read takes them as one burst and gives one
  // line, stamped 0.020003.
  clock.WaitUs(20'003);
  std::uint8_t into[8];
  EXPECT_EQ(traced.Read(into), 2u);
  port.set_transmitter_stuck(true);
  EXPECT_FALSE(traced.Write('z')) << "a byte that did not go is not logged";
  EXPECT_EQ(out.str(),
            "     0.000000 >> 61  |a|\n"
            "     0.000000 >> 62  |b|\n"
            "     0.020003 << 62 63  |bc|\n");
}

}  // namespace
}  // namespace platform
