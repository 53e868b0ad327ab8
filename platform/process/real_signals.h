#pragma once
// When the process is ended by a signal or crashes, the terminal must be usable again and the
// serial device released. Each backend registers its own emergency clean-up; the handler runs them
// (the last registered first) and then ends the process with the signal's default action, so the
// exit status still tells which signal it was. Clean-ups run inside a signal handler: they must
// only do async-signal-safe things (write, tcsetattr, close).
#include "base/result.h"

namespace platform {

inline constexpr int kEmergencyCleanupSlots = 8;

// Registering the same function twice keeps one entry. Beyond the slots a function is refused, so
// that its owner does not count on a clean-up that would never run.
base::Status RegisterEmergencyCleanup(void (*fn)());

// Handlers for SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL.
void InstallTerminationHandlers();

// Ends the process as the termination signal sig would, from outside a signal handler: the
// clean-ups run, then the signal's default action, even where sig is blocked or ignored (a hang-up
// that a parent keeps to itself is still a hang-up).
[[noreturn]] void EndAsBySignal(int sig);

}  // namespace platform
