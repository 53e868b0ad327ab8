#pragma once
// The command line of qtsim.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/options.h"

namespace sim {

struct QtsimCommandLine {
  Options options;
  std::string link_path;   // empty: no symbolic link
  std::string trace_path;  // empty: no trace
  std::string curve_file;  // empty: curve requests are answered with the last move's recording
  bool help = false;
  bool version = false;
  bool list_devices = false;
};

inline constexpr std::string_view kQtsimVersion = "qtsim 1.0\n";

inline constexpr std::string_view kQtsimUsage =
    "usage: qtsim [--model=qtam|qtem] [--link=PATH] [--blank] [--fault=KIND[:VALUE][:always]]...\n"
    "             [--line-speed] [--trace=FILE] [--curve-file=FRAME] [--list-devices] [--help] [--version]\n"
    "A simulated controller on a fresh pseudo-terminal; prints the device path a program opens.\n"
    "  --model=qtam|qtem  controller model (default qtam)\n"
    "  --link=PATH        make PATH a symbolic link to the device (an existing link is replaced)\n"
    "  --blank            start without valid parameter blocks and without the recording of a move\n"
    "  --fault=...        no-answer, wrong-echo:K, wrong-bcc, missing-eot, block-invalid, early-end:K,\n"
    "                     alarm:SAMPLES, delay:MS, cut-curve:BYTES, stray-bytes:COUNT, not-ready,\n"
    "                     overshoot:INCREMENTS; with :always it stays in force. not-ready: the next\n"
    "                     position-count query (the control screen opening) finds the controller not\n"
    "                     ready until the PC's next exchange. overshoot: the next move swings that\n"
    "                     far past its target and rings down, as an underdamped axis does\n"
    "  --line-speed       pace both directions like a 9600-baud line\n"
    "  --trace=FILE       log every byte with its time\n"
    "  --curve-file=FRAME answer every curve request with this raw frame (a recorder's .frame file)\n"
    "  --list-devices     list the machine's serial devices and end\n"
    "  --version          say the version and end\n"
    "Switch-point lamps: output 1 follows L1 and L2, output 2 follows R1 and R2. With logic 1 an output\n"
    "is lit while the axis stands in position at one of its points' position numbers; logic 0 inverts\n"
    "that point. Points at position 0 are not set.\n";

// The arguments after the program name. Nothing, with *error set, for an option it does not know
// or a bad value.
std::optional<QtsimCommandLine> ParseQtsimCommandLine(std::span<const std::string_view> args,
                                                      std::string* error);

}  // namespace sim
