/*
 * Turns qtsim's arguments into one value and holds the fixed version and usage texts beside it.
 * The parser gives either a filled QtsimCommandLine or nothing with the reason in *error, so a
 * caller has to test the result before using it. Settings of the simulated controller travel in
 * the nested options, from which the engine is built; the fields beside it cover matters of the
 * host, such as the connection, the trace and the end of the run.
 */
#pragma once
// The command line of qtsim.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/serial/network_address.h"
#include "sim/options.h"

namespace sim {

// The member defaults describe a run without arguments: a pseudo-terminal, no link, no trace, and
// one program served after the other.
struct QtsimCommandLine {
  Options options;
  std::string link_path;   // empty: no symbolic link
  std::string trace_path;  // empty: no trace
  // Only the path is kept here; the engine replays the bytes in options.curve_frame. An empty
  // frame there also falls back to the last recording.
  std::string curve_file;  // empty: curve requests are answered with the last move's recording
  // Optional because port 0 is a valid request for a free port, so it cannot stand for "no TCP
  // asked for".
  std::optional<platform::HostPort> listen;  // serve on this TCP port instead of a pseudo-terminal
  bool once = false;                         // end when the first program has hung up
  bool help = false;
  bool version = false;
  bool list_devices = false;
};

// Ends with its own newline, as the usage text does, so either can be printed unchanged.
inline constexpr std::string_view kQtsimVersion = "qtsim 1.0\n";

// Adjacent literals join into one string, so each line has to carry its own newline. Nothing here
// ties the text to the parser: a new option or fault kind has to be entered in both.
inline constexpr std::string_view kQtsimUsage =
    "usage: qtsim [--model=qtam|qtem] [--link=PATH | --listen=[HOST:]PORT] [--once] [--blank]\n"
    "             [--fault=KIND[:VALUE][:always]]... [--line-speed] [--trace=FILE] [--curve-file=FRAME]\n"
    "             [--list-devices] [--help] [--version]\n"
    "A simulated controller on a fresh pseudo-terminal; prints the device path a program opens. It\n"
    "serves one program after the other until it is stopped.\n"
    "  --model=qtam|qtem  controller model (default qtam)\n"
    "  --link=PATH        make PATH a symbolic link to the device (an existing link is replaced)\n"
    "  --listen=[HOST:]PORT  serve on this TCP port instead, one program at a time (HOST defaults to\n"
    "                     127.0.0.1, PORT 0 takes a free one); prints the socket:// address to open\n"
    "  --once             end when the first program has hung up\n"
    "  --blank            start without valid parameter blocks and without the recording of a move\n"
    "  --fault=...        no-answer, wrong-echo:K, wrong-bcc, missing-eot, block-invalid, early-end:K,\n"
    "                     alarm:SAMPLES, delay:MS, cut-curve:BYTES, stray-bytes:COUNT, not-ready,\n"
    "                     overshoot:INCREMENTS, corrupt-store; with :always it stays in force.\n"
    "                     not-ready: the next position-count query (the control screen opening) finds\n"
    "                     the controller not ready until the PC's next exchange. overshoot: the next\n"
    "                     move swings that far past its target and rings down, as an underdamped axis\n"
    "                     does. corrupt-store: the next block received is acknowledged as usual (every\n"
    "                     echo, check byte and EOT right) but stored with the first character of its\n"
    "                     name changed (A becomes B, Z becomes A, 9 becomes 0, any other character A),\n"
    "                     so that reading it back gives a valid block that differs in the name alone\n"
    "  --line-speed       pace both directions like a 9600-baud line\n"
    "  --trace=FILE       log every byte with its time\n"
    "  --curve-file=FRAME answer every curve request with this raw frame (a recorder's .frame file)\n"
    "  --list-devices     list the machine's serial devices and end\n"
    "  --version          say the version and end\n"
    "Switch-point lamps: output 1 follows L1 and L2, output 2 follows R1 and R2. With logic 1 an output\n"
    "is lit while the axis stands in position at one of its points' position numbers; logic 0 inverts\n"
    "that point. Points at position 0 are not set.\n";

// The arguments after the program name. Nothing, with *error set, for an option it does not know,
// a bad value, or --link with --listen.
std::optional<QtsimCommandLine> ParseQtsimCommandLine(std::span<const std::string_view> args,
                                                      std::string* error);

}  // namespace sim
