#pragma once
// The control exchanges both programs make the same way over the UART driver: waiting for a
// command's acknowledgement and sending a target position as its tagged digits. What a program
// shows meanwhile (lamps, boxes, beeps) stays with the program.
#include <cstdint>
#include <functional>
#include <optional>

namespace controller {

// The two status bytes that acknowledge a command: the first one with STATUS_ACK set, and the
// first one after it with STATUS_ACK clear.
struct Acknowledgement {
  std::uint8_t with_ack;
  std::uint8_t after;
};

// Reads status bytes until an acknowledgement is complete, handing every byte read to on_status;
// nothing after a time-out in either phase.
std::optional<Acknowledgement> AckRead(const std::function<void(std::uint8_t)>& on_status);

enum class TargetSendResult { Sent, TooManyDigits, NotAcknowledged };

// Refuses a target of four digits before anything is sent. Otherwise empties the receive buffer
// and sends the digits units first, each followed by ack_wait, which gives false when the
// controller did not acknowledge; the first such digit ends the send.
TargetSendResult TargetSend(int target, const std::function<bool()>& ack_wait);

}  // namespace controller
