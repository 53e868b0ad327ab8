#pragma once
// The timing of a simulated serial line: two wires, one per direction, each carrying one character per
// character time and each character behind the ones handed over before it. Pure arithmetic on the
// times it is fed, so the host loop runs it on the real clock and tests run it on made-up times.
#include <chrono>

namespace sim {

using LineTime = std::chrono::nanoseconds;

// 11 bits (start, 8 data, even parity, stop) at 9600 baud is 1145833.3 ns; rounded up, so that the
// simulated line is never the faster one.
inline constexpr LineTime kCharacterTime{(11'000'000'000 + 9600 - 1) / 9600};

// One direction of the line.
class Wire {
 public:
  // A character handed to the wire at `ready`: when its last bit is at the far end. An idle wire
  // starts it at once; a busy one when the character before it is through. Idle time saves nothing.
  LineTime Carry(LineTime ready);
  // When the wire could start the next character: `ready` itself or the end of the one on the wire.
  LineTime StartOf(LineTime ready) const { return ready > free_at_ ? ready : free_at_; }

 private:
  LineTime free_at_{LineTime::min()};
};

// What a byte spends in the pseudo-terminal itself on its way in (program to host) and out (host to
// program). A real line has no such hop, so the pacing takes it off: the fastest hop seen, so that the
// simulated line is never the faster one (a slower hop only makes a byte later).
struct PtyHop {
  LineTime in{0};
  LineTime out{0};
};

class LinePacing {
 public:
  LinePacing() = default;
  explicit LinePacing(PtyHop hop) : hop_(hop) {}

  // The host read a byte of the program at `read`: when the controller has received it in full. The
  // program's UART started it when it was written, one inward hop before it was read.
  LineTime ToController(LineTime read) { return to_controller_.Carry(read - hop_.in); }
  // The controller has a byte ready to send at `ready`: when to hand it to the pseudo-terminal, one
  // outward hop before its last bit is to be at the program.
  LineTime ToProgram(LineTime ready) { return to_program_.Carry(ready) - hop_.out; }
  // When the controller's next byte, ready at `ready`, goes onto the line.
  LineTime ControllerSendStart(LineTime ready) const { return to_program_.StartOf(ready); }

 private:
  PtyHop hop_;
  Wire to_controller_;
  Wire to_program_;
};

}  // namespace sim
