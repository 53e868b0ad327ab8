#pragma once
// The control screen's exchanges with the controller: status bytes shown on the lamps as they come,
// acknowledgements, the target, the position-count query and the goodbye when the screen is left.
// Every failure is shown in the error box before the operation gives it back; a failure on a line
// that is lost shows why the line is lost.
#include <cstdint>

namespace tool {

// The next status byte, taken into the state and shown on the lamps; UART_TIMEOUT after a
// time-out.
std::uint16_t StatusRead();
// Reads every status byte already waiting.
void StatusDrain();

// The status byte that ends an acknowledgement (STATUS_ACK clear again), or UART_TIMEOUT.
std::uint16_t AckWait();
// The same wait, giving the acknowledging byte itself (STATUS_ACK set), or UART_TIMEOUT.
std::uint16_t AckByteWait();

// Sends target_position as its tagged digits, each acknowledged. A target of four digits is
// refused with the short beep. 1 when the controller took the whole target.
int SendTarget();

// Asks the controller for its mode character and position count. The count changes only when all
// three digits came and are digit characters. 1 on success.
int PositionCountQuery();

// Tells the controller that the screen is left ('P' after the address). 1 when both echoes were right.
int LeaveExchange();

// A status byte taken into the state and shown on the lamps.
void TakeStatusShown(std::uint8_t status);
// The error box of a command the controller did not acknowledge.
void AckFailureShown();

// Whether the line is lost (it went away, or the device could not be opened); then why has been
// shown in the error box.
bool LineLostShown();

}  // namespace tool
