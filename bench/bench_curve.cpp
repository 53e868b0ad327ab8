// The recorder's curve work: the computation of the longest curve there is (2828 samples; goal
// under 1 ms), the move figures of that curve (goal under 20 µs), and the receive of a full
// 17000-byte frame from the simulated controller on a pseudo-terminal.
//
// Without pacing the simulator answers at once and sends the samples as one burst, twice as long
// as the driver's ring. With --line-speed it paces the line like 9600 baud 8E1: the address and the
// two letters each come back (two character times apiece), each of the 30 header bytes costs two
// character times (the byte and its echo), and the remaining 16970 bytes one each. line_ratio is
// the receive's time against that limit: never below 1.00, the goal below 1.03.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string_view>
#include <vector>

#include "bench/simulator_link.h"
#include "controller/curve_compute.h"
#include "controller/move_figures.h"
#include "recorder/acquisition/curve_receive.h"

namespace {

using namespace controller;
using namespace recorder::acquisition;

constexpr double kCharacterSeconds = 11 / 9600.0;
constexpr std::size_t kSampleBytes = protocol::CURVE_BUFFER_SIZE - protocol::CURVE_HEADER_SIZE;
constexpr std::size_t kLineCharacters = 2 * 2 + 1 + 2 * protocol::CURVE_HEADER_SIZE + kSampleBytes;
constexpr AcquisitionProfile kQtam{'c', LagFormula::CommandMinusPosition};

// A move of 2828 samples along an S-curve, cut to the full buffer (no end sign).
std::vector<std::uint8_t> FullFrame() {
  protocol::CurveHeader header;
  header.ramp_divisor = 7;
  header.sample_period = 3000;
  header.target_position = 400000;
  std::vector<std::int32_t> positions;
  for (int k = 0; k <= 2828; ++k)
    positions.push_back(static_cast<std::int32_t>(std::lround(400000 / (1 + std::exp(-(k - 1414) / 200.0)))));
  std::vector<std::uint8_t> frame = protocol::EncodeCurveFrame(header, positions);
  frame.resize(protocol::CURVE_BUFFER_SIZE);
  return frame;
}

void BM_CurveCompute(benchmark::State& state) {
  ReceiveBuffer buffer{};
  const std::vector<std::uint8_t> frame = FullFrame();
  std::copy(frame.begin(), frame.end(), buffer.begin());
  auto record = MakeCurveRecord(0);
  for (auto _ : state) {
    record->sample_count = protocol::CURVE_MAX_SAMPLES;
    CurveCompute(*record, LagFormula::CommandMinusPosition, buffer);
    benchmark::DoNotOptimize(record->peak_speed);
  }
  if (record->peak_speed <= 0) state.SkipWithError("the move has no speed");
}

void BM_MoveFigures(benchmark::State& state) {
  ReceiveBuffer buffer{};
  const std::vector<std::uint8_t> frame = FullFrame();
  std::copy(frame.begin(), frame.end(), buffer.begin());
  auto record = MakeCurveRecord(0);
  record->sample_count = protocol::CURVE_MAX_SAMPLES;
  CurveCompute(*record, LagFormula::CommandMinusPosition, buffer);
  // The S-curve ends 339 short of its target: within a window of 400 it settles from sample 2796.
  constexpr double kWindow = 400;
  for (auto _ : state) {
    const MoveFigures figures = ComputeMoveFigures(*record, kWindow);
    benchmark::DoNotOptimize(figures);
  }
  if (!ComputeMoveFigures(*record, kWindow)[FIGURE_SETTLE_MS])
    state.SkipWithError("the move does not settle");
}

class SilentFeedback final : public ReceiveFeedback {
 public:
  void OpenProgressWindow(std::string_view, std::string_view) override {}
  void ShowComputingLines(std::string_view, std::string_view) override {}
  void CloseProgressWindow() override {}
  void ShowFailureBox(const FailureBox&) override { failed = true; }
  bool failed = false;
};

void BM_FullFrameReceive(benchmark::State& state) {
  const bool line_speed = state.range(0) != 0;
  sim::Options options;
  options.line_speed = line_speed;
  options.curve_frame = FullFrame();
  const bench::SimulatorLink link(options, serial::kRecorderReceiveCapacity, 40);
  SilentFeedback feedback;
  auto record = MakeCurveRecord(0);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int result = CurveReceive(*record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback});
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != 1 || feedback.failed || record->sample_count != protocol::CURVE_MAX_SAMPLES) {
      state.SkipWithError("the receive failed");
      return;
    }
  }
  const double per_receive = seconds / static_cast<double>(state.iterations());
  if (line_speed) state.counters["line_ratio"] = per_receive / (kLineCharacters * kCharacterSeconds);
}

BENCHMARK(BM_CurveCompute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveFigures)->Unit(benchmark::kMicrosecond);
// Argument 0: no pacing; 1: --line-speed (about 20 s per receive, so one run).
BENCHMARK(BM_FullFrameReceive)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullFrameReceive)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
