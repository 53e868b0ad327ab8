#pragma once
// How a simulated controller starts: model, stored blocks, line pacing and the faults it is to show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr char ADDRESS_QTAM = 'c';
inline constexpr char ADDRESS_QTEM = 'd';

enum class FaultKind {
  NoAnswer,      // the next exchange gets no answer at all
  WrongEcho,     // byte `value` (from 0) that the controller sends in the next exchange is wrong
  WrongBcc,      // the next block exchange has a wrong check byte
  MissingEot,    // the next block exchange ends without EOT
  BlockInvalid,  // the next block request is answered as if no valid block were stored
  EarlyEnd,      // the next block sent has its end sign at reply index `value`
  Alarm,         // the next move stops with the alarm bit after `value` samples
  Delay,         // every answer of the next exchange comes `value` ms late
  CutCurve,      // the next curve frame stops after `value` bytes
  StrayBytes,    // the next address character is answered by `value` stray bytes before its echo
  NotReady,      // the next position-count query finds the controller not ready (with always: never ready)
  Overshoot,     // the next move swings `value` increments past its target and rings down
  CorruptStore,  // the next block received is acknowledged in full but stored with its name changed
};

struct Fault {
  FaultKind kind = FaultKind::NoAnswer;
  int value = 0;
  bool always = false;  // stays in force instead of being used up by one exchange
};

struct Options {
  char address_char = ADDRESS_QTAM;  // QTAM 'c' (with the ramp block) or QTEM 'd'
  // No valid block stored at start, nor the recording of a move: a curve request before the first
  // move gets a frame without samples. Otherwise the controller holds one move's recording, as one
  // that has been positioning does.
  bool blank = false;
  bool line_speed = false;           // pace both directions like a 9600-baud 8E1 line
  std::string version = "SIM4.0";    // the 6 version characters ahead of every block sent
  std::vector<Fault> faults;
  std::vector<std::uint8_t> curve_frame;  // when not empty: the answer to every curve request
};

// KIND[:VALUE][:always], KIND one of no-answer, wrong-echo, wrong-bcc, missing-eot, block-invalid,
// early-end, alarm, delay, cut-curve, stray-bytes, not-ready, overshoot, corrupt-store. Nothing, with
// *error set, when the text is not one of these.
std::optional<Fault> ParseFault(std::string_view text, std::string* error);

}  // namespace sim
