// The longest block there is, a table of 1439 positions, sent to and received from the simulated
// controller on a pseudo-terminal, as `--sim` runs it, and through a real ser2net's telnet port on
// loopback in front of that pseudo-terminal, with ser2net's chardelay off and on.
//
// Without pacing the simulator answers at once: the time per echoed character is the program's own
// cost (driver, exchange, pseudo-terminal, simulator). With --line-speed the simulator paces the
// line like 9600 baud 8E1; every echoed character then costs at least two character times of 11
// bits, and line_ratio tells how close the transfer comes to that limit: never below 1.00 (no
// simulated line is faster than a real one), and the goal is below 1.03. cpu_share is the processor
// time this process (driver and protocol, not the simulator) took per second of transfer; the goal
// is below 0.10.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include "bench/simulator_link.h"
#include "tool/config.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"
#include "controller/block_exchange.h"

namespace {

using protocol::BlockKind;

constexpr int kPositions = 1439;
constexpr double kSecondsPerEchoedCharacter = 2 * 11 / 9600.0;

// How the driver waits for each answer: looking without sleeping for three character times after
// every sent byte (the driver's earlier way); sleeping in poll() until the byte is there, with the
// kernel's default timer slack of 50 us or with 1 us (the driver's way now: opening the port sets
// it). Looking takes a whole core, sleeping a few per cent of one; with the fine slack a paced
// receive comes some 4 % closer to the line's limit than with the default one.
enum WaitDesign { kLook = 0, kSleep = 1, kSleepFineSlack = 2 };
constexpr std::uint32_t kLookCharacters = 3;

// The simulator in its own process, the driver on the other end of its pseudo-terminal or of the
// server in front of it.
class SimulatorLink : public bench::SimulatorLink {
 public:
  SimulatorLink(bool line_speed, int design, bench::Route route)
      : bench::SimulatorLink(Options(line_speed), serial::kToolReceiveCapacity,
                             static_cast<std::uint16_t>(tool::kQtamProfile.serial_timeout_tenths), route) {
    serial::UartSetReplyWatch(design == kLook ? kLookCharacters : serial::kDefaultReplyWatchCharacters);
    serial::UartOpen(1, 9600, 'e', 8, 1);
    if (design == kSleep) prctl(PR_SET_TIMERSLACK, 0UL);  // back to the kernel's default
  }
  ~SimulatorLink() { prctl(PR_SET_TIMERSLACK, 0UL); }

 private:
  static sim::Options Options(bool line_speed) {
    sim::Options options;
    options.line_speed = line_speed;
    return options;
  }
};

std::string TableRecordOf1439Positions() {
  const tool::ToolSession session(tool::kQtamProfile);
  tool::Blocks().table.position_count = kPositions;
  tool::Blocks().table.turn_count = 3;
  return tool::EncodeRecord(BlockKind::Table);
}

// Address, command letter, record, check byte and EOT each come back once.
std::size_t EchoedOnSend(const std::string& record) { return 2 + record.size() + 2; }
// Address, request letter; every reply character; the check byte and EOT.
std::size_t EchoedOnReceive(const std::string& record) { return 2 + 6 + record.size() + 2; }

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void Report(benchmark::State& state, double seconds, double cpu_seconds, std::size_t echoed, bool line_speed) {
  const double per_transfer = seconds / static_cast<double>(state.iterations());
  state.counters["cpu_share"] = cpu_seconds / seconds;
  state.counters["us_per_char"] = per_transfer / static_cast<double>(echoed) * 1e6;
  if (line_speed)
    state.counters["line_ratio"] = per_transfer / (static_cast<double>(echoed) * kSecondsPerEchoedCharacter);
}

template <class Transfer>
void Measure(benchmark::State& state, std::size_t echoed, Transfer transfer) {
  double seconds = 0;
  double cpu_seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ProcessCpuSeconds();
    const controller::TransferResult result = transfer();
    cpu_seconds += ProcessCpuSeconds() - cpu_start;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != controller::TransferResult::Ok) {
      state.SkipWithError("the transfer failed");
      return;
    }
  }
  Report(state, seconds, cpu_seconds, echoed, state.range(0) != 0);
}

// The benchmark's arguments: pacing, wait design and (where given) the route to the simulator.
SimulatorLink LinkFor(const benchmark::State& state) {
  const auto route = state.range(2);
  return SimulatorLink(state.range(0) != 0, static_cast<int>(state.range(1)),
                       static_cast<bench::Route>(route));
}

void BM_TableSend(benchmark::State& state) {
  const SimulatorLink link = LinkFor(state);
  const std::string record = TableRecordOf1439Positions();
  Measure(state, EchoedOnSend(record),
          [&] { return controller::ExchangeSend(tool::kQtamProfile.address_char, BlockKind::Table, record); });
}

void BM_TableReceive(benchmark::State& state) {
  const SimulatorLink link = LinkFor(state);
  const std::string record = TableRecordOf1439Positions();
  if (controller::ExchangeSend(tool::kQtamProfile.address_char, BlockKind::Table, record) !=
      controller::TransferResult::Ok) {
    state.SkipWithError("the simulator did not take the table");
    return;
  }
  Measure(state, EchoedOnReceive(record), [] {
    controller::ReceivedReply reply;
    return controller::ExchangeReceive(tool::kQtamProfile.address_char, BlockKind::Table, reply);
  });
}

// First argument 0: no pacing; 1: --line-speed (about 20 s per transfer, so one run each).
// Second argument: the wait design. Third: the pseudo-terminal itself.
void WaitDesigns(benchmark::internal::Benchmark* b, bool line_speed) {
  for (int design : {kLook, kSleep, kSleepFineSlack})
    b->Args({line_speed ? 1 : 0, design, static_cast<int>(bench::Route::Pty)});
  b->Unit(benchmark::kMillisecond);
  if (line_speed) b->Iterations(1);
}

// Paced, the driver's way, through ser2net's rfc2217 port: chardelay off, then on.
void ThroughSer2net(benchmark::internal::Benchmark* b) {
  for (bench::Route route : {bench::Route::Ser2net, bench::Route::Ser2netCharDelay})
    b->Args({1, kSleepFineSlack, static_cast<int>(route)});
  b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_TableSend)->Apply([](auto* b) { WaitDesigns(b, false); });
BENCHMARK(BM_TableSend)->Apply([](auto* b) { WaitDesigns(b, true); });
BENCHMARK(BM_TableSend)->Apply(ThroughSer2net);
BENCHMARK(BM_TableReceive)->Apply([](auto* b) { WaitDesigns(b, false); });
BENCHMARK(BM_TableReceive)->Apply([](auto* b) { WaitDesigns(b, true); });
BENCHMARK(BM_TableReceive)->Apply(ThroughSer2net);

}  // namespace

BENCHMARK_MAIN();
