#pragma once
// How long a byte takes through the pseudo-terminal itself, each way, so that a paced line can take
// that hop off its times (sim/line_pacing.h).
#include "platform/serial/real_pty.h"
#include "sim/line_pacing.h"

namespace sim {

// A hop is never taken to be longer than this: a loaded machine must not make the line faster.
inline constexpr LineTime kLongestPtyHop = std::chrono::microseconds(300);

// The fastest of a few single-byte trips each way through the pair's own slave descriptor, capped at
// kLongestPtyHop; zero for a direction whose trips did not all come through. Leaves no byte behind in
// either direction. To be taken before a program can open the slave, whose bytes would mix in.
PtyHop MeasurePtyHop(platform::RealPty& pty);

}  // namespace sim
