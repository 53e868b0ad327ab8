// qtctl's verified send of the longest block there is, a table of 1439 positions, to the simulated
// controller on a pseudo-terminal paced like 9600 baud 8E1 (--line-speed): the whole command, from
// reading the file to the field-by-field comparison of what the controller gives back. Every echoed
// character of the send and of the read-back costs at least two character times of 11 bits;
// line_ratio is the command's time against the sum of the two exchanges' limits. The goal is below
// 1.03: the check after the send costs no more than the read-back's own line time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/block_transfers.h"
#include "controller/parameter_files.h"
#include "platform/clock/real_clock.h"
#include "platform/serial/system_serial_port.h"
#include "platform/window/console_fonts.h"
#include "protocol/records.h"
#include "qtctl/context.h"
#include "sim/child_simulator.h"
#include "tests/scratch_folder.h"

namespace {

using protocol::BlockKind;

constexpr int kPositions = 1439;
constexpr double kSecondsPerEchoedCharacter = 2 * 11 / 9600.0;

controller::FileBlock LongestTable() {
  controller::FileBlock block;
  block.kind = BlockKind::Table;
  block.table.block.position_count = kPositions;
  block.table.block.turn_count = 3;
  return block;
}

// Address, command letter, record, check byte and EOT come back once on the send; address, request
// letter, the version and every reply character, the check byte and EOT on the read-back.
std::size_t EchoedCharacters(const std::string& record) {
  return (2 + record.size() + 2) + (2 + 6 + record.size() + 2);
}

void BM_VerifiedTableSend(benchmark::State& state) {
  sim::Options options;
  options.line_speed = true;
  auto simulator = sim::ChildSimulator::Start(options);
  if (!simulator) return state.SkipWithError(simulator.error().c_str());
  testing_support::ScratchFolder folder;
  const controller::FileBlock table = LongestTable();
  folder.Write("LONGEST.TBM", controller::EncodeFileBlock(table));
  const std::string record = controller::EncodeRecordBlock(controller::BlockForSending(table, "LONGEST.TBM"));

  double seconds = 0;
  for (auto _ : state) {
    platform::RealClock clock;
    std::unique_ptr<platform::SystemSerialPort> line;
    clock.SetWatchedDescriptors([&](std::vector<int>& fds) {
      if (line && line->fd() >= 0) fds.push_back(line->fd());
    });
    std::ostringstream out, err;
    platform::ConsoleFonts fonts;  // a send draws nothing
    qtctl::Services services{out,
                             err,
                             clock,
                             fonts,
                             [&](const base::CommonOptions&, char) -> base::Result<platform::SerialPort*> {
                               auto made = platform::MakeSerialLine((*simulator)->device_path());
                               if (!made) return base::Failure{made.error()};
                               line = std::move(*made);
                               return line.get();
                             },
                             [] {
                               const std::time_t now = std::time(nullptr);
                               return *std::localtime(&now);
                             }};
    const auto start = std::chrono::steady_clock::now();
    const int status = qtctl::RunQtctl({"send", (folder.path() / "LONGEST.TBM").string()}, services);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0) return state.SkipWithError(("the verified send failed: " + err.str()).c_str());
  }
  const double per_send = seconds / static_cast<double>(state.iterations());
  const double limit = static_cast<double>(EchoedCharacters(record)) * kSecondsPerEchoedCharacter;
  state.counters["line_ratio"] = per_send / limit;
  state.counters["limit_s"] = limit;
  std::cout << "verified table send: " << per_send << " s, the two exchanges' line limits " << limit
            << " s, ratio " << per_send / limit << " (goal <= 1.03)\n";
}

// About 40 s per send at the paced line: one run.
BENCHMARK(BM_VerifiedTableSend)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
