#include "platform/process/real_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <string>

namespace platform {

namespace {

std::array<std::atomic<void (*)()>, kEmergencyCleanupSlots> cleanups{};
std::atomic<int> cleanup_count{0};

constexpr std::array kTerminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

sigset_t TerminationSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kTerminationSignals) sigaddset(&set, sig);
  return set;
}

void RunEmergencyCleanups() {
  for (int i = cleanup_count.load() - 1; i >= 0; --i)
    if (auto* fn = cleanups[static_cast<std::size_t>(i)].load()) fn();
}

// The other termination signals stay blocked meanwhile (see the mask below), so the clean-ups run
// once; a crash inside one of them ends the process at once with the default action.
[[noreturn]] void OnTerminationSignal(int sig) {
  RunEmergencyCleanups();
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(sig, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(sig);
  _exit(128 + sig);  // only reached if the default action did not end the process
}

}  // namespace

base::Status RegisterEmergencyCleanup(void (*fn)()) {
  const int count = cleanup_count.load();
  for (int i = 0; i < count; ++i)
    if (cleanups[static_cast<std::size_t>(i)].load() == fn) return {};
  if (count >= kEmergencyCleanupSlots)
    return base::Failure{"all " + std::to_string(kEmergencyCleanupSlots) +
                         " places for a clean-up at a signal are taken"};
  cleanups[static_cast<std::size_t>(count)].store(fn);
  cleanup_count.store(count + 1);
  return {};
}

void InstallTerminationHandlers() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  action.sa_mask = TerminationSignals();
  for (int sig : kTerminationSignals) sigaction(sig, &action, nullptr);
}

// A termination signal that comes meanwhile waits, as it would inside the handler.
void EndAsBySignal(int sig) {
  const sigset_t termination = TerminationSignals();
  sigprocmask(SIG_BLOCK, &termination, nullptr);
  OnTerminationSignal(sig);
}

}  // namespace platform
