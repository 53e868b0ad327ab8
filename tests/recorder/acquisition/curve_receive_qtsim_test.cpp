// The curve receive as the recorder makes it: the real driver on a pseudo-terminal served by a
// separately started qtsim that replays a frame file, and the kept copy of what came.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "acquisition_fixture.h"
#include "controller/curve_recording.h"
#include "platform/clock/real_clock.h"
#include "platform/serial/real_serial_port.h"
#include "recorder/acquisition/curve_receive.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace recorder::acquisition::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Address, "k", "K" and the 30 header echoes.
constexpr std::size_t kBytesBeforeSamples = 3 + protocol::CURVE_HEADER_SIZE;

// The recorder's device, which before its first read after the last header echo lets the
// controller's samples arrive in full: the whole burst is waiting when the driver reads on.
class HeldBackPort final : public platform::SerialPort {
 public:
  explicit HeldBackPort(const std::string& device) : device_(device, device) {}
  base::Result<platform::OpenedLine> Open(int port, const platform::LineSettings& settings) override {
    return device_.Open(port, settings);
  }
  void Close() override { device_.Close(); }
  bool IsOpen() const override { return device_.IsOpen(); }
  std::size_t Read(std::span<std::uint8_t> into) override {
    if (written_ == kBytesBeforeSamples && !held_) {
      held_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return device_.Read(into);
  }
  bool Write(std::uint8_t byte) override {
    const bool written = device_.Write(byte);
    written_ += written;
    return written;
  }
  void DiscardInput() override { device_.DiscardInput(); }
  const std::string& GoneReason() const override { return device_.GoneReason(); }
  int fd() const { return device_.fd(); }
  bool held() const { return held_; }

 private:
  platform::TermiosSerialPort device_;
  std::size_t written_ = 0;
  bool held_ = false;
};

Bytes FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 17000 bytes without an end sign, the most a frame can be: the 16970 bytes after the header come
// as one burst, twice as long as the driver's ring.
TEST(CurveReceiveAgainstQtsim, AFullFrameArrivesWholeAndIsKeptAsItCame) {
  testing_support::ScratchFolder scratch;
  Bytes frame = RampFrame(2829, 300, 900000);
  frame.resize(protocol::CURVE_BUFFER_SIZE);
  const fs::path frame_file = scratch.path() / "full.frame";
  std::ofstream(frame_file, std::ios::binary)
      .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  const fs::path link = scratch.path() / "ttySIM";
  e2e::SeparateSimulator qtsim(link, {"--curve-file=" + frame_file.string(), "--fault=stray-bytes:4"});
  ASSERT_TRUE(fs::is_symlink(link));

  HeldBackPort port(link.string());
  platform::RealClock clock;
  clock.SetWatchedDescriptors([&port](std::vector<int>& fds) { fds.push_back(port.fd()); });
  serial::UartSession session(port, clock, serial::kRecorderReceiveCapacity, 30);
  ASSERT_EQ(serial::UartOpen(1, 9600, 'e', 8, 1), 1) << serial::UartLineLost();
  serial::UartSetTimeout(40);

  const fs::path kept = scratch.path() / "kept";
  const base::Status prepared = controller::CurveRecordDir::Prepare(kept);
  ASSERT_TRUE(prepared) << prepared.error();
  const controller::CurveRecordDir dir(kept, [] { return std::tm{}; });
  RecordingFeedback feedback;
  auto record = controller::MakeCurveRecord(0);
  ASSERT_EQ(CurveReceive(*record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback, &dir}), 1)
      << ::testing::PrintToString(feedback.calls);
  EXPECT_TRUE(port.held());
  ASSERT_EQ(record->sample_count, 2828);
  for (std::size_t k = 0; k < 2828; ++k)
    ASSERT_EQ(record->position_curve[k], 300.0f * static_cast<float>(k)) << k;
  EXPECT_EQ(FileBytes(kept / "K1-19000100-000000.frame"), frame)
      << "the kept frame is the file qtsim replayed";
}

}  // namespace
}  // namespace recorder::acquisition::testing
