// A program that waits for a key must idle: the kit's key wait on the ncurses terminal, over a
// pseudo-terminal nobody types into for two seconds, should use well under 1 % of a core.
#include <benchmark/benchmark.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/clock/real_clock.h"
#include "platform/serial/real_pty.h"
#include "platform/terminal/real_terminal.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace {

constexpr auto kIdleTime = std::chrono::seconds(2);

// User plus system time of the whole process, so the typist thread counts too, though it sleeps
// nearly throughout.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Measures one key wait from start to finish: a second thread types a single key after kIdleTime,
// and the processor time used meanwhile is set against the elapsed time. The percentage is only
// reported; no limit is checked here.
void BM_IdleKeyWait(benchmark::State& state) {
  const base::Result<std::unique_ptr<platform::RealPty>> opened = platform::RealPty::Open();
  if (!opened) throw std::runtime_error(opened.error());
  platform::RealPty* pty = opened->get();
  winsize size{};
  size.ws_col = platform::kScreenCols;
  size.ws_row = platform::kScreenRows;
  // The size is set before the terminal starts, because a new pseudo-terminal has no useful size
  // of its own.
  ioctl(pty->master_fd(), TIOCSWINSZ, &size);
  // Each stream gets its own duplicate, so that fclose below closes neither the other stream's
  // descriptor nor the one pty hands out.
  std::FILE* in = fdopen(dup(pty->slave_fd()), "r");
  std::FILE* out = fdopen(dup(pty->slave_fd()), "w");
  {
    // The inner block destroys the terminal before the streams it was started on are closed.
    auto started = platform::NcursesTerminal::Start(in, out, "xterm-256color");
    if (!started) throw std::runtime_error(started.error());
    platform::NcursesTerminal& terminal = **started;
    platform::RealClock clock;
    clock.SetBeforeWait([&] { terminal.Present(); });
    clock.SetWatchedDescriptors([&](std::vector<int>& fds) { fds.push_back(terminal.InputDescriptor()); });
    // Declared last and so destroyed first, while the terminal and clock it was given still exist.
    textkit::KitSession session(terminal, clock);

    for (auto _ : state) {
      std::thread typist([&] {
        std::this_thread::sleep_for(kIdleTime);
        // A byte written to the master side arrives as input on the slave side; nothing else here
        // would supply a key.
        [[maybe_unused]] const ssize_t n = write(pty->master_fd(), "x", 1);
      });
      const double cpu_before = CpuSeconds();
      const auto wall_before = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(textkit::KeyWait());
      const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wall_before;
      const double cpu = CpuSeconds() - cpu_before;
      typist.join();
      // For example, 10 ms of processor time over 2 s gives 0.5.
      state.counters["cpu_percent_of_a_core"] = 100.0 * cpu / wall.count();
      state.counters["wall_s"] = wall.count();
    }
  }
  std::fclose(in);
  std::fclose(out);
}

// One iteration already lasts about two seconds. Real time is the measure because a sleeping
// thread uses almost no processor time.
BENCHMARK(BM_IdleKeyWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
