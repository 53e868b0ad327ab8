// The curve receive through a real ser2net in front of qtsim's pseudo-terminal, by the server's
// telnet port with the line settings and by its raw port: a frame that carries every byte value
// arrives as it was sent, and a server killed in the middle of a frame ends the receive with the
// connection named and nothing kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "acquisition_fixture.h"
#include "controller/curve_recording.h"
#include "platform/clock/real_clock.h"
#include "platform/serial/system_serial_port.h"
#include "recorder/acquisition/curve_receive.h"
#include "tests/e2e/background_program.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"
#include "tests/ser2net_server.h"

namespace recorder::acquisition::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

enum class Port { Rfc2217, Socket };

std::string NameOf(Port port) { return port == Port::Rfc2217 ? "Rfc2217" : "Socket"; }
void PrintTo(Port port, std::ostream* os) { *os << NameOf(port); }

// Every byte value, the end sign "E" last, where nothing but the end may stand. The header, which
// the recorder echoes, carries the bytes that telnet treats specially (FF, the command codes F0 to
// FE, CR before NUL and before LF), so that they cross the server both ways.
Bytes EveryByteFrame() {
  Bytes frame{0xFF, 0x0D, 0x00, 0x0D, 0x0A};
  for (int value = 0xF0; value <= 0xFE; ++value) frame.push_back(static_cast<std::uint8_t>(value));
  for (int value = 0; value < 0xF0; ++value)
    if (value != 'E' && std::find(frame.begin(), frame.end(), value) == frame.end())
      frame.push_back(static_cast<std::uint8_t>(value));
  while ((frame.size() - protocol::CURVE_HEADER_SIZE) % 6 != 0) frame.push_back('0');
  frame.push_back('E');
  return frame;
}

void WriteFile(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The recorder's driver on the server's port, qtsim replaying frame_file behind the server, and
// the folder where received frames are kept.
class CurveThroughSer2net : public ::testing::TestWithParam<Port> {
 protected:
  void Start(const Bytes& frame, std::vector<std::string> simulator_options) {
    WriteFile(scratch_.path() / "sent.frame", frame);
    simulator_options.push_back("--curve-file=" + (scratch_.path() / "sent.frame").string());
    simulator_options.push_back("--trace=" + trace_.string());
    qtsim_ = std::make_unique<e2e::SeparateSimulator>(link_, simulator_options);
    server_ = std::make_unique<testing_support::Ser2net>(scratch_.path(), link_);
    auto line = platform::MakeSerialLine(url());
    ASSERT_TRUE(line) << line.error();
    port_ = std::move(*line);
    clock_.SetWatchedDescriptors([this](std::vector<int>& fds) { fds.push_back(port_->fd()); });
    session_ = std::make_unique<serial::UartSession>(*port_, clock_, serial::kRecorderReceiveCapacity, 40);
    ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1) << serial::UartLineLost();
    const base::Status prepared = controller::CurveRecordDir::Prepare(kept_);
    ASSERT_TRUE(prepared) << prepared.error();
  }

  int Receive(controller::CurveRecord& record) {
    const controller::CurveRecordDir dir(kept_, [] { return std::tm{}; });
    return CurveReceive(record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback_, &dir});
  }

  std::string url() const {
    return GetParam() == Port::Rfc2217 ? server_->rfc2217_url() : server_->socket_url();
  }

  testing_support::ScratchFolder scratch_;
  const fs::path link_ = scratch_.path() / "ttyS0";
  const fs::path trace_ = scratch_.path() / "sim.trace";
  const fs::path kept_ = scratch_.path() / "kept";
  std::unique_ptr<e2e::SeparateSimulator> qtsim_;
  std::unique_ptr<testing_support::Ser2net> server_;
  std::unique_ptr<platform::SystemSerialPort> port_;
  platform::RealClock clock_;
  std::unique_ptr<serial::UartSession> session_;
  RecordingFeedback feedback_;
};

TEST_P(CurveThroughSer2net, AFrameOfEveryByteValueArrivesAsItWasSent) {
  const Bytes frame = EveryByteFrame();
  ASSERT_EQ(std::count(frame.begin(), frame.end(), 0xFF), 1);
  ASSERT_NO_FATAL_FAILURE(Start(frame, {}));
  auto record = controller::MakeCurveRecord(0);
  ASSERT_EQ(Receive(*record), 1) << ::testing::PrintToString(feedback_.calls) << serial::UartLineLost();
  EXPECT_EQ(FileBytes(kept_ / "K1-19000100-000000.frame"), frame);
  // The header's echoes reached the controller unchanged, or it would not have gone on.
  EXPECT_EQ(record->sample_count, static_cast<std::int16_t>((frame.size() - 1 - 30) / 6 - 1));
}

// Paced like a real line, the frame takes seconds; the server goes once the header has been echoed.
TEST_P(CurveThroughSer2net, AServerKilledInTheFrameEndsTheReceiveNamingTheConnectionAndKeepsNothing) {
  ASSERT_NO_FATAL_FAILURE(Start(RampFrame(2000, 300, 900000), {"--line-speed"}));
  auto record = controller::MakeCurveRecord(0);
  std::atomic<bool> frame_begun = false;
  std::thread killer([&] {
    frame_begun = e2e::Eventually([&] {
      const std::string log = e2e::FileText(trace_);
      return std::count(log.begin(), log.end(), '\n') >= 40;
    });
    server_->Kill();
  });
  const int result = Receive(*record);
  killer.join();
  ASSERT_TRUE(frame_begun) << e2e::FileText(trace_);
  EXPECT_EQ(result, 0);
  const std::string lost = "connection to " + server_->HostPortOf(url()) + " lost: ";
  EXPECT_TRUE(serial::UartLineLost().starts_with(lost)) << serial::UartLineLost();
  EXPECT_TRUE(std::any_of(feedback_.calls.begin(), feedback_.calls.end(), [](const std::string& call) {
    return call.starts_with("box|connection to|");
  })) << ::testing::PrintToString(feedback_.calls);
  EXPECT_EQ(record->sample_count, 0) << "the record is left as it was";
  EXPECT_TRUE(fs::is_empty(kept_)) << "nothing is kept of a broken frame";
}

INSTANTIATE_TEST_SUITE_P(Ports, CurveThroughSer2net, ::testing::Values(Port::Rfc2217, Port::Socket),
                         [](const auto& info) { return NameOf(info.param); });

}  // namespace
}  // namespace recorder::acquisition::testing
