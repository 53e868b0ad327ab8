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

class LinePacing {
 public:
  // The program wrote a byte at `written`: when the controller has received it in full.
  LineTime ToController(LineTime written) { return to_controller_.Carry(written); }
  // The controller has a byte ready to send at `ready`: when the program can read it.
  LineTime ToProgram(LineTime ready) { return to_program_.Carry(ready); }
  // When the controller's next byte, ready at `ready`, goes onto the line.
  LineTime ControllerSendStart(LineTime ready) const { return to_program_.StartOf(ready); }

 private:
  Wire to_controller_;
  Wire to_program_;
};

}  // namespace sim
