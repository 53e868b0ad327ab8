#pragma once
// Runs the simulator engine with the real clock on the master side of a pseudo-terminal, or on a
// TCP port for the programs that connect to it, one at a time.
#include <csignal>
#include <string>

#include "platform/serial/real_pty.h"
#include "sim/engine.h"
#include "sim/line_pacing.h"

namespace sim {

struct HostConfig {
  bool line_speed = false;     // paced like a 9600-baud 8E1 line, both directions (sim/line_pacing.h)
  PtyHop hop;                  // with line_speed: the pseudo-terminal's own delays (sim/pty_hop.h)
  std::string trace_path;      // empty: no trace
  bool exit_on_hangup = true;  // else the next program is served
};

// Serves until *stop becomes non-zero or, with exit_on_hangup, until the program side hangs up
// after it has sent something. 0 then; 1 with *error when the trace file or the descriptor fails.
int ServeHost(platform::RealPty& pty, Engine& engine, const HostConfig& config,
              const volatile std::sig_atomic_t* stop, std::string* error);

// The same on the programs that connect to listening_fd (config.hop is not used); with
// exit_on_hangup it ends when the first program has gone.
int ServeTcpHost(int listening_fd, Engine& engine, const HostConfig& config,
                 const volatile std::sig_atomic_t* stop, std::string* error);

}  // namespace sim
