#include "sim/child_simulator.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/serial/real_pty.h"
#include "sim/engine.h"
#include "sim/host.h"
#include "sim/pty_hop.h"

namespace sim {
namespace {

constexpr int kStopWaitMs = 2000;

volatile std::sig_atomic_t child_stop = 0;

void OnChildStop(int) { child_stop = 1; }

// The child inherits the program's signal handlers; they would tidy up the program's terminal.
void ResetChildSignals() {
  struct sigaction action {};
  action.sa_handler = OnChildStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGINT, SIG_IGN);  // the program decides what a Ctrl+C ends
  signal(SIGQUIT, SIG_IGN);
  for (int sig : {SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, SIG_DFL);
}

[[noreturn]] void RunChild(platform::RealPty& pty, const Options& options, PtyHop hop, pid_t parent) {
  ResetChildSignals();
  // Ends with the program, however it ends.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(0);
  Engine engine(options);
  HostConfig config;
  config.line_speed = options.line_speed;
  config.hop = hop;
  config.exit_on_hangup = false;  // the program may close and reopen its port
  std::string error;
  const int status = ServeHost(pty, engine, config, &child_stop, &error);
  // No exit(): the program's own at-exit clean-ups must not run in the child.
  _exit(status);
}

bool WaitForExit(pid_t pid, int wait_ms) {
  for (int waited = 0; waited <= wait_ms; waited += 10) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(10000);
  }
  return false;
}

}  // namespace

base::Result<std::unique_ptr<ChildSimulator>> ChildSimulator::Start(const Options& options) {
  const base::Result<std::unique_ptr<platform::RealPty>> pty = platform::RealPty::Open();
  if (!pty) return base::Failure{pty.error()};
  platform::RealPty& line = **pty;
  // Before the program has the path: none of its bytes may meet the measuring ones.
  const PtyHop hop = options.line_speed ? MeasurePtyHop(line) : PtyHop{};
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return base::Failure{std::string("fork: ") + std::strerror(errno)};
  if (pid == 0) RunChild(line, options, hop, parent);
  // The child holds the line open until the program has opened it.
  return std::unique_ptr<ChildSimulator>(new ChildSimulator(pid, line.slave_path()));
}

ChildSimulator::ChildSimulator(pid_t pid, std::string device_path)
    : pid_(pid), device_path_(std::move(device_path)) {}

ChildSimulator::~ChildSimulator() {
  kill(pid_, SIGTERM);
  if (WaitForExit(pid_, kStopWaitMs)) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

}  // namespace sim
